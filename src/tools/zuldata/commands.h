// The zuldata commands. Each takes the arguments after its name and returns
// the exit status (common.h).
#pragma once

int cmd_dump(int argc, char** argv);
int cmd_load(int argc, char** argv);
int cmd_check(int argc, char** argv);
int cmd_repair(int argc, char** argv);
int cmd_build(int argc, char** argv);
int cmd_synth(int argc, char** argv);
int cmd_export(int argc, char** argv);
