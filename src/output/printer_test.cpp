/*
 * Drives the printer sink through files, pipes and failing commands, and checks the bytes that
 * arrive and the messages shown. PRNOPEN reads the setting anew each time, so a test changes sinks
 * by setting PRNVAR before it opens. Bytes may wait in a buffer until PRNCLOSE, which also waits
 * for a command, so the output is read after the close. Where the sink is another file, prnfile is
 * pointed at it for printed().
 */
#include "output/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "output/destination.h"
#include "output/reptest.h"

namespace {

using Printer = RepTest;

TEST_F(Printer, LinesEndInCrLfAndAFormFeedIsItsOwnLine) {
  ASSERT_EQ(PRNOPEN(), 0);
  LPRINT("first line");
  LPRINT("");
  FF();
  REPPRT("continuous", 'C');
  REPPRT("printer", 'P');
  REPPRT("screen only", 'S');
  REPPRT("nowhere", 'X');
  ASSERT_EQ(PRNCLOSE(), 0);
  // 'C' and 'P' share the sink in call order, while 'X' reaches neither sink nor screen.
  EXPECT_EQ(printed(), "first line\r\n\r\n\f\r\ncontinuous\r\nprinter\r\n");
  EXPECT_EQ(out, "screen only\r\n");
  EXPECT_EQ(PRINTFD, -1);
}

TEST_F(Printer, EveryRunIsAppended) {
  ASSERT_EQ(PRNOPEN(), 0);
  LPRINT("run one");
  ASSERT_EQ(PRNCLOSE(), 0);
  ASSERT_EQ(PRNOPEN(), 0);
  LPRINT("run two");
  ASSERT_EQ(PRNCLOSE(), 0);
  EXPECT_EQ(printed(), "run one\r\nrun two\r\n");
}

TEST_F(Printer, UnsetMeansTheFilePrnHere) {
  unsetenv(PRNVAR);
  ASSERT_EQ(PRNOPEN(), 0);
  LPRINT("to PRN");
  ASSERT_EQ(PRNCLOSE(), 0);
  // The default name is relative, so this holds while the current directory is dir.
  prnfile = dir + "/PRN";
  EXPECT_EQ(printed(), "to PRN\r\n");
}

TEST_F(Printer, LongOutputIsWrittenWhole) {
  // Megabytes: lines and their ends fall across the sink's buffer at
  // every point, some written as bytes (LWRITE).
  ASSERT_EQ(PRNOPEN(), 0);
  std::string want;
  for (int i = 0; i < 45000; ++i) {
    // Lengths run from 0 to 130 and every seventh line gets no line end: about 3 MB in all, more
    // than eleven fills of the 256 KB buffer.
    std::string line(i % 131, static_cast<char>('a' + i % 26));
    if (i % 7 == 0) {
      LWRITE(line.data(), line.size());
      want += line;
    } else {
      LPRINT(line.c_str());
      want += line + "\r\n";
    }
  }
  ASSERT_EQ(PRNCLOSE(), 0);
  EXPECT_EQ(printed(), want);
}

TEST_F(Printer, ACommandGetsTheBytesThroughAPipe) {
  // cat sees the end of its input when PRNCLOSE closes the pipe; then the two echoes run. Each run
  // starts a new command, so it is >> that keeps the first run's bytes.
  std::string cmd = "|cat >> '" + dir + "/piped.out'; echo noise; echo more >&2";
  setenv(PRNVAR, cmd.c_str(), 1);
  for (const char* run : {"run one", "run two"}) {
    ASSERT_EQ(PRNOPEN(), 0);
    LPRINT(run);
    FF();
    ASSERT_EQ(PRNCLOSE(), 0);  // waits for the command: its output is complete now
  }
  prnfile = dir + "/piped.out";
  EXPECT_EQ(printed(), "run one\r\n\f\r\nrun two\r\n\f\r\n");
  // Its standard output stays off the screen; the last line of its
  // standard error is shown on the message line.
  EXPECT_EQ(out.find("noise"), std::string::npos) << out;
  EXPECT_NE(out.find("more"), std::string::npos) << out;
}

TEST_F(Printer, ACommandInheritsNoOtherDescriptor) {
  // A dup2 copy does not carry close-on-exec, so it is spawn's close_range that must keep
  // descriptor 50 from the shell.
  int fd = dup2(fds[0], 50);  // as a data file would be open, without close-on-exec
  ASSERT_EQ(fd, 50);
  std::string cmd = "|if [ -e /proc/$$/fd/50 ]; then echo leaked; else echo clean; fi > '" + dir + "/fd.out'";
  setenv(PRNVAR, cmd.c_str(), 1);
  ASSERT_EQ(PRNOPEN(), 0);
  ASSERT_EQ(PRNCLOSE(), 0);
  close(fd);
  prnfile = dir + "/fd.out";
  EXPECT_EQ(printed(), "clean\n");
}

TEST_F(Printer, ACommandEndingEarlyLosesOutputButNotTheProgram) {
  setenv(PRNVAR, "|exit 0", 1);
  ASSERT_EQ(PRNOPEN(), 0);
  usleep(100 * 1000);  // let it end first
  std::string line(100, 'x');
  // 2000 lines of 102 bytes are 204000, less than the 262144 of the buffer, so the write that
  // meets the broken pipe is the one in PRNCLOSE. The command's exit status is 0, so the lost
  // output is what gets reported.
  for (int i = 0; i < 2000; ++i) LPRINT(line.c_str());
  EXPECT_EQ(PRNCLOSE(), -1);
  EXPECT_NE(out.find("Printer output lost on |exit 0: Broken pipe"), std::string::npos) << out;
}

TEST_F(Printer, FailuresAreShownOnTheMessageLine) {
  // The last case ends with an empty line on standard error: the message shows the last line that
  // is not blank.
  const struct {
    const char* setting;
    int open, close;
    const char* message;
  } cases[] = {
      {"/nonexistent/dir/PRN", -1, 0, "Cannot open printer /nonexistent/dir/PRN: No such file or directory"},
      {"|", -1, 0, "Cannot open printer |: no command given"},
      {"|  ", -1, 0, "Cannot open printer |  : no command given"},
      {"|exit 3", 0, -1, "Printer command failed, |exit 3: exit status 3"},
      {"|no-such-command-here 2>/dev/null", 0, -1,
       "Printer command failed, |no-such-command-here 2>/dev/null: exit status 127"},
      // What the command says on its standard error takes the setting's place.
      {"|no-such-command-here", 0, -1,
       "Printer command failed, exit status 127: sh: 1: no-such-command-here: not found"},
      {"|echo first >&2; echo 'zulprint: cannot write x.pdf' >&2; echo >&2; exit 1", 0, -1,
       "Printer command failed, exit status 1: zulprint: cannot write x.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    out.clear();
    setenv(PRNVAR, c.setting, 1);
    EXPECT_EQ(PRNOPEN(), c.open);
    if (c.open == 0) {
      // A command may end without reading this. Its failure is still what is told, as PRNCLOSE
      // reports a write error only when the command succeeded.
      LPRINT("lost");
      EXPECT_EQ(PRNCLOSE(), c.close);
    }
    EXPECT_EQ(PRINTFD, -1);
    std::string want = std::string(c.message).substr(0, 79);
    EXPECT_NE(out.find(want), std::string::npos) << out;
  }
}

TEST_F(Printer, NothingIsWrittenWhileClosed) {
  // With no sink open the line is dropped, not kept for the next open.
  LPRINT("before");
  EXPECT_EQ(PRNCLOSE(), 0);
  ASSERT_EQ(PRNOPEN(), 0);
  ASSERT_EQ(PRNCLOSE(), 0);
  LPRINT("after");
  EXPECT_EQ(printed(), "");
}

}  // namespace
