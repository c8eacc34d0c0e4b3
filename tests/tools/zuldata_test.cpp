// End-to-end tests of the zuldata program: each runs the built binary in a
// fresh directory and looks at its exit status, output and files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/platform.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

using zt::slurp;
using zt::spill;

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A pipe whose ends close when it goes out of scope.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    if (pipe(fd) != 0) fd[0] = fd[1] = -1;
  }
  ~Pipe() {
    for (int e : fd)
      if (e >= 0) close(e);
  }
};

struct Outcome {
  int status;
  std::string out, err;
};

class Zuldata : public ::testing::Test {
 protected:
  // Runs zuldata with the arguments (shell words) in the test directory,
  // standard input from the text.
  Outcome run(const std::string& args, const std::string& input = "") {
    spill(dir + "/.in", input);
    // At most a minute: a zuldata that hangs fails its test, not the run.
    const std::string cmd = "cd '" + dir + "' && timeout 60 '" ZULDATA_BIN "' " + args +
                            " <.in >.out 2>.err";
    const int raw = std::system(cmd.c_str());
    Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir + "/.out"), slurp(dir + "/.err")};
    return r;
  }

  zt::TempDir tmp{"zuldata-test"};
  std::string dir = tmp.path();
};

// Lines of several record types, long and multi-segment data, a key of 99
// bytes, negative and extreme numbers, empty keys with negative numbers
// (which sort first in their type), and every byte value in data.
std::string sample_lines() {
  std::string all;
  for (int b = 0; b < 256; b++) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", b);
    all += hex;
  }
  return "3\tzeta\t0\tz\n"
         "1\tMASTER\t0\t\n"
         "2\ttertype\t3\t\n"
         "2\ttertype\t-5\tlow\n"
         "2\ttertype\t1000\thigh\n"
         "4\tlowest\t-2147483648\t\n"
         "4\thighest\t2147483647\t\n"
         "6\t\t0\tempty key\n"
         "6\t\t-1\t" + std::string(600, 'm') + "\n"
         "6\tA\t0\ta\n"
         "20\t" + std::string(99, 'k') + "\t7\t" + std::string(16318, 'd') + "\n"
         "5\tbytes\t1\t" + all + "\n"
         "5\tback\\\\slash\\x09tab\t1\t\\x00\\x00\n"
         "1\t\\xff\\x80high\t0\tafter plain keys\n";
}

// Lines of `n` records of type 2 with 200-byte data, keys in order.
std::string many_lines(int n) {
  std::string all;
  for (int i = 0; i < n; i++)
    all += "2\tK" + std::to_string(1000 + i) + "\t0\t" + std::string(200, static_cast<char>('a' + i % 26)) + "\n";
  return all;
}

// Lines of records of type 2, key K, with the numbers and 200-byte data.
// The engine orders the numbers of a key by their difference, which
// wraps: a key whose numbers lie more than half the range apart is held
// in the tree's order, not in the numbers' (K 0 sorts before K
// -2147483568), and some such sets no tree can hold so that a search from
// the root finds every number.
std::string key_numbers(std::initializer_list<long long> ns) {
  std::string text;
  for (long long n : ns) text += "2\tK\t" + std::to_string(n) + "\t" + std::string(200, 'v') + "\n";
  return text;
}
const std::initializer_list<long long> FAR_END = {0, 100, 200, -2147483568};
const std::initializer_list<long long> ROUND_THE_RANGE = {-949198785, -222718768, 1117250504, 1622384393,
                                                          1674833994};

// Stores the records of dump lines (no escapes in them) with the engine
// itself into a new file at path, in their order.
void store_lines(const std::string& path, const std::string& lines) {
  CFILE f{};
  ASSERT_EQ(CCREATE(&f, path.c_str()), COK);
  for (size_t pos = 0, nl; (nl = lines.find('\n', pos)) != std::string::npos; pos = nl + 1) {
    const std::string line = lines.substr(pos, nl - pos);
    const size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
    const std::string data = line.substr(c + 1);
    ASSERT_EQ(CSAVE(&f, std::stoi(line.substr(0, a)), line.substr(a + 1, b - a - 1).c_str(),
                    static_cast<int32_t>(std::stoll(line.substr(b + 1, c - b - 1))), data.data(),
                    static_cast<int>(data.size())),
              COK);
  }
  ASSERT_EQ(CCLOSE(&f), COK);
}

// Two records of one key and number in a file image of many_lines: K1005
// becomes a second K1004.
void second_k1004(std::string& b) {
  const size_t at = b.find(std::string("\x02K1005\x00", 7));
  ASSERT_NE(at, std::string::npos);
  b.replace(at, 7, std::string("\x02K1004\x00", 7));
}

int16_t get16at(const std::string& b, size_t off) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[off]) | (static_cast<uint8_t>(b[off + 1]) << 8));
}
void put16at(std::string& b, size_t off, int v) {
  b[off] = static_cast<char>(v & 0xFF);
  b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}
size_t node_off(int n) { return 1024u * static_cast<size_t>(n + 1); }

// The leaves of a file image in chain order, from the leftmost one.
std::vector<int> chain_leaves(const std::string& b) {
  int n = get16at(b, 1);
  while (get16at(b, node_off(n)) > 0) n = get16at(b, node_off(n) + 6);
  std::vector<int> out;
  for (; n != -1 && out.size() < 500; n = get16at(b, node_off(n) + 8)) out.push_back(n);
  return out;
}

TEST_F(Zuldata, DumpLoadDumpIsIdentity) {
  Outcome load = run("load first.fle", sample_lines());
  ASSERT_EQ(load.status, 0) << load.err;
  Outcome a = run("dump first.fle");
  ASSERT_EQ(a.status, 0) << a.err;
  // Key order within each type, types in order.
  EXPECT_EQ(a.out.substr(0, 15), "1\tMASTER\t0\t\n1\t\\");
  EXPECT_NE(a.out.find("2\ttertype\t-5\tlow\n2\ttertype\t3\t\n2\ttertype\t1000\thigh\n"),
            std::string::npos);
  EXPECT_NE(a.out.find("\n6\t\t-1\t" + std::string(600, 'm') + "\n6\t\t0\tempty key\n6\tA\t0\ta\n"),
            std::string::npos);
  EXPECT_NE(a.out.find("\n20\t" + std::string(99, 'k') + "\t7\t" + std::string(16318, 'd') + "\n"),
            std::string::npos);
  size_t lines = 0;
  for (char c : a.out) lines += c == '\n';
  EXPECT_EQ(lines, 14u);

  Outcome load2 = run("load second.fle", a.out);
  ASSERT_EQ(load2.status, 0) << load2.err;
  Outcome b = run("dump second.fle");
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
}

TEST_F(Zuldata, LoadReplacesARecordWithTheSameAddress) {
  ASSERT_EQ(run("load f.fle", "1\tk\t0\told\n1\tk\t1\tother\n").status, 0);
  ASSERT_EQ(run("load f.fle", "1\tk\t0\tnew\n").status, 0);
  EXPECT_EQ(run("dump f.fle").out, "1\tk\t0\tnew\n1\tk\t1\tother\n");
}

// A load is all or nothing: a malformed line anywhere leaves an existing
// file byte for byte as it was and creates no new one, and leaves no work
// copy behind.
TEST_F(Zuldata, MalformedLineLoadsNothing) {
  const std::string input =
      "1\ta\t0\tone\n"
      "1\tb\t0\ttwo\n"
      "1\tc\t0\tthree\n"
      "1\td\tzero\tfour\n"
      "1\te\t0\tfive\n";
  ASSERT_EQ(run("load f.fle", "1\tk\t0\told\n").status, 0);
  const std::string before = slurp(dir + "/f.fle");
  Outcome r = run("load f.fle", input);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was loaded: f.fle is unchanged"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(dir + "/f.fle"), before);
  EXPECT_FALSE(exists(dir + "/f.fle.load"));
  r = run("load new.fle", input);
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(exists(dir + "/new.fle"));
  EXPECT_FALSE(exists(dir + "/new.fle.load"));
}

// zuldata load killed at moments spread over its run: the file checks
// valid afterwards and holds exactly the records it held before or exactly
// those it holds after a whole load, never a mixture.
TEST_F(Zuldata, LoadKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  const std::string old_lines = many_lines(50);
  std::string more;
  for (int i = 0; i < 300; i++)
    more += "3\tL" + std::to_string(5000 + (i * 37) % 300) + "\t0\t" + std::string(3000, 'x') + "\n";
  ASSERT_EQ(run("load f.fle", old_lines).status, 0);
  const std::string original = slurp(dir + "/f.fle");
  const std::string old_dump = run("dump f.fle").out;
  // The file after a whole load, and how long the load takes.
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(run("load f.fle", more).status, 0);
  const long took =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
  const std::string new_dump = run("dump f.fle").out;
  ASSERT_NE(old_dump, new_dump);
  spill(dir + "/more.in", more);
  std::mt19937 rng(15);
  for (int round = 0; round < 25; round++) {
    SCOPED_TRACE(round);
    spill(dir + "/f.fle", original);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(90);
      freopen("more.in", "r", stdin);
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execl(ZULDATA_BIN, "zuldata", "load", "f.fle", static_cast<char*>(nullptr));
      _exit(91);
    }
    usleep(static_cast<useconds_t>(rng() % static_cast<unsigned long>(took + 1)));
    kill(pid, SIGKILL);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    Outcome chk = run("check f.fle");
    EXPECT_EQ(chk.status, 0) << chk.out;
    const std::string now = run("dump f.fle").out;
    EXPECT_TRUE(now == old_dump || now == new_dump);
  }
}

TEST_F(Zuldata, MalformedFirstLineCreatesNoFile) {
  Outcome r = run("load f.fle", "garbage\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
  EXPECT_FALSE(exists(dir + "/f.fle"));
  // Empty input makes an empty file, exactly as creation makes one.
  EXPECT_EQ(run("load e.fle").status, 0);
  EXPECT_EQ(slurp(dir + "/e.fle").size(), 4096u);
  EXPECT_EQ(run("dump e.fle").out, "");
}

// A load into a file another user has open in shared mode is refused and
// leaves the file as it was, whichever user slot that user holds; once the
// file is closed the load goes ahead.
TEST_F(Zuldata, LoadRefusesAFileOpenInSharedMode) {
  ASSERT_EQ(run("load f.fle", "1\tk\t0\told\n").status, 0);
  const std::string before = slurp(dir + "/f.fle");
  const std::string name = dir + "/f.fle";
  CFILE first{}, second{};
  ASSERT_EQ(MOPEN(&first, name.c_str(), 'S'), COK);
  ASSERT_EQ(MOPEN(&second, name.c_str(), 'S'), COK);
  for (int round = 0; round < 2; round++) {
    Outcome r = run("load f.fle", "1\tk\t0\tnew\n");
    EXPECT_EQ(r.status, 2) << round;
    EXPECT_EQ(r.err, "zuldata: f.fle is open in shared mode by another user\n") << round;
    EXPECT_EQ(slurp(name), before) << round;
    // Then only the second user, in the second slot, is left.
    if (round == 0) {
      ASSERT_EQ(MCLOSE(&first), COK);
    }
  }
  ASSERT_EQ(MCLOSE(&second), COK);
  Outcome r = run("load f.fle", "1\tk\t0\tnew\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(run("dump f.fle").out, "1\tk\t0\tnew\n");
}

TEST_F(Zuldata, CheckGoodAndDamagedFiles) {
  ASSERT_EQ(run("load f.fle", sample_lines()).status, 0);
  Outcome good = run("check f.fle");
  EXPECT_EQ(good.status, 0) << good.out << good.err;

  // Damage the count of the first node: 200 entries is more than a node holds.
  std::string bytes = slurp(dir + "/f.fle");
  ASSERT_GT(bytes.size(), 2048u);
  std::string bad = bytes;
  bad[1024 + 2] = static_cast<char>(200);
  bad[1024 + 3] = 0;
  spill(dir + "/bad.fle", bad);
  Outcome r = run("check bad.fle");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("node "), std::string::npos) << r.out;

  // A wrong header letter is a fault of the file; dump refuses the file.
  bad = bytes;
  bad[0] = 'X';
  spill(dir + "/letters.fle", bad);
  r = run("check letters.fle");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("header: letter 'V' expected at offset 0"), std::string::npos) << r.out;
  EXPECT_EQ(run("dump letters.fle").status, 2);
  // No file, or one shorter than a header record: cannot be read.
  spill(dir + "/short.fle", bytes.substr(0, 27));
  EXPECT_EQ(run("check short.fle").status, 2);
  EXPECT_EQ(run("check missing.fle").status, 2);
}

// A damaged leaf chain is found by check, and dump lists every record the
// tree still reaches but never ends with status 0.
TEST_F(Zuldata, DamagedLeafChainIsFoundAndDumpSaysSo) {
  const std::string lines = many_lines(60);
  ASSERT_EQ(run("load f.fle", lines).status, 0);
  const std::string bytes = slurp(dir + "/f.fle");
  const std::vector<int> lv = chain_leaves(bytes);
  ASSERT_GE(lv.size(), 5u);
  struct Case {
    const char* what;
    int node, next;
    const char* told;  // part of dump's complaint
  } cases[] = {
      {"cut", lv[2], -1, "the leaf chain breaks after"},
      {"loop back", lv[3], lv[1], "the leaf chain breaks after"},
      {"loop onto itself", lv[2], lv[2], "the leaf chain breaks after"},
      {"skip a leaf", lv[1], lv[3], "the leaf chain breaks after"},
  };
  for (const Case& c : cases) {
    std::string bad = bytes;
    put16at(bad, node_off(c.node) + 8, c.next);
    spill(dir + "/bad.fle", bad);
    Outcome chk = run("check bad.fle");
    EXPECT_EQ(chk.status, 1) << c.what << chk.out;
    EXPECT_NE(chk.out.find("node " + std::to_string(c.node) + ": next is " + std::to_string(c.next)),
              std::string::npos)
        << c.what << chk.out;
    Outcome d = run("dump bad.fle");
    EXPECT_EQ(d.status, 1) << c.what;
    EXPECT_NE(d.err.find(c.told), std::string::npos) << c.what << d.err;
    EXPECT_EQ(d.out, lines) << c.what;  // every record is still reached through the tree
  }
}

// A leaf that cannot be read stops the walk of its type: the records the
// tree holds beyond it are counted as not reached, and dump says so.
TEST_F(Zuldata, DumpCountsRecordsItCouldNotReach) {
  ASSERT_EQ(run("load f.fle", many_lines(60)).status, 0);
  std::string bad = slurp(dir + "/f.fle");
  const std::vector<int> lv = chain_leaves(bad);
  ASSERT_GE(lv.size(), 5u);
  put16at(bad, node_off(lv[1]) + 2, 200);  // more entries than a node holds
  spill(dir + "/bad.fle", bad);
  Outcome d = run("dump bad.fle");
  EXPECT_EQ(d.status, 1);
  EXPECT_NE(d.err.find("not listed: node " + std::to_string(lv[1]) + ": its entries cannot be read"),
            std::string::npos)
      << d.err;
  // Every other record is listed, before the leaf and after it.
  const std::string lines = many_lines(60);
  const int lost = get16at(slurp(dir + "/f.fle"), node_off(lv[1]) + 2);
  size_t got = 0, pos = 0;
  for (size_t nl; (nl = d.out.find('\n', pos)) != std::string::npos; pos = nl + 1, ++got)
    EXPECT_NE(lines.find(d.out.substr(pos, nl + 1 - pos)), std::string::npos);
  EXPECT_EQ(got, static_cast<size_t>(60 - lost));
  EXPECT_EQ(d.out.substr(d.out.size() - 210), lines.substr(lines.size() - 210));
}

// Records longer than a segment run on from one leaf into the next; where
// the leaf a record runs out of has a broken next link, dump still lists
// that record whole (and every other), and tells the break with status 1.
TEST_F(Zuldata, DumpListsRecordsWholeAcrossABrokenLinkInsideThem) {
  std::string lines;
  for (int i = 0; i < 40; i++)
    lines += "2\tR" + std::to_string(1000 + i) + "\t0\t" + std::string(700, static_cast<char>('a' + i % 26)) + "\n";
  ASSERT_EQ(run("load f.fle", lines).status, 0);
  const std::string bytes = slurp(dir + "/f.fle");
  const std::vector<int> lv = chain_leaves(bytes);
  const int root = get16at(bytes, 1);
  // Leaves whose last entry is not the last segment of its record.
  std::vector<int> inside;
  for (size_t i = 0; i + 1 < lv.size(); i++) {
    const size_t at = node_off(lv[i]);
    size_t e = at + 12, last = e;
    for (int k = 0; k < get16at(bytes, at + 2); k++) last = e, e += 1 + static_cast<uint8_t>(bytes[e]);
    const size_t keyend = bytes.find('\0', last + 2);
    if ((static_cast<uint8_t>(bytes[keyend + 5]) & 0x80) == 0) inside.push_back(lv[i]);
  }
  ASSERT_GE(inside.size(), 2u);
  struct Case {
    const char* what;
    int next;  // -2: the leaf itself
  } cases[] = {{"cut", -1}, {"onto itself", -2}, {"onto an index node", root}, {"outside the file", 30000}};
  for (int leaf : inside)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at node " + std::to_string(leaf));
      std::string bad = bytes;
      put16at(bad, node_off(leaf) + 8, c.next == -2 ? leaf : c.next);
      spill(dir + "/bad.fle", bad);
      Outcome d = run("dump bad.fle");
      EXPECT_EQ(d.status, 1);
      EXPECT_EQ(d.out, lines);
      EXPECT_NE(d.err.find("bad.fle: damaged ("), std::string::npos) << d.err;
    }
}

// Repair keeps one record per key and number and tells each one it left
// out, and checks the file it wrote: status 0 only for a valid file that
// holds every record found.
TEST_F(Zuldata, RepairKeepsOneRecordPerKeyAndChecksWhatItWrote) {
  const std::string lines = many_lines(60);
  const auto none = [](std::string&) {};
  struct Case {
    const char* what;
    std::string load;              // what the file holds
    bool stored;                   // stored by the engine itself (load refuses the set)
    void (*damage)(std::string&);  // made to its bytes
    int status;
    const char* told;  // part of repair's answer (nullptr: it tells nothing beyond its count)
    bool valid;        // check finds the repaired file sound
    size_t records;    // lines dump gives of the repaired file
  } cases[] = {
      {"a sound file", lines, false, none, 0, nullptr, true, 60},
      {"second record of a key and number", lines, false, second_k1004, 1,
       "left out: type 2 key \"K1004\" number 0: a second record of this key and number (200 bytes of data)",
       true, 59},
      {"number at the far end of the range", key_numbers(FAR_END), false, none, 0, nullptr, true, 4},
      {"numbers round the whole range", key_numbers(ROUND_THE_RANGE), true, none, 1,
       "the repaired file is not valid: node 0: type 2 key \"K\" number -949198785: not found by a search "
       "from the root",
       false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove((dir + "/d.fle").c_str());
    if (c.stored) {
      store_lines(dir + "/d.fle", c.load);
    } else {
      ASSERT_EQ(run("load d.fle", c.load).status, 0);
    }
    std::string b = slurp(dir + "/d.fle");
    c.damage(b);
    spill(dir + "/d.fle", b);
    Outcome r = run("repair d.fle");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (c.told != nullptr) {
      EXPECT_NE(r.out.find(c.told), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    EXPECT_EQ(run("check d.fle").status, c.valid ? 0 : 1);
    Outcome d = run("dump d.fle");
    EXPECT_EQ(static_cast<size_t>(std::count(d.out.begin(), d.out.end(), '\n')), c.records) << d.out << d.err;
    if (c.status == 0) {
      EXPECT_EQ(d.out, c.load);
    }
  }
}

// A load checks the copy it built, as check does, before the copy takes
// the file's place: a set of numbers of one key no tree holds so that a
// search finds each, or a file with faults before the load, is refused
// with status 1, the fault told and the file left byte for byte as it was
// (or not made); a sound load, replacing records and adding others, is
// done and leaves a valid file. Whether a set of numbers can be held
// depends on the tree around it: the numbers round the range are held
// beside many other keys, and refused when half of them are added to a
// file holding the other half.
TEST_F(Zuldata, LoadChecksTheCopyBeforeItTakesTheFilesPlace) {
  const std::string old_lines = many_lines(60);
  // The first five records of old_lines with new data.
  std::string changed, replaced = old_lines;
  for (int i = 0; i < 5; i++) {
    const std::string line = "2\tK" + std::to_string(1000 + i) + "\t0\tnew " + std::to_string(i) + "\n";
    changed += line;
    const size_t at = replaced.find("2\tK" + std::to_string(1000 + i) + "\t");
    replaced.replace(at, replaced.find('\n', at) + 1 - at, line);
  }
  const std::string far = key_numbers(FAR_END), round = key_numbers(ROUND_THE_RANGE);
  const size_t half = round.find('\n', round.find('\n', round.find('\n') + 1) + 1) + 1;
  const std::string unheld =
      "zuldata: the loaded copy is not valid: node 0: type 2 key \"K\" number -949198785: not found by a "
      "search from the root\n";
  const auto none = [](std::string&) {};
  struct Case {
    const char* what;
    std::string existing;          // what f.fle holds before the load ("": no f.fle)
    void (*damage)(std::string&);  // made to its bytes before the load
    std::string load;
    int status;
    std::string err;   // the complaint
    std::string dump;  // of f.fle after a load that was done
  } cases[] = {
      {"numbers round the whole range into a new file", "", none, round, 1,
       unheld + "zuldata: nothing was loaded\n", ""},
      {"numbers round the whole range, the second half into a file of the first", round.substr(0, half), none,
       round.substr(half), 1, unheld + "zuldata: nothing was loaded: f.fle is unchanged\n", ""},
      {"a file with two records of one key and number", old_lines, second_k1004, far, 1,
       "zuldata: f.fle is not valid: node 1: type 2 key \"K1004\" number 0: a second record of this key and "
       "number\nzuldata: nothing was loaded: f.fle is unchanged\n",
       ""},
      {"numbers at the far end of the range into a new file, given twice", "", none, far + far, 0, "", far},
      {"records replaced and numbers at the far end of the range added", old_lines, none, changed + far, 0, "",
       far + replaced},
      {"records replaced and numbers round the whole range added", old_lines, none, changed + round, 0, "",
       round + replaced},
      {"records replaced twice", old_lines, none, changed + changed, 0, "", replaced},
  };
  const std::string name = dir + "/f.fle";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(name.c_str());
    std::string before;
    if (!c.existing.empty()) {
      ASSERT_EQ(run("load f.fle", c.existing).status, 0);
      before = slurp(name);
      c.damage(before);
      spill(name, before);
    }
    const Outcome r = run("load f.fle", c.load);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(exists(name + ".load"));
    if (c.status != 0) {
      if (!c.existing.empty()) {
        EXPECT_EQ(slurp(name), before);
      } else {
        EXPECT_FALSE(exists(name));
      }
      continue;
    }
    const Outcome chk = run("check f.fle");
    EXPECT_EQ(chk.status, 0) << chk.out;
    EXPECT_EQ(run("dump f.fle").out, c.dump);
  }
}

// Dump walks the numbers of a key in the engine's order, which wraps: a
// key whose numbers lie more than half the range apart, or go round all of
// it, is listed whole and in the tree's order from a file check finds
// sound.
TEST_F(Zuldata, DumpListsNumbersInTheEnginesOrder) {
  std::string round;
  for (long long i = 0; i < 200; ++i) {
    const long long n = i * 21474836 % (1LL << 32);
    round += "2\tK\t" + std::to_string(n >= (1LL << 31) ? n - (1LL << 32) : n) + "\t" + std::string(200, 'v') + "\n";
  }
  const std::string cases[] = {
      "2\tL\t2147483547\tw\n2\tL\t2147483647\tx\n2\tL\t-2147483648\ty\n2\tL\t-2147483000\ty\n2\tM\t5\tz\n",
      round,
  };
  for (const std::string& lines : cases) {
    std::remove((dir + "/n.fle").c_str());
    ASSERT_EQ(run("load n.fle", lines).status, 0);
    ASSERT_EQ(run("check n.fle").status, 0);
    const Outcome d = run("dump n.fle");
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.out, lines) << d.err;
  }
}

// A write cut short leaves its journal beside the file: check says so and
// changes nothing; repair reads the file as the journal's rollback leaves
// it, and the journal goes with FILE.bak, so the new file never has the
// old file's bytes played back onto it.
TEST_F(Zuldata, LeftoverJournalIsToldByCheckAndGoesWithTheBackup) {
  const std::string lines = many_lines(60);
  // Loaded backwards, its nodes lie otherwise than those of the file repair
  // writes in key order: old nodes played onto the new file would break it.
  std::string backwards;
  for (size_t end = lines.size(); end > 0;) {
    const size_t start = lines.rfind('\n', end - 2);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    backwards += lines.substr(from, end - from);
    end = from;
  }
  ASSERT_EQ(run("load j.fle", backwards).status, 0);
  const std::string name = dir + "/j.fle";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    static int left = 4;
    CFILE f{};
    if (COPEN(&f, name.c_str()) != COK) _exit(91);
    plat::WRITETRAP = [] {
      if (--left == 0) _exit(0);
    };
    const std::string big(5000, 'z');
    CSAVE(&f, 2, "K1001", 0, big.data(), static_cast<int>(big.size()));
    CCLOSE(&f);
    _exit(92);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  ASSERT_TRUE(exists(name + ".jnl"));
  const std::string cut = slurp(name);
  Outcome chk = run("check j.fle");
  EXPECT_EQ(chk.status, 0) << chk.out;
  EXPECT_NE(chk.out.find("a write cut short is pending in j.fle.jnl; the next open rolls it back"),
            std::string::npos)
      << chk.out;
  EXPECT_EQ(slurp(name), cut);
  EXPECT_TRUE(exists(name + ".jnl"));
  Outcome r = run("repair j.fle");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(exists(name + ".jnl"));
  EXPECT_TRUE(exists(name + ".bak.jnl"));
  EXPECT_EQ(slurp(name + ".bak"), cut);
  const std::string old_journal = slurp(name + ".bak.jnl");
  // The new file opens as it was written, the backup as its journal rolls
  // it back: both hold the records from before the write.
  EXPECT_EQ(run("dump j.fle").out, lines);
  EXPECT_EQ(run("check j.fle").status, 0);
  EXPECT_EQ(run("dump j.fle.bak").out, lines);
  EXPECT_FALSE(exists(name + ".bak.jnl"));
  // A backup's journal left from an earlier repair goes with that backup: a
  // second repair never plays it onto the new backup.
  spill(name + ".bak.jnl", old_journal);
  r = run("repair j.fle");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(exists(name + ".bak.jnl"));
  EXPECT_EQ(run("dump j.fle.bak").out, lines);
  EXPECT_EQ(run("check j.fle.bak").status, 0);
}

// A disk that fills up is named as the cause, and the file is left as it
// was. The full disk is a small file system of its own (a tmpfs mounted in a
// namespace of the test's own); where the host allows none, the test is
// skipped.
TEST_F(Zuldata, AFullDiskIsNamed) {
  const std::string lines = many_lines(200);
  ASSERT_EQ(run("load f.fle", lines).status, 0);
  const size_t kb = slurp(dir + "/f.fle").size() / 1024 + 8;
  mkdir((dir + "/small").c_str(), 0755);
  ASSERT_EQ(run("synth inst --groups 1 --properties 3 --units 10 --tenants 8 --accounts 30 --transactions 500").status,
            0);
  struct Case {
    const char* what;
    const char* cmd;  // run on the full disk, the file as small/f.fle
    const char* status;
    const char* told;
  } cases[] = {
      {"repair", "repair small/f.fle", "2\n", "the disk is full"},
      {"load", "load small/f.fle < .in", "2\n", "the disk is full"},
      {"synth", "synth small/s --groups 1 --properties 3 --units 10 --tenants 8 --transactions 500", "1\n",
       "the disk is full"},
      {"export to a workbook", "export inst --to xlsx --out small/o.xlsx", "1\n",
       "while creating the xlsx file: No space left on device"},
      {"export to tables", "export inst --to csv --out small/o", "1\n", ": No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spill(dir + "/.in", lines);
    const std::string cmd = "cd '" + dir + "' && unshare -rm sh -c 'mount -t tmpfs -o size=" + std::to_string(kb) +
                            "k tmpfs small || exit 99; cp f.fle small/ || exit 98; timeout 60 \"" ZULDATA_BIN
                            "\" " + c.cmd + " >.out 2>.err; echo $? >.status; cmp -s f.fle small/f.fle || exit 97' 2>/dev/null";
    const int raw = std::system(cmd.c_str());
    const int st = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (st == 99 || st == 1) GTEST_SKIP() << "no file system of our own can be mounted here";
    EXPECT_EQ(st, 0) << "the file changed";
    EXPECT_EQ(slurp(dir + "/.status"), c.status) << slurp(dir + "/.err");
    EXPECT_NE(slurp(dir + "/.err").find(c.told), std::string::npos) << slurp(dir + "/.err");
  }
}

// zuldata repair rebuilds a damaged file from the tree, the leaf chain and
// a scan of the leaves: afterwards the file checks valid, holds every
// record that could be read, and the old file is FILE.bak.
TEST_F(Zuldata, RepairRecoversWhatCanBeRead) {
  const std::string lines = many_lines(60);
  ASSERT_EQ(run("load f.fle", lines).status, 0);
  const std::string bytes = slurp(dir + "/f.fle");
  const std::vector<int> lv = chain_leaves(bytes);
  ASSERT_GE(lv.size(), 5u);
  const int lost_leaf = lv[2];
  const int lost_count = get16at(bytes, node_off(lost_leaf) + 2);
  struct Case {
    const char* what;
    void (*damage)(std::string&, const std::vector<int>&);
    int status;
    int missing;  // records not recovered
  } cases[] = {
      {"sound file", [](std::string&, const std::vector<int>&) {}, 0, 0},
      {"cut leaf chain", [](std::string& b, const std::vector<int>& l) { put16at(b, node_off(l[1]) + 8, -1); }, 0, 0},
      {"looping leaf chain", [](std::string& b, const std::vector<int>& l) { put16at(b, node_off(l[3]) + 8, l[0]); }, 0, 0},
      {"root gone", [](std::string& b, const std::vector<int>&) { put16at(b, 1, 30000); }, 0, 0},
      {"root and chain cut",
       [](std::string& b, const std::vector<int>& l) {
         put16at(b, 1, -5);
         put16at(b, node_off(l[0]) + 8, -1);
       },
       0, 0},
      {"wrong header letters", [](std::string& b, const std::vector<int>&) { b[0] = 'X'; b[12] = 'Y'; }, 0, 0},
      {"unreadable leaf",
       [](std::string& b, const std::vector<int>& l) { put16at(b, node_off(l[2]) + 2, 200); }, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = bytes;
    c.damage(bad, lv);
    spill(dir + "/r.fle", bad);
    std::remove((dir + "/r.fle.bak").c_str());
    Outcome r = run("repair r.fle");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_EQ(slurp(dir + "/r.fle.bak"), bad);
    EXPECT_FALSE(exists(dir + "/r.fle.repair"));
    Outcome chk = run("check r.fle");
    EXPECT_EQ(chk.status, 0) << chk.out;
    Outcome d = run("dump r.fle");
    EXPECT_EQ(d.status, 0) << d.err;
    if (c.missing == 0) {
      EXPECT_EQ(d.out, lines);
      EXPECT_EQ(r.out.find("not recovered"), std::string::npos) << r.out;
    } else {
      // The leaf's own records are lost and told; every other one is there.
      size_t got = 0;
      for (char ch : d.out) got += ch == '\n';
      EXPECT_EQ(got, static_cast<size_t>(60 - lost_count));
      EXPECT_NE(r.out.find("not recovered: node " + std::to_string(lost_leaf) + ": its entries cannot be read"),
                std::string::npos)
          << r.out;
      size_t pos = 0;
      for (size_t nl; (nl = d.out.find('\n', pos)) != std::string::npos; pos = nl + 1)
        EXPECT_NE(lines.find(d.out.substr(pos, nl + 1 - pos)), std::string::npos);
    }
    EXPECT_NE(r.out.find("records recovered"), std::string::npos) << r.out;
  }
  // A record whose last segment is gone is told by its key.
  ASSERT_EQ(run("load s.fle", "4\tLONG\t7\t" + std::string(700, 'q') + "\n4\tSHORT\t0\tok\n").status, 0);
  std::string s = slurp(dir + "/s.fle");
  // Segment bytes 0x00 0x01 0x82: clear bit 7 of the third.
  size_t at = s.find(std::string("\x04LONG\x00\x07\x00\x00\x00\x82", 11));
  ASSERT_NE(at, std::string::npos);
  s[at + 10] = 0x02;
  spill(dir + "/s.fle", s);
  Outcome r = run("repair s.fle");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("not recovered: type 4 key \"LONG\" number 7: last segment missing"), std::string::npos)
      << r.out;
  EXPECT_EQ(run("dump s.fle").out, "4\tSHORT\t0\tok\n");
  // Neither a missing file nor a file in shared use is touched.
  EXPECT_EQ(run("repair none.fle").status, 2);
  CFILE user{};
  ASSERT_EQ(MOPEN(&user, (dir + "/s.fle").c_str(), 'S'), COK);
  const std::string before = slurp(dir + "/s.fle");
  EXPECT_EQ(run("repair s.fle").status, 2);
  EXPECT_EQ(slurp(dir + "/s.fle"), before);
  MCLOSE(&user);
}

// A file whose header has fewer than half of its eight letters in place is
// no data file at all: said in one line (status 2), not as a list of faults.
TEST_F(Zuldata, CheckTellsAFileThatIsNoDataFile) {
  ASSERT_EQ(run("load f.fle", sample_lines()).status, 0);
  const std::string bytes = slurp(dir + "/f.fle");
  const int letteroff[8] = {0, 3, 6, 9, 12, 15, 20, 23};
  auto without = [&](int n) {  // the first n letters changed
    std::string b = bytes;
    for (int i = 0; i < n; ++i) b[static_cast<size_t>(letteroff[i])] = 'x';
    return b;
  };
  std::string text;
  for (int i = 0; i < 100; ++i) text += "These are the minutes of the owners' meeting.\n";
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    bool listed;  // the faults are listed on standard output
  };
  const Case cases[] = {
      {"a text file", text, 2, false},
      {"four letters changed: a damaged data file", without(4), 1, true},
      {"five letters changed: not a data file", without(5), 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    spill(dir + "/other.fle", c.bytes);
    Outcome r = run("check other.fle");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (c.listed) {
      EXPECT_NE(r.out.find("header: letter 'V' expected at offset 0"), std::string::npos) << r.out;
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "zuldata: other.fle: not a data file\n");
    }
  }
}

// The summary line of synth counts in the singular and the plural.
TEST_F(Zuldata, SynthSummaryLine) {
  struct Case {
    const char* options;
    std::string starts;
  };
  const Case cases[] = {
      {"--groups 1 --properties 1 --units 1 --tenants 1 --transactions 1 --accounts 21",
       "1 group, 1 property, 1 tenant, 1 transaction, seed 1, in "},
      {"--groups 2 --properties 1 --units 1 --tenants 0 --transactions 2 --accounts 21",
       "2 groups, 2 properties, 0 tenants, 2 transactions, seed 1, in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Outcome r = run(std::string("synth inst ") + c.options);
    ASSERT_EQ(r.status, 0) << r.err;
    const size_t last = r.out.rfind('\n', r.out.size() - 2);
    const std::string line = r.out.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_EQ(line.substr(0, c.starts.size()), c.starts) << r.out;
    std::filesystem::remove_all(dir + "/inst");
  }
}

// zuldata check reads a file while holding its file lock byte, as a
// shared user's operation does; a file whose lock stays taken (a user in
// the middle of a long operation) is told to be in use, not checked.
TEST_F(Zuldata, CheckOfAFileWhoseLockStaysTakenSaysItIsInUse) {
  ASSERT_EQ(run("load f.fle", many_lines(20)).status, 0);
  Pipe held;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(30);
    const int fd = open((dir + "/f.fle").c_str(), O_RDWR);
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 1;
    l.l_len = 1;
    if (fd < 0 || fcntl(fd, F_OFD_SETLK, &l) != 0) _exit(91);
    if (write(held.fd[1], "x", 1) != 1) _exit(92);
    pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(held.fd[0], &c, 1), 1);
  Outcome chk = run("check f.fle");
  EXPECT_EQ(chk.status, 2);
  EXPECT_EQ(chk.err, "zuldata: f.fle is in use: shared users keep its file lock held; try again later\n");
  EXPECT_EQ(chk.out, "");
  kill(pid, SIGKILL);
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  chk = run("check f.fle");
  EXPECT_EQ(chk.status, 0) << chk.out << chk.err;
}

TEST_F(Zuldata, ArgumentsAndHelp) {
  for (const char* cmd : {"dump", "load", "check", "repair", "build"}) {
    Outcome h = run(std::string(cmd) + " --help");
    EXPECT_EQ(h.status, 0) << cmd;
    EXPECT_NE(h.out.find(std::string("usage: zuldata ") + cmd), std::string::npos) << cmd;
    Outcome none = run(cmd);
    EXPECT_EQ(none.status, 2) << cmd;
    EXPECT_FALSE(none.err.empty()) << cmd;
  }
  Outcome help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("ZUL_SYNC  off:"), std::string::npos) << help.out;
  EXPECT_EQ(run("").status, 2);
  Outcome bad = run("frobnicate");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("unknown command"), std::string::npos);
  EXPECT_EQ(run("dump missing.fle").status, 2);
}

TEST_F(Zuldata, LongPathsAreOpenedFromTheirDirectory) {
  const std::string deep = "a-directory-name-long-enough-to-pass-fifty-characters";
  ASSERT_EQ(mkdir((dir + "/" + deep).c_str(), 0777), 0);
  ASSERT_EQ(run("load " + deep + "/f.fle", "1\tk\t0\tv\n").status, 0);
  EXPECT_TRUE(exists(dir + "/" + deep + "/f.fle"));
  EXPECT_EQ(run("dump " + deep + "/f.fle").out, "1\tk\t0\tv\n");
}

TEST_F(Zuldata, BuildWritesAnInstallation) {
  Outcome r = run("build inst '" ZUL_TOOLS_FIXTURES "/small.json'");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* f : {"inst/system.fle", "inst/chain.fle", "inst/data/proprtyA.fle", "inst/data/ledgerA.fle",
                        "inst/data/transA.fle", "inst/data/tenantA.fle", "inst/data/unitA.fle",
                        "inst/data/ownerA.fle", "inst/data/vendorA.fle", "inst/data/tchecksA.fle",
                        "inst/data/vchecksA.fle"}) {
    EXPECT_TRUE(exists(dir + "/" + f)) << f;
    Outcome c = run(std::string("check ") + f);
    EXPECT_EQ(c.status, 0) << f << c.out << c.err;
  }
  const std::string sys = run("dump inst/system.fle").out;
  // The terminal settings as the initialiser writes them, then the settings
  // and the group.
  EXPECT_EQ(sys.substr(0, sys.find("2\tclear")),
            "1\tMASTER\t0\t\n"
            "2\tbell\t0\t\\x07\\x00\n"
            "2\tbrite\t0\t\\x1b[1m\\x00\n"
            "2\tcel\t0\t\\x1b[K\\x00\n");
  EXPECT_NE(sys.find("2\ttertype\t3\t\n3\tBILLTYPE\t0\tSHORT\\x00\n3\tDRIVE\t0\tdata\\x00\n"
                     "4\tA\t0\tA\\x00R\\x00Residential\\x00\n"),
            std::string::npos)
      << sys;
  EXPECT_EQ(run("dump inst/chain.fle").out,
            "1\tCURPROP\t0\t100\\x00\n1\tDATE\t0\t063088\\x00\n1\tGROUP\t0\tA\\x00\n");
  const std::string ten = run("dump inst/data/tenantA.fle").out;
  EXPECT_NE(ten.find("2\t100       1A       \t1\t100       Smith   J\\x00\n"), std::string::npos) << ten;
  // Nothing of the temporary directory is left behind.
  EXPECT_EQ(run("build inst '" ZUL_TOOLS_FIXTURES "/small.json'").status, 0);
  Outcome ls = {0, "", ""};
  std::system(("ls -a '" + dir + "/inst' > '" + dir + "/.ls'").c_str());
  ls.out = slurp(dir + "/.ls");
  EXPECT_EQ(ls.out.find(".zuldata"), std::string::npos) << ls.out;
}

TEST_F(Zuldata, BadDescriptionWritesNothing) {
  const std::string desc = slurp(ZUL_TOOLS_FIXTURES "/small.json");
  std::string bad = desc;
  bad.replace(bad.find("\"base_rent\""), 11, "\"base_rnt\"");
  Outcome r = run("build inst", bad);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("/groups/0/tenants/0/base_rnt"), std::string::npos) << r.err;
  EXPECT_FALSE(exists(dir + "/inst"));
  // From standard input as well as from a file.
  EXPECT_EQ(run("build inst", desc).status, 0);
  EXPECT_TRUE(exists(dir + "/inst/data/tenantA.fle"));
}

}  // namespace
