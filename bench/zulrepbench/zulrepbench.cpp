// zulrepbench: whole reports of zulrep over a `zuldata synth` installation,
// timed against one read of the files they open.
//
// Each case runs zulrep on the screen harness's pseudo-terminal in a fresh
// directory (system.fle and chain.fle copied from the installation, its data
// directory linked to a fresh copy of the installation's data files in
// SYNTH.work, for a report may write), picks the report from the menus, answers its questions
// (all properties of the group, consolidated or in a batch, as of today or a
// past date) and sends it to the printer sink (a file). At the destination
// question the same report is printed again for every run: the time of a run
// goes from the key that starts it to the last write of the printer file.
// The data files the report opened (watched with inotify, plus the property
// file zulrep keeps open) are then read by `cat` and listed by
// `zuldata dump`, each timed the same number of times. Medians are printed
// as the rows of a Markdown table; the first run's printer file of each case
// is kept in the output directory, for comparing the printed bytes of two
// builds (bench/samebytes).
//
//   zulrepbench --zulrep=P --zuldata=P --dir=SYNTH --out=DIR [--runs=5]
//               [--size=LABEL] [--filter=TEXT] [--list] [--bytes-only]
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace {

const std::string MAINQ = "Enter Desired Selection or <Return> to end:";
const std::string DESTQ = "Enter <S>creen, <P>rinter, <C>ontinuous, or <Return> to end:";
const std::string PASTDATE = "033188";  // a quarter's end before the synth's default date

struct Answer {
  std::string prompt, keys;  // keys typed once prompt shows anywhere on the screen
};

// One report: the keys from the main menu to it, the answers it needs
// before the common questions, and whether it asks a date.
struct Case {
  std::string name, keys;
  std::vector<Answer> first;
  bool dated = false;
  bool multi = true;  // asks for the properties (consolidated and batch rows)
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"operating statement, MTD/YTD", "AAA", {{"Account Numbers and Percentages", "A"}, {"Enter Report Type:", "A"}}, true},
      {"balance sheet", "AB", {}, false},
      {"cash flow", "AC", {}, true},
      {"general ledger 132, YTD", "ADC", {}, false},
      {"general ledger 80, MTD", "AEA", {}, false},
      {"trial balance", "AF", {}, false},
      {"budget, year to date", "AGC", {}, true},
      {"chart of accounts with totals", "AH", {}, false},
      {"ledger budget figures", "AI", {}, false},
      {"ledger history figures", "AJ", {}, false},
      {"consolidated quick cash", "AL", {}, false},
      {"cash receipts journal", "AMA", {}, true},
      {"rent roll", "BA", {}, false},
      {"delinquent tenants", "BE", {}, false},
      {"exception report", "BF", {}, false},
      {"rent recap", "BG", {}, false},
      {"security deposits", "BI", {}, false},
      {"lease expiration", "BJ", {}, false},
      {"rent increases", "BK", {}, false},
      {"billing register", "BM", {}, false},
      {"tenant ledger card", "BD", {}, true},
      {"vendor ledger card", "CC", {}, true},
      {"vacant units", "DD", {}, false},
      {"vacancy loss", "DE", {}, true},
      {"future vacancies", "DF", {}, true},
      {"management fees", "DJ", {}, false},
  };
  return all;
}

// The common questions and their answers; the date and batch ones depend
// on the run.
struct Common {
  std::string prompt, keys;
};
std::vector<Common> common(bool batch, const std::string& date) {
  const std::string d = date.empty() ? "\r" : date + "\r";
  return {
      {"Do you want a multiple property report (Y/N)?", "Y"},
      {"Do you want all properties (Y/N)?", "Y"},
      {"Do you want to run the reports in a batch (Y/N)?", batch ? "Y" : "N"},
      {"Report for last year (Y/N)?", "N"},
      {"Do you want only accounts with dollar values (Y/N)?", "N"},
      {"Do you want account numbers on report? (Y/N):", "Y"},
      {"Do you want MTD and YTD totals? (Y/N)", "Y"},
      {"Enter ending date or <Return> for todays date:", d},
      {"Enter beginning date or <Return> for todays date:", date.empty() ? "\r" : "010188\r"},
      {"Enter Beginning Date:", "010188\r"},
      {"Enter Ending Date:", d},
      {"Enter Report Type:", "A"},
      {"Do you want the report in unit order (Y/N):?", "N"},
      {"Enter Beginning Tenant or <Return> for first:", "\r"},
      {"Enter Ending Tenant or <Return> for last:", "\r"},
      {"Enter Beginning Member or <Return> for first:", "\r"},
      {"Enter Ending Member or <Return> for last:", "\r"},
      {"Enter beginning unit number or <Return> for first:", "\r"},
      {"Enter ending unit number or <Return> for last:", "\r"},
      {"Enter Beginning Account or <Return> for first:", "\r"},
      {"Enter Ending Account or <Return> for last:", "\r"},
      {"Enter Beginning Vendor ID or <Return> for first:", "\r"},
      {"Enter Ending Vendor ID or <Return> for last:", "\r"},
      {"Do you want report for the current month (Y/N)?", "Y"},
      {"Enter minimum days late:", "0\r"},
      {"Do you want only late billings (Y/N)?", "N"},
      {"Do you want to include late fees (Y/N)?", "Y"},
      // The report would charge late fees into the tenant file: never here.
      {"Do you want to accumulate late fees (Y/N)?", "N"},
      {"Do you want a custom form (Y/N)?", "N"},
      {"Do you want to bill for the current month (Y/N)?", "Y"},
      {"Enter message to put on statement or <Return> for none", "\r"},
      {"Do you want a different message (Y/N)?", "N"},
      // Nor save the billing message.
      {"Do you want to save this message (Y/N)?", "N"},
      {"Use current management information (Y/N)?", "Y"},
  };
}

std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool starts(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

double now_s() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs argv with standard output to /dev/null; seconds taken, -1 on failure.
double timed(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::vector<std::string> store = args;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, 1) < 0) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Opts {
  std::string zulrep, zuldata, dir, out, size = "?", filter;
  int runs = 5;
  bool list = false;
  bool bytes_only = false;  // --bytes-only: no cat or dump, for comparing printed bytes
};

struct Result {
  bool ok = false;
  std::string why;
  std::vector<double> times;
  std::vector<std::string> files;  // paths of the data files opened
  long long printed = 0;
  bool batch_asked = false, date_asked = false;
};

// Files opened under the watched directory since the last call.
std::set<std::string> opened(int fd, const std::string& dir) {
  std::set<std::string> names;
  alignas(struct inotify_event) char buf[16384];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    for (char* p = buf; p < buf + n;) {
      auto* e = reinterpret_cast<struct inotify_event*>(p);
      // Data files only: a report that writes also opens its journal beside the file.
      const std::string name = e->len > 0 ? e->name : "";
      if ((e->mask & IN_OPEN) && name.size() > 4 && name.compare(name.size() - 4, 4, ".fle") == 0)
        names.insert(dir + "/" + name);
      p += sizeof(struct inotify_event) + e->len;
    }
  }
  return names;
}

double mtime(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) * 1e-9;
}

long long fsize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

Result run_case(const Opts& o, const Case& c, bool batch, const std::string& date, const std::string& keep) {
  Result res;
  zt::Term t;
  t.write_file("system.fle", slurp(o.dir + "/system.fle"));
  t.write_file("chain.fle", slurp(o.dir + "/chain.fle"));
  // Reports may write (the delinquency report charges late fees): each case
  // runs on a fresh copy of the data files, beside the installation.
  const std::string data = o.dir + ".work/data";
  {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    for (const auto& e : fs::directory_iterator(o.dir + "/data", ec))
      if (!ec) fs::copy_file(e.path(), data + "/" + e.path().filename().string(), ec);
    if (ec) {
      res.why = "cannot copy the data files: " + ec.message();
      return res;
    }
  }
  if (symlink(data.c_str(), (t.dir() + "/data").c_str()) != 0) {
    res.why = "cannot link the data directory";
    return res;
  }
  const std::string sink = t.dir() + "/printer.out";
  t.setenv("ZULREP_PRINTER", "printer.out");
  t.start(o.zulrep);
  if (!t.wait_row(21, MAINQ, 10000)) {
    res.why = "zulrep did not start:\n" + t.screen();
    return res;
  }
  const int ino = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (ino < 0 || inotify_add_watch(ino, data.c_str(), IN_OPEN) < 0) {
    res.why = "inotify";
    return res;
  }
  t.type(c.keys);
  for (const Answer& a : c.first) {
    if (!t.wait_text(a.prompt, 10000)) {
      res.why = "no question \"" + a.prompt + "\":\n" + t.screen();
      close(ino);
      return res;
    }
    t.type(a.keys);
  }
  // The common questions, as they come on the question line, until the
  // destination question.
  const std::vector<Common> qs = common(batch, date);
  std::string last;
  for (;;) {
    std::string row;
    const Common* hit = nullptr;
    bool dest = false;
    const bool seen = t.wait_until(
        [&] {
          row = trim(t.row(21));
          if (row == DESTQ) return dest = true;
          for (const Common& q : qs)
            if (starts(row, q.prompt) && q.prompt != last) {
              hit = &q;
              return true;
            }
          return false;
        },
        "a question it knows", 20000);
    if (!seen) {
      res.why = "an unknown question or none:\n" + t.screen();
      close(ino);
      return res;
    }
    if (dest) break;
    if (starts(hit->prompt, "Do you want to run the reports in a batch")) res.batch_asked = true;
    if (hit->prompt.find("date") != std::string::npos || hit->prompt.find("Date") != std::string::npos)
      res.date_asked = true;
    last = hit->prompt;
    t.type(hit->keys);
  }
  for (int run = 0; run < o.runs; ++run) {
    unlink(sink.c_str());
    const double t0 = now_s();
    t.type("P");
    long long size = -1;
    const bool done = t.wait_until(
        [&] {
          const long long s = fsize(sink);
          if (s <= 0 || trim(t.row(21)) != DESTQ) return false;
          if (t.screen().find("Please wait") != std::string::npos) return false;
          const std::string bytes = slurp(sink);
          if (bytes.size() < 3 || bytes.compare(bytes.size() - 3, 3, "\f\r\n") != 0) return false;
          if (s != size) {  // still growing: look again
            size = s;
            return false;
          }
          return true;
        },
        "the end of the printer output", 110000);
    if (!done) {
      res.why = "the report did not end";
      close(ino);
      return res;
    }
    res.times.push_back(mtime(sink) - t0);
    res.printed = size;
    if (run == 0) {
      std::set<std::string> f = opened(ino, data);
      res.files.assign(f.begin(), f.end());
      if (!keep.empty()) {
        std::ofstream out(keep, std::ios::binary | std::ios::trunc);
        out << slurp(sink);
      }
    }
  }
  close(ino);
  // Return at the destination question and at every menu: zulrep ends as a
  // user would end it (a profiler wrapped around it sees a whole run).
  for (int k = 0; k < 6 && t.running(); ++k) {
    const std::string before = trim(t.row(21));
    t.press(zt::Return);
    // The next menu's question, or the end.
    if (!t.wait_until([&] { return !t.running() || (trim(t.row(21)) != before && starts(trim(t.row(21)), "Enter")); },
                      "the next menu", 5000))
      break;
  }
  // The property file is opened at start-up and read by every report.
  const std::string prop = data + "/proprtyA.fle";
  if (std::find(res.files.begin(), res.files.end(), prop) == res.files.end()) res.files.push_back(prop);
  std::sort(res.files.begin(), res.files.end());
  res.ok = true;
  return res;
}

std::string base(const std::string& p) {
  const size_t s = p.rfind('/');
  return s == std::string::npos ? p : p.substr(s + 1);
}

std::string fix(double v, int d) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", d, v);
  return b;
}

std::string slug(const std::string& s) {
  std::string out;
  for (char ch : s) out += (std::isalnum(static_cast<unsigned char>(ch)) ? ch : '-');
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Opts o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto val = [&](const char* name, std::string* into) {
      const std::string p = std::string("--") + name + "=";
      if (!starts(a, p)) return false;
      *into = a.substr(p.size());
      return true;
    };
    std::string runs;
    if (val("zulrep", &o.zulrep) || val("zuldata", &o.zuldata) || val("dir", &o.dir) || val("out", &o.out) ||
        val("size", &o.size) || val("filter", &o.filter))
      continue;
    if (val("runs", &runs)) {
      o.runs = std::max(1, std::atoi(runs.c_str()));
      continue;
    }
    if (a == "--bytes-only") {
      o.bytes_only = true;
      continue;
    }
    if (a == "--list") {
      o.list = true;
      continue;
    }
    std::fprintf(stderr, "zulrepbench: unknown argument %s\n", a.c_str());
    return 2;
  }
  if (o.list) {
    for (const Case& c : cases()) std::printf("%s\n", c.name.c_str());
    return 0;
  }
  if (o.zulrep.empty() || o.zuldata.empty() || o.dir.empty()) {
    std::fprintf(stderr, "usage: zulrepbench --zulrep=P --zuldata=P --dir=SYNTH [--out=DIR] [--runs=N] [--size=L] [--filter=T]\n");
    return 2;
  }
  int failed = 0;
  for (const Case& c : cases()) {
    if (!o.filter.empty() && c.name.find(o.filter) == std::string::npos) continue;
    for (int batch = 0; batch < (c.multi ? 2 : 1); ++batch) {
      for (int past = 0; past < (c.dated ? 2 : 1); ++past) {
        const std::string date = past ? PASTDATE : "";
        std::string label = c.name + (batch ? ", batch" : ", consolidated") + (past ? ", " + PASTDATE : "");
        const std::string keep = o.out.empty() ? "" : o.out + "/" + slug(label) + ".prn";
        Result r = run_case(o, c, batch != 0, date, keep);
        if (!r.ok) {
          std::fprintf(stderr, "zulrepbench: %s: %s\n", label.c_str(), r.why.c_str());
          ++failed;
          continue;
        }
        if (batch && !r.batch_asked) {
          // No batch question: the batch row would repeat the consolidated one.
          if (!keep.empty()) unlink(keep.c_str());
          continue;
        }
        if (!c.multi || !r.batch_asked) label = c.name + (past ? ", " + PASTDATE : "");
        std::vector<std::string> cat = {"cat"};
        long long bytes = 0;
        for (const std::string& f : r.files) {
          cat.push_back(f);
          bytes += fsize(f);
        }
        std::vector<double> tc, td;
        for (int k = 0; k < (o.bytes_only ? 0 : o.runs); ++k) {
          tc.push_back(timed(cat));
          double sum = 0;
          for (const std::string& f : r.files) sum += timed({o.zuldata, "dump", f});
          td.push_back(sum);
        }
        const double rep = median(r.times), mc = median(tc), md = median(td);
        std::string names;
        for (const std::string& f : r.files) {
          if (!names.empty()) names += ' ';
          names += base(f);
        }
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %.1f | %lld | %s |\n", o.size.c_str(), label.c_str(),
                    fix(rep * 1000, 1).c_str(), fix(mc * 1000, 1).c_str(), fix(md * 1000, 1).c_str(),
                    fix(mc > 0 ? rep / mc : 0, 1).c_str(), fix(md > 0 ? rep / md : 0, 2).c_str(),
                    static_cast<double>(bytes) / 1e6, r.printed, names.c_str());
        std::fflush(stdout);
      }
    }
  }
  return failed ? 1 : 0;
}
