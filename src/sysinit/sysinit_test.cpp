// End-to-end tests of sysinit: the bytes of the two files it makes, worked
// out from the layout (header record, one leaf, two zero nodes), and that
// running over existing files changes nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

Bytes readfile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void put16(Bytes& b, size_t at, int v) {
  b[at] = v & 0xff;
  b[at + 1] = (v >> 8) & 0xff;
}

// Header block of a fresh file: root 0, height 1, nextnode 1, spare 1,
// extent 0, updcount 0, the letters V A L I D A T E between the fields.
// Node 0 is an empty leaf; nodes 1 and 2 are zero.
Bytes emptyfile() {
  Bytes b(4096, 0);
  const char letters[] = "VALIDATE";
  const int at[] = {0, 3, 6, 9, 12, 15, 20, 23};
  for (int i = 0; i < 8; i++) b[at[i]] = letters[i];
  put16(b, 10, 1);  // height
  put16(b, 13, 1);  // nextnode
  b[16] = 1;        // spare
  put16(b, 1024 + 4, 1012);  // free
  put16(b, 1024 + 8, -1);    // next
  put16(b, 1024 + 10, -1);   // prev
  return b;
}

struct Ent {
  int type;
  std::string key;
  int number;
  std::string data;  // terminator included
};

// The settings in key order, as the leaf holds them.
const Ent kSorted[] = {
    {1, "MASTER", 0, ""},
    {2, "bell", 0, std::string("\x07\0", 2)},
    {2, "brite", 0, std::string("\x1b[1m\0", 5)},
    {2, "cel", 0, std::string("\x1b[K\0", 4)},
    {2, "clear", 0, std::string("\x1b[2J\0", 5)},
    {2, "curbak", 0, std::string("\x1b[1D\0", 5)},
    {2, "curend", 72, ""},
    {2, "curfor", 0, std::string("\x1b[1C\0", 5)},
    {2, "curint", 59, ""},
    {2, "cursave", 0, std::string("\x1b[s\0", 4)},
    {2, "leadin", 0, std::string("\x1b[\0", 3)},
    {2, "normal", 0, std::string("\x1b[0m\0", 5)},
    {2, "offcol", 0, ""},
    {2, "offrow", 0, ""},
    {2, "restore", 0, std::string("\x1b[u\0", 4)},
    {2, "reverse", 0, std::string("\x1b[7m\0", 5)},
    {2, "tertype", 3, ""},
};

Bytes systemfile() {
  Bytes b = emptyfile();
  size_t node = 1024, off = node + 12;
  const size_t starts[] = {12, 26, 40, 58, 73, 91, 110, 124, 143, 157, 176, 193, 212, 226, 240, 259, 279};
  int i = 0;
  for (const Ent& e : kSorted) {
    EXPECT_EQ(off - node, starts[i++]) << e.key;
    size_t len = 1 + e.key.size() + 1 + 4 + 1 + e.data.size();
    b[off++] = static_cast<unsigned char>(len);
    b[off++] = static_cast<unsigned char>(e.type);
    for (char c : e.key) b[off++] = c;
    b[off++] = 0;
    for (int k = 0; k < 4; k++) b[off++] = (static_cast<unsigned>(e.number) >> (8 * k)) & 0xff;
    b[off++] = 0x80;
    for (char c : e.data) b[off++] = c;
  }
  EXPECT_EQ(off - node, 294u);
  put16(b, node + 2, 17);   // count
  put16(b, node + 4, 730);  // free
  return b;
}

class SysinitTest : public ::testing::Test {
 protected:
  // Runs sysinit in the test directory; returns its exit status and output.
  int run(std::string* out = nullptr, rlim_t fsize = RLIM_INFINITY,
          const std::vector<std::string>& args = {}, std::string* err = nullptr) {
    std::string outfile = (dir / ".out").string();
    std::string errfile = (dir / ".err").string();
    std::vector<std::string> argstore{"sysinit"};
    argstore.insert(argstore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argstore) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      alarm(60);  // kept across exec: a sysinit that hangs ends by itself
      if (chdir(dir.c_str()) != 0) _exit(99);
      if (!freopen(outfile.c_str(), "w", stdout)) _exit(98);
      if (err != nullptr && !freopen(errfile.c_str(), "w", stderr)) _exit(98);
      if (fsize != RLIM_INFINITY) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit r{fsize, fsize};
        setrlimit(RLIMIT_FSIZE, &r);
      }
      execv(SYSINIT_BIN, argv.data());
      _exit(97);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    if (out) {
      Bytes o = readfile(outfile);
      out->assign(o.begin(), o.end());
    }
    if (err) {
      Bytes e = readfile(errfile);
      err->assign(e.begin(), e.end());
    }
    fs::remove(outfile);
    fs::remove(errfile);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  zt::TempDir tmp{"sysinit_test"};
  fs::path dir = tmp.path();
};

TEST_F(SysinitTest, EmptyDirectoryGetsBothFilesByteForByte) {
  std::string out;
  ASSERT_EQ(run(&out), 0);
  EXPECT_EQ(out, "Done");
  EXPECT_EQ(readfile(dir / "system.fle"), systemfile());
  EXPECT_EQ(readfile(dir / "chain.fle"), emptyfile());
}

TEST_F(SysinitTest, SettingsReadBackThroughTheEngine) {
  ASSERT_EQ(run(), 0);
  CFILE f{};
  ASSERT_EQ(COPEN(&f, (dir / "system.fle").c_str()), 0);
  char buf[16];
  EXPECT_EQ(CFIND(&f, 1, "MASTER", 0, buf, 0), 0);
  EXPECT_EQ(f.number, 0);
  EXPECT_EQ(CFIND(&f, 2, "tertype", 0, buf, 0), 1);
  EXPECT_EQ(f.number, 3);
  EXPECT_EQ(CFIND(&f, 2, "clear", 0, buf, sizeof buf), 0);
  EXPECT_EQ(f.datalen, 5);
  EXPECT_EQ(std::memcmp(buf, "\x1b[2J", 5), 0);
  EXPECT_EQ(CCLOSE(&f), 0);
}

TEST_F(SysinitTest, ExistingFilesAreLeftUnchanged) {
  // A system.fle someone else wrote stays as it is; the missing chain.fle is made.
  Bytes odd = emptyfile();
  odd[100] = 0x5a;
  odd[24] = 7;  // an update counter another program left
  { std::ofstream(dir / "system.fle", std::ios::binary).write((const char*)odd.data(), odd.size()); }
  std::string out;
  EXPECT_EQ(run(&out), 0);
  EXPECT_EQ(out, "Done");
  EXPECT_EQ(readfile(dir / "system.fle"), odd);
  EXPECT_EQ(readfile(dir / "chain.fle"), emptyfile());

  // A second run changes nothing at all.
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(readfile(dir / "system.fle"), odd);
  EXPECT_EQ(readfile(dir / "chain.fle"), emptyfile());
}

TEST_F(SysinitTest, FullDiskIsReportedAndLeavesNoPartialFile) {
  // Room for less than one file: the creation cannot write its nodes.
  std::string out, err;
  EXPECT_EQ(run(&out, 2048, {}, &err), 1);
  EXPECT_EQ(out, "");
  // The limit on a file's size stands in for a full disk here: the cause is
  // named, not just the engine's code.
  EXPECT_NE(err.find("(the file is too large, error -"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "system.fle"));
  EXPECT_FALSE(fs::exists(dir / "chain.fle"));
}

// --help and --version answer and write nothing; any other argument is
// refused, naming the first wrong one, and nothing is written either.
TEST_F(SysinitTest, CommandLine) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out_starts, err_starts;
  };
  const std::string USAGE = "usage: sysinit [--help | --version]\n";
  const Case cases[] = {
      {{"--help"}, 0, USAGE, ""},
      {{"--version"}, 0, "sysinit Version 2.4\n", ""},
      {{"x"}, 2, "", "sysinit: unknown argument \"x\"\n" + USAGE},
      {{"-h"}, 2, "", "sysinit: unknown argument \"-h\"\n" + USAGE},
      {{"--help", "x"}, 2, "", "sysinit: unknown argument \"x\"\n" + USAGE},
      {{"--version", "--help"}, 2, "", "sysinit: unexpected argument \"--help\"\n" + USAGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::string out, err;
    EXPECT_EQ(run(&out, RLIM_INFINITY, c.args, &err), c.status);
    EXPECT_EQ(out.substr(0, c.out_starts.size()), c.out_starts);
    EXPECT_EQ(err.substr(0, c.err_starts.size()), c.err_starts);
    if (c.out_starts.empty()) {
      EXPECT_EQ(out, "");
    }
    if (c.err_starts.empty()) {
      EXPECT_EQ(err, "");
    }
    EXPECT_FALSE(fs::exists(dir / "system.fle"));
    EXPECT_FALSE(fs::exists(dir / "chain.fle"));
  }
  // And without arguments it is as it always was: "Done" without a line end.
  std::string out;
  EXPECT_EQ(run(&out), 0);
  EXPECT_EQ(out, "Done");
}

}  // namespace
