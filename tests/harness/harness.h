// Screen-test harness: runs a program on an 80x25 pseudo-terminal in a fresh
// temporary directory, keeps a model of its screen (libvterm), types keys
// and waits for texts. An end-to-end test reads like a user's session:
//
//   zt::Term t;
//   t.write_file("chain.fle", bytes);          // fixtures first
//   t.setenv("ZULREP_PRINTER", "printer.out");
//   t.start(ZULREP);
//   ASSERT_TRUE(t.wait_text("REPORTS"));
//   t.type("A");
//   t.press(zt::Return);
//   ASSERT_TRUE(t.wait_row(21, "Enter Desired Choice or <Return> to End:"));
//   ASSERT_TRUE(t.wait_exit());
//   EXPECT_EQ(t.exit_status(), 1);
//
// Every wait fails after its timeout with a message that shows the whole
// screen. Bytes are shown one cell each (no UTF-8 decoding): row() returns
// them unchanged, so the byte 196 of a rule reads back as '\xc4'. A test of
// a UTF-8 terminal asks for utf8() before start: the screen model then
// decodes the program's output as UTF-8, as such a terminal does, and row()
// returns each cell's character in UTF-8, so the rule reads back as "\u2500"
// (a malformed sequence as U+FFFD).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zt {

enum Key {
  Return, Escape, Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
};

constexpr int ROWS = 25;
constexpr int COLS = 80;
constexpr int WAIT = 5000;  // default timeout of the waits, ms
// Seconds a program started by the harness may run at most (an alarm kept
// across exec): one left behind by a failed test ends by itself.
constexpr unsigned CHILD_SECONDS = 120;

// The whole screen as the terminal shows it: every row, its reverse cells
// (as reverse_text gives them) and the cursor.
struct Snapshot {
  std::vector<std::string> rows, reversed;
  int col = -1, row = -1;
  bool operator==(const Snapshot&) const = default;
};

class Term {
 public:
  Term();   // makes the temporary directory
  ~Term();  // kills the program if it still runs, removes the directory
  Term(const Term&) = delete;
  Term& operator=(const Term&) = delete;

  // The temporary directory: the program's working directory.
  const std::string& dir() const { return dir_; }
  void write_file(const std::string& name, const std::string& bytes);
  void copy_file(const std::string& from, const std::string& name);
  bool has_file(const std::string& name) const;
  std::string read_file(const std::string& name) const;  // "" when missing

  // Environment of the program: TERM=ansi, HOME and PATH from the test,
  // ZULREP_CHARSET=cp437 unless ZULREP_CHARSET, LC_ALL, LC_CTYPE or LANG is
  // set here, plus what is set here (before start).
  void setenv(const std::string& name, const std::string& value);

  // Before start: the program's standard error goes to a file of its own
  // instead of the terminal; err() reads what it holds.
  void split_stderr() { split_err_ = true; }
  std::string err() const;

  // Before start: the program runs as a job of a stand-in shell (its own
  // process group, in the foreground of the terminal), so that the suspend
  // key really stops it; the stand-in ends as the program ends. pid(),
  // kill() and stopped() then concern the program.
  void job_control() { job_ = true; }

  // Before start: the screen model reads the output as UTF-8 (see above);
  // the program's environment is not changed.
  void utf8() { utf8_ = true; }

  void start(const std::string& program, const std::vector<std::string>& args = {});

  // The terminal takes a new size (the program gets SIGWINCH); the screen
  // model keeps what fits. Rows and columns beyond it read as blanks.
  // Before start: the size the program starts on (80x25 otherwise).
  void resize(int cols, int rows);
  // Bytes that reach the screen from elsewhere (another program writing on
  // the terminal): the screen model takes them as if the program had sent them.
  void scribble(const std::string& bytes);

  void type(const std::string& text);   // bytes as typed; no pause
  void press(Key key, int times = 1);   // a lone Escape is followed by a pause

  // Waits until the text shows anywhere on the screen / the row reads exactly
  // text (trailing blanks ignored) / the program has ended.
  ::testing::AssertionResult wait_text(const std::string& text, int ms = WAIT);
  ::testing::AssertionResult wait_row(int row, const std::string& text, int ms = WAIT);
  ::testing::AssertionResult wait_exit(int ms = WAIT);
  // Waits until the cursor stands at the column and row.
  ::testing::AssertionResult wait_cursor(int col, int row, int ms = WAIT);
  // Waits until the screen is the snapshot; a timeout names the rows that differ.
  ::testing::AssertionResult wait_screen(const Snapshot& want, int ms = WAIT);
  // Waits until ready() holds, reading the program's output meanwhile; a
  // timeout says what was awaited and shows the screen.
  ::testing::AssertionResult wait_until(const std::function<bool()>& ready, const std::string& what,
                                        int ms = WAIT);
  // Waits until the program has taken the signal (it is no longer pending)
  // and either runs on (it has slept twice since) or has ended.
  ::testing::AssertionResult wait_signal_taken(int sig, int ms = WAIT);
  // Garbles the screen model and types Ctrl-L. The program takes every key
  // typed before first, then draws its whole screen again, so a wait for the
  // screen after this sees what those keys did, even when they were to do
  // nothing: for a program that draws its screen again on Ctrl-L.
  void redraw();
  // Reads the program's output for ms (to let a screen settle).
  void settle(int ms = 100);

  std::string row(int r);                   // the row's bytes, trailing blanks cut (see above)
  std::string screen();                     // all rows with numbers, one per line
  bool reverse(int column, int row);        // the cell is in reverse video
  std::string reverse_text(int row);        // the row with non-reverse cells as blanks, trimmed
  int cursor_col();
  int cursor_row();
  Snapshot snapshot();
  // What the terminal shows outside the top left 80x25 (on a larger size):
  // each cell that is not a plain blank, as "row,column:character", one per
  // line; "" when there is none.
  std::string beyond();

  bool running();
  bool stopped();      // the program is stopped (suspended), not ended
  ::testing::AssertionResult wait_stopped(int ms = WAIT);
  int exit_status();   // status of a normal end; -1 while running or after a signal
  int exit_signal();   // the signal that ended the program, 0 if none
  pid_t pid() const { return job_ ? prog_ : pid_; }
  void kill(int sig);
  // Terminal modes of the pseudo-terminal as the program left them (or now).
  struct termios tty_modes();

 private:
  void pump(int ms);
  void feed(const char* bytes, size_t n);
  bool on_screen(const std::string& text);
  std::vector<std::string> cells(int r);  // each cell of the row as row() gives it
  std::string padded(int r);              // the row with its trailing blanks
  void reap(bool block);
  std::string dir_;
  std::map<std::string, std::string> env_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
  bool split_err_ = false;
  bool job_ = false;
  bool utf8_ = false;
  int cols_ = COLS, rows_ = ROWS;  // the size to start on
  pid_t prog_ = -1;  // the program itself when it runs as a job
  ::VTerm* vt_ = nullptr;
  ::VTermScreen* vs_ = nullptr;
};

// Runs a program with standard input from a file (not a terminal) in the
// directory; returns how it ended and what it wrote.
struct Plain {
  int status = -1;  // exit status, -1 when ended by a signal
  std::string out, err;
};
Plain run_plain(const std::string& program, const std::vector<std::string>& args,
                const std::string& dir, const std::string& stdin_text = "");

}  // namespace zt
