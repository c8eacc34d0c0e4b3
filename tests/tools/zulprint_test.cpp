// End-to-end tests of zulprint: printer files in, PDFs out, read back with
// poppler's pdfinfo and pdftotext.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/cp437.h"
#include "support/files.h"
#include "support/tempdir.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZUL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUL_ASAN 1
#endif
#endif

namespace {

using zt::slurp;
using zt::spill;

// Output of a shell command.
std::string capture(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

std::string rstrip(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A printed page as pdftotext gives it back: UTF-8, blanks at the line
// ends dropped, no empty lines at the end.
using Page = std::vector<std::string>;

Page trimmed(Page p) {
  for (std::string& l : p) l = rstrip(l);
  while (!p.empty() && p.back().empty()) p.pop_back();
  return p;
}

// The page the printer bytes of lines show, in UTF-8.
Page drawn(const std::vector<std::string>& lines) {
  Page p;
  for (const std::string& l : lines) {
    std::string u;
    for (unsigned char c : l) {
      char b[4];
      u.append(b, static_cast<size_t>(UTF8PUT(CP437UNI(c), b)));
    }
    p.push_back(u);
  }
  return trimmed(p);
}

Page nonblank(const Page& p) {
  Page out;
  for (const std::string& l : p)
    if (!l.empty()) out.push_back(l);
  return out;
}

size_t chars(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Page k (from 1) of pdf rebuilt from the position of every word that
// pdftotext finds: the line from its top, the column from its left edge.
// Lines are a whole line pitch apart and the first line is not empty. The
// width of a character goes into advance.
Page placed(const std::string& pdf, int k, double* advance_out = nullptr) {
  const std::string tsv = capture("pdftotext -q -tsv -f " + std::to_string(k) + " -l " +
                                  std::to_string(k) + " '" + pdf + "' -");
  struct Word {
    double left, top, width;
    std::string text;
  };
  std::vector<Word> words;
  double pageh = 0;
  for (const std::string& row : split(tsv, '\n')) {
    const std::vector<std::string> f = split(row, '\t');
    if (f.size() < 12) continue;
    if (f[0] == "1") pageh = std::atof(f[9].c_str());
    if (f[0] != "5") continue;
    words.push_back({std::atof(f[6].c_str()), std::atof(f[7].c_str()), std::atof(f[8].c_str()), f[11]});
  }
  Page page;
  if (words.empty()) return page;
  const double pitch = (pageh - 72) / 66;  // the sheet's 66 lines between the margins
  double advance = 0;
  for (const Word& w : words) advance = std::max(advance, w.width / static_cast<double>(chars(w.text)));
  if (advance_out != nullptr) *advance_out = advance;
  double top0 = words[0].top;
  for (const Word& w : words) top0 = std::min(top0, w.top);
  std::map<int, std::map<int, std::string>> at;
  for (const Word& w : words)
    at[static_cast<int>(std::lround((w.top - top0) / pitch))]
      [static_cast<int>(std::lround((w.left - 36) / advance))] = w.text;
  for (const auto& [row, cols] : at) {
    page.resize(static_cast<size_t>(row) + 1);
    std::string& line = page[static_cast<size_t>(row)];
    for (const auto& [col, text] : cols) {
      while (chars(line) < static_cast<size_t>(col)) line += ' ';
      line += text;
    }
  }
  return page;
}

// Page k of pdf as pdftotext -layout gives it, told the width of a
// character; the columns of the left margin taken off.
Page layout(const std::string& pdf, int k, double advance) {
  std::string text = capture("pdftotext -q -layout -fixed " + std::to_string(advance) + " -f " +
                             std::to_string(k) + " -l " + std::to_string(k) + " '" + pdf + "' -");
  text.erase(std::remove(text.begin(), text.end(), '\f'), text.end());
  Page page = trimmed(split(text, '\n'));
  size_t margin = std::string::npos;
  for (const std::string& l : page)
    if (!l.empty()) margin = std::min(margin, l.find_first_not_of(' '));
  for (std::string& l : page)
    if (!l.empty()) l.erase(0, margin);
  return page;
}

// The "W x H" of every page of pdf.
std::vector<std::string> sizes(const std::string& pdf) {
  std::vector<std::string> out;
  const std::string info = capture("pdfinfo -f 1 -l 999 '" + pdf + "' 2>/dev/null");
  for (const std::string& l : split(info, '\n')) {
    const size_t at = l.find(" size: ");
    if (l.rfind("Page ", 0) != 0 || at == std::string::npos) continue;
    std::istringstream in(l.substr(at + 7));
    std::string w, x, h;
    in >> w >> x >> h;
    out.push_back(w + "x" + h);
  }
  return out;
}

std::string printed(const std::vector<std::vector<std::string>>& pages) {
  std::string bytes;
  for (const auto& page : pages) {
    for (const std::string& l : page) bytes += l + "\r\n";
    bytes += "\f\r\n";
  }
  return bytes;
}

struct Outcome {
  int status;
  std::string err;
};

// Put before a command: its memory is bounded at 400 MB, so a run that
// reads its input whole fails. The address sanitizer reserves far more
// address space than that, so under it its own limit on resident memory
// stands in for the limit on address space.
#ifdef ZUL_ASAN
const char BOUNDED[] = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=400";
#else
const char BOUNDED[] = "ulimit -v 400000;";
#endif

class Zulprint : public ::testing::Test {
 protected:
  // `limit` goes before the program in the shell command (a ulimit).
  Outcome run(const std::string& args, const std::string& limit = "") {
    // At most a minute: a zulprint that hangs fails its test, not the run.
    const std::string cmd = "cd '" + dir + "' && " + limit + " timeout 60 '" ZULPRINT_BIN "' " + args + " 2>.err";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir + "/.err")};
  }

  zt::TempDir tmp{"zulprint-test"};
  std::string dir = tmp.path();
};

// Two reports one after the other, as the printer sink appends them: one of
// 80 columns with the PC's line characters (its second page uses all 80,
// and is still portrait), one of 132 columns; two pages each.
const std::vector<std::vector<std::string>> TWO_REPORTS = {
    {std::string(79, '='), "12/15/88" + std::string(61, ' ') + "page 1", "",
     std::string(31, ' ') + "R E N T   R O L L", "", "Unit 101      Caf\x82 Ren\x82", "",
     "   \xDA\xC4\xC4\xBF  \xB3 1 \xB3  \xC0\xC4\xC4\xD9  \xDB\xB0\xB1\xB2  \xE1\xE3\xF1\x9C",
     std::string(79, '-'), std::string(79, '=')},
    {std::string(79, '='), "12/15/88" + std::string(61, ' ') + "page 2", "", "Unit 102",
     std::string(80, '=')},
    {std::string(131, '='), "12/15/88" + std::string(118, ' ') + "page 1", "",
     "Account  Description" + std::string(90, ' ') + "Balance", std::string(131, '=')},
    {std::string(131, '='), "12/15/88" + std::string(118, ' ') + "page 2", "", "END",
     std::string(131, '=')},
};

TEST_F(Zulprint, EveryPrintedPageIsAPageOfItsWidthWithItsText) {
  spill(dir + "/PRN", printed(TWO_REPORTS));
  const Outcome r = run("PRN -o two.pdf");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string pdf = dir + "/two.pdf";
  EXPECT_EQ(sizes(pdf), (std::vector<std::string>{"612x792", "612x792", "792x612", "792x612"}));
  for (size_t k = 0; k < TWO_REPORTS.size(); ++k) {
    const Page want = drawn(TWO_REPORTS[k]);
    double advance = 0;
    EXPECT_EQ(placed(pdf, static_cast<int>(k + 1), &advance), want) << "page " << k + 1;
    // pdftotext -layout keeps every line's text and columns; the empty lines
    // it gives back are its own guess, so the positions above tell those.
    EXPECT_EQ(nonblank(layout(pdf, static_cast<int>(k + 1), advance)), nonblank(want))
        << "page " << k + 1;
  }
}

TEST_F(Zulprint, NamesAndStreams) {
  spill(dir + "/report.prn", printed({TWO_REPORTS[0]}));
  ASSERT_EQ(run("report.prn").status, 0);
  EXPECT_EQ(sizes(dir + "/report.pdf").size(), 1u) << "IN.prn gives IN.pdf";

  ASSERT_EQ(run("- -o in.pdf <report.prn").status, 0);
  EXPECT_EQ(placed(dir + "/in.pdf", 1), drawn(TWO_REPORTS[0]));

  ASSERT_EQ(run("- <report.prn >out.pdf").status, 0) << "standard input to standard output";
  EXPECT_EQ(slurp(dir + "/out.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(sizes(dir + "/out.pdf").size(), 1u);
}

TEST_F(Zulprint, BadInputIsToldAndLeavesTheOldPdf) {
  spill(dir + "/old.pdf", "the PDF of yesterday");
  spill(dir + "/empty", "");
  spill(dir + "/binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10) + std::string(200, '\x03'));
  struct Case {
    const char* args;
    int status;
    const char* told;
  } cases[] = {
      {"empty -o old.pdf", 1, "zulprint: empty: empty file, nothing to print\n"},
      {"binary -o old.pdf", 1, "zulprint: binary: not a printer file (a zero byte at offset 7)\n"},
      {"missing -o old.pdf", 1, "zulprint: cannot read missing: No such file or directory\n"},
      {"folder -o old.pdf", 1, "zulprint: folder is a folder, not a printer file\n"},
      {"/dev/null -o old.pdf", 1, "zulprint: /dev/null is a device, not a printer file\n"},
      {"- -o old.pdf < folder", 1, "zulprint: cannot read standard input: Is a directory\n"},
      // Endless input that is no printer file: refused from its first bytes.
      {"- -o old.pdf < /dev/zero", 1, "zulprint: standard input: not a printer file (a zero byte at offset 0)\n"},
      {"- -o old.pdf < /dev/urandom", 1, nullptr},
      // A zero byte far into a file that starts as printed text.
      {"late -o old.pdf", 1, "zulprint: late: not a printer file (a zero byte at offset 300000)\n"},
      {"-o old.pdf", 2, nullptr},
      {"empty extra -o old.pdf", 2, nullptr},
  };
  mkdir((dir + "/folder").c_str(), 0755);
  std::string late;
  for (int i = 1; late.size() < 300000; ++i) late += i % 50 == 0 ? "\f\r\n" : "a line of a report\r\n";
  late.resize(300000);
  spill(dir + "/late", late + std::string(1, '\0') + "more\r\n");
  for (const Case& c : cases) {
    // In bounded memory: an input read whole would not fit.
    const Outcome r = run(c.args, BOUNDED);
    EXPECT_EQ(r.status, c.status) << c.args;
    if (c.told != nullptr) {
      EXPECT_EQ(r.err, c.told) << c.args;
    }
    EXPECT_EQ(slurp(dir + "/old.pdf"), "the PDF of yesterday") << c.args;
    EXPECT_EQ(capture("ls -A '" + dir + "' | grep -c old.pdf."), "0\n") << c.args;  // no temporary file left
  }
}

TEST_F(Zulprint, AnOutputThatCannotBeWrittenIsAFailure) {
  spill(dir + "/PRN", printed({TWO_REPORTS[0]}));
  const Outcome r = run("PRN -o no/such/dir/out.pdf");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zulprint: cannot write no/such/dir/out.pdf: No such file or directory\n");
  // A full disk is named.
  const Outcome full = run("- < PRN > /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "zulprint: cannot write standard output: No space left on device\n");
  // Nothing half-written is left beside a file that could not be made.
  mkdir((dir + "/ro").c_str(), 0755);
  spill(dir + "/ro/out.pdf", "kept");
  EXPECT_EQ(run("PRN -o ro/out.pdf/x.pdf").status, 1);
  EXPECT_EQ(slurp(dir + "/ro/out.pdf"), "kept");
  EXPECT_EQ(capture("ls -A '" + dir + "/ro'"), "out.pdf\n");
}

TEST_F(Zulprint, AVeryLongLineIsWrappedAndTold) {
  spill(dir + "/long", std::string(10000, 'x') + "\r\nend\r\n\f\r\n");
  const Outcome r = run("long -o long.pdf");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "zulprint: long: page 1, line 1: 10000 characters, wrapped at 132 columns\n"
            "zulprint: long: page 1, line 67: page of more than 66 lines, continued on a new page\n");
  EXPECT_EQ(sizes(dir + "/long.pdf"), (std::vector<std::string>{"792x612", "792x612"}));
  const Page second = placed(dir + "/long.pdf", 2);
  ASSERT_EQ(second.size(), 11u);
  EXPECT_EQ(second[9], std::string(100, 'x'));
  EXPECT_EQ(second[10], "end");
}

// A large printer file converts in memory that does not grow with its
// size: the most a run on 4000 pages (some 23 MB) holds at once is within a
// few megabytes of what a run on 100 pages holds.
TEST_F(Zulprint, ALargeFileConvertsInMemoryOfAFewPages) {
#ifdef ZUL_ASAN
  GTEST_SKIP() << "under the address sanitizer its own memory hides the program's";
#endif
  const auto report = [](int pages) {
    std::string text;
    char line[128];
    for (int p = 1; p <= pages; ++p) {
      for (int i = 1; i <= 60; ++i) {
        std::snprintf(line, sizeof line, "PROPERTY %05d  line %02d  rent %12s  paid %12s  balance due %10s\r\n", p,
                      i, "1,234.56", "7,890.12", "-6,655.56");
        text += line;
      }
      text += "\f\r\n";
    }
    return text;
  };
  // The largest resident size, in kilobytes, of a run on the file `name`.
  const auto peak = [&](const std::string& name) -> long {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string cmd =
          "cd '" + dir + "' && timeout 60 '" ZULPRINT_BIN "' " + name + " -o " + name + ".pdf 2>.err";
      const int raw = std::system(cmd.c_str());
      rusage ru{};
      getrusage(RUSAGE_CHILDREN, &ru);
      const long kb = WIFEXITED(raw) && WEXITSTATUS(raw) == 0 ? ru.ru_maxrss : -2;
      if (write(fds[1], &kb, sizeof kb) != static_cast<ssize_t>(sizeof kb)) _exit(1);
      _exit(0);
    }
    close(fds[1]);
    long kb = -1;
    if (pid < 0 || read(fds[0], &kb, sizeof kb) != static_cast<ssize_t>(sizeof kb)) kb = -1;
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return kb;
  };
  spill(dir + "/small", report(100));
  spill(dir + "/large", report(4000));
  const long small = peak("small"), large = peak("large");
  ASSERT_GT(small, 0) << slurp(dir + "/.err");
  ASSERT_GT(large, 0) << slurp(dir + "/.err");
  EXPECT_LT(large, small + 8 * 1024) << "kilobytes at most: " << small << " for 100 pages, " << large << " for 4000";
  EXPECT_EQ(capture("pdfinfo '" + dir + "/large.pdf' | grep '^Pages:'"), "Pages:           4000\n");
}

}  // namespace
