// Helpers shared by the zuldata commands: messages, engine result texts, the
// file name handed to the engine, the FILE argument and date checks.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/check.h"

// Exit statuses of every command.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAIL = 1;   // the engine failed on a file, or check found faults
constexpr int EXIT_INPUT = 2;  // bad arguments, bad input, or a file that cannot be read

// Prints "zuldata: " and the message, newline, on standard error.
void complain(const std::string& msg);

// A short text for an engine result code ("not found", "not a data file" ...);
// for a failed write, its cause when it was for want of room ("the disk is
// full").
std::string result_text(int code);

// Right after a write through the platform layer failed: ": " and its
// cause when it was for want of room (": the disk is full"), else "".
std::string room_cause();

// The name to open the file at path by: the path itself when it fits the
// engine's 50-byte name field, else its last component after changing the
// working directory to the directory that holds it (each command works on
// one file at a time). False with why set when neither fits.
bool engine_name(const std::string& path, std::string* name, std::string* why);

// True when argv[i] asks for help.
bool is_help(const char* arg);

// The single FILE argument of a command that takes nothing else. True with
// path set when argv is one file name; when name is given, also resolves it
// as engine_name does (complaining when it cannot). Otherwise false with
// status set: EXIT_OK after the usage on standard output for help,
// EXIT_INPUT after the usage on standard error or the complaint.
bool file_argument(int argc, char** argv, const char* usage, std::string* path, std::string* name,
                   int* status);

// Keeps users who open a data file in shared mode out of it while a command
// writes into it in exclusive mode (the engine's hold_file): take() refuses
// when another user has the file open in shared mode; the destructor
// releases the file.
class SHAREGUARD {
 public:
  SHAREGUARD() = default;
  SHAREGUARD(const SHAREGUARD&) = delete;
  SHAREGUARD& operator=(const SHAREGUARD&) = delete;
  ~SHAREGUARD();
  // False when the file at name is open in shared mode by another user.
  // A file that cannot be opened passes: the engine's open reports it.
  bool take(const std::string& name);

 private:
  int hold_ = -1;
};

// True when s is six digits MMDDYY of a real date in 1900 + YY.
bool is_date(const std::string& s);

// Copies the file at from to a new file at to (which must not exist) with
// the same permissions; on failure returns false and sets why.
bool copy_file(const std::string& from, const std::string& to, std::string* why);

// Checks the data file at name, written by a command, as zuldata check
// does, before the command calls it done: the faults found, with one more
// when it cannot be read back ("<what> cannot be read back") or, when
// expected >= 0, when it does not hold that many records. held, when
// given, receives the number of records it holds.
std::vector<CheckFault> check_written(const std::string& name, const std::string& what, long expected,
                                      long* held = nullptr);

// A fault as the commands tell it: "node N: " and the message, or the
// message alone for the header and the file as a whole.
std::string fault_text(const CheckFault& c);

// A progress bar on standard error when it is a terminal (nothing
// otherwise): the share done and what is being done, redrawn at most ten
// times a second; clear() (and the destructor) wipes it off the line.
class PROGRESSBAR {
 public:
  PROGRESSBAR() : on_(isatty(STDERR_FILENO) == 1) {}
  ~PROGRESSBAR() { clear(); }
  void show(double done, const std::string& what) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - last_ < std::chrono::milliseconds(100) && what == what_) return;
    last_ = now;
    what_ = what;
    drawn_ = true;
    if (done < 0) done = 0;
    if (done > 1) done = 1;
    const int width = 30, filled = static_cast<int>(done * width + 0.5);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(width - filled), '.');
    std::fprintf(stderr, "\r%3d%% [%s] %-28.28s", static_cast<int>(done * 100), bar.c_str(), what.c_str());
    std::fflush(stderr);
  }
  void clear() {
    if (!on_ || !drawn_) return;
    std::fprintf(stderr, "\r%*s\r", 66, "");
    std::fflush(stderr);
    drawn_ = false;
  }

 private:
  bool on_;
  bool drawn_ = false;
  std::string what_;
  std::chrono::steady_clock::time_point last_;
};
