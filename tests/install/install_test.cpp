// The installed programs: `cmake --install` of this build into a prefix of
// the test's own puts zulrep, sysinit, zuldata and zulprint in PREFIX/bin
// with a manual page each, and with PREFIX/bin on the PATH (and no build
// folder) they are found by name: each answers --version in one form, and
// the README's unattended recipe (an installation written by zuldata, a
// script run whose printer command is zulprint) makes a PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/tempdir.h"

namespace {

const char* const PROGRAMS[] = {"zulrep", "sysinit", "zuldata", "zulprint"};

struct Ran {
  int status = -1;
  std::string out;  // standard output and error together
};

// Runs the shell command line in dir with only PREFIX/bin and the system's
// folders on the PATH.
Ran run(const std::string& prefix, const std::string& dir, const std::string& line) {
  const std::string cmd = "cd '" + dir + "' && PATH='" + prefix + "/bin:/usr/bin:/bin' " + line + " 2>&1";
  Ran r;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string slurp(const std::string& path) {
  std::string s;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new zt::TempDir("install");
    const Ran r = run(prefix_->path(), prefix_->path(),
                      std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIR + "' --prefix '" +
                          prefix_->path() + "'");
    installed_ = r.status == 0;
    log_ = r.out;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << log_; }
  static const std::string& prefix() { return prefix_->path(); }

 private:
  static inline zt::TempDir* prefix_ = nullptr;
  static inline bool installed_ = false;
  static inline std::string log_;
};

TEST_F(Installed, EveryProgramByNameWithItsVersionAndManualPage) {
  zt::TempDir work("work");
  for (const char* p : PROGRAMS) {
    SCOPED_TRACE(p);
    const Ran which = run(prefix(), work.path(), std::string("command -v ") + p);
    EXPECT_EQ(which.out, prefix() + "/bin/" + p + "\n");
    const Ran v = run(prefix(), work.path(), std::string(p) + " --version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string(p) + " Version 2.4\n");
    std::string upper = p;
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    const std::string man = slurp(prefix() + "/share/man/man1/" + p + ".1");
    EXPECT_NE(man.find(".TH " + upper + " \"1\""), std::string::npos) << man.substr(0, 400);
    EXPECT_NE(man.find("\\-\\-help"), std::string::npos) << "the options, from --help";
  }
}

TEST_F(Installed, UnattendedRecipeByInstalledNames) {
  zt::TempDir work("work");
  const Ran built = run(prefix(), work.path(), std::string("zuldata build inst '") + DEMO_JSON + "'");
  ASSERT_EQ(built.status, 0) << built.out;
  std::FILE* f = std::fopen((work.path() + "/inst/rentroll.script").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(
      "Enter Desired Selection or <Return> to end:|B\n"
      "Enter Desired Choice or <Return> to End:|A\n"
      "Do you want the report in unit order (Y/N):?|Y\n"
      "Enter beginning unit number or <Return> for first:|<Return>\n"
      "Enter ending unit number or <Return> for last:|<Return>\n"
      "Do you want report for the current month (Y/N)?|Y\n"
      "Do you want a multiple property report (Y/N)?|N\n"
      "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:|P\n"
      "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:|<Return>\n"
      "Enter Desired Choice or <Return> to End:|<Return>\n"
      "Enter Desired Selection or <Return> to end:|<Return>\n",
      f);
  std::fclose(f);
  const Ran r = run(prefix(), work.path() + "/inst",
                    "ZULREP_PRINTER='|zulprint - -o rentroll.pdf' zulrep --script rentroll.script </dev/null");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(slurp(work.path() + "/inst/rentroll.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
