/*
 * Gives each report test its own surroundings and the helpers to compare output with. SetUp moves
 * into a temporary directory, points the printer at a file there, resets the shared state and ties
 * the console to a pipe and a string. A test then queues keys, adds properties, runs a report and
 * reads the result back as lines. TearDown undoes the process-wide changes, because directory,
 * environment and globals outlive the fixture.
 */
#include "output/reptest.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "console/screen.h"
#include "console/terminal.h"
#include "data/files.h"
#include "data/state.h"
#include "data/dates.h"
#include "output/printer.h"

namespace {
void returns() {}
}  // namespace

void RepTest::SetUp() {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  olddir = cwd;
  ASSERT_EQ(chdir(dir.c_str()), 0);
  prnfile = dir + "/printer.out";
  setenv("ZULREP_PRINTER", prnfile.c_str(), 1);

  SCRRESET();
  DATARESET();
  STATERESET();
  // A fixed date, set after the resets, keeps expected output independent of the day the tests
  // run.
  std::strcpy(SYSDATE, "010588");
  ASSERT_EQ(pipe(fds), 0);
  CONATTACH(fds[0], 1);
  CONLOST(returns);
  CONCAPTURE(&out);

  CFILE f{};
  ASSERT_EQ(CCREATE(&f, "prop.fle"), COK);
  ASSERT_EQ(CCLOSE(&f), COK);
  ASSERT_EQ(COPEN(&PROP, "prop.fle"), COK);
}

void RepTest::TearDown() {
  PRNCLOSE();
  CCLOSE(&PROP);
  // The console has to let go of out before the fixture, and out with it, is destroyed.
  CONCAPTURE(nullptr);
  CONATTACH(0, 1);
  close(fds[0]);
  close(fds[1]);
  SYSDATE[0] = '\0';
  unsetenv("ZULREP_PRINTER");
  ASSERT_EQ(chdir(olddir.c_str()), 0);
}

std::string RepTest::printed() const {
  std::ifstream in(prnfile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> RepTest::printed_lines() const { return split_crlf(printed()); }
std::vector<std::string> RepTest::screen_lines() const { return split_crlf(out); }

void RepTest::keys(const std::string& k) {
  ASSERT_EQ(write(fds[1], k.data(), k.size()), static_cast<ssize_t>(k.size()));
}

void RepTest::add_property(const std::string& id, const std::string& name,
                           const std::string& street, const std::string& city,
                           const std::string& zip) {
  // The doubled '\0' is an empty field 4, which puts city in field 5 and zip in field 6.
  std::string data = id + '\0' + name + '\0' + street + '\0' + '\0' + city + '\0' + zip + '\0';
  ASSERT_EQ(CSAVE(&PROP, 1, id.c_str(), 0, data.data(), static_cast<int>(data.size())), COK);
}

std::vector<std::string> split_crlf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  for (;;) {
    std::size_t e = bytes.find("\r\n", pos);
    if (e == std::string::npos) break;
    lines.push_back(bytes.substr(pos, e - pos));
    pos = e + 2;
  }
  if (pos < bytes.size()) lines.push_back(bytes.substr(pos));
  return lines;
}

std::string centred(const std::string& text, int cols) {
  std::string line(static_cast<std::size_t>(cols), ' ');
  if (static_cast<int>(text.size()) > cols + 1) return line;
  // Ten characters in 79 columns start at (80 - 10) / 2 = 35. A text of 80 starts at 0 and loses
  // its last character; a longer one has already given a blank line.
  std::size_t off = static_cast<std::size_t>((cols + 1 - static_cast<int>(text.size())) / 2);
  line.replace(off, std::min(text.size(), line.size() - off), text.substr(0, line.size() - off));
  return line;
}

std::string padded(const std::string& text, int cols) {
  std::string line = text;
  line.resize(static_cast<std::size_t>(cols), ' ');
  return line;
}
