// Power cuts in the middle of `zuldata load` and `zuldata repair`, on a disk
// modelled under the engine's platform layer (support/powercut.h): for a cut
// after every operation, with none, all or random ones of the unsynced
// writes on the disk, the file is the old one or the whole new one, and the
// new one once the command has returned.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/format.h"
#include "support/powercut.h"
#include "support/tempdir.h"
#include "tools/zuldata/commands.h"
#include "tools/zuldata/recline.h"

namespace {

const char* const SIMFILE = "sim/t.fle";

std::string data(int n, int seed) {
  std::string s = "#" + std::to_string(seed) + " ";
  while (static_cast<int>(s.size()) < n) s += static_cast<char>('a' + (s.size() * 7 + seed) % 26);
  s.resize(static_cast<size_t>(n));
  return s;
}

// 38 records of type 1 (K100 ... K139 but two, 100 to 600 bytes) and 5 of
// type 3, added in descending order and two deleted, so their nodes lie
// otherwise than a repair (or a load) that adds them in order lays them.
zt::FileSet start() {
  return zt::RUNON({}, [] {
    CFILE f{};
    ASSERT_EQ(CCREATE(&f, SIMFILE), COK);
    for (int i = 39; i >= 0; --i) {
      const std::string d = data(100 + (i * 53) % 500, i);
      ASSERT_EQ(CSAVE(&f, 1, ("K" + std::to_string(100 + i)).c_str(), 0, d.data(), static_cast<int>(d.size())), COK);
    }
    for (int i = 0; i < 5; ++i) {
      const std::string d = data(40, 60 + i);
      ASSERT_EQ(CSAVE(&f, 3, "NUMBERED", i, d.data(), 40), COK);
    }
    ASSERT_EQ(CDELETE(&f, 1, "K105", 0), COK);
    ASSERT_EQ(CDELETE(&f, 1, "K131", 0), COK);
    ASSERT_EQ(CCLOSE(&f), COK);
  });
}

// The records of a file of a FileSet, opened as the next session would.
zt::RecordSet records_of(const zt::FileSet& files, const std::string& name) {
  zt::TempDir dir("records");
  zt::PUTFILES(dir.path(), files);
  return zt::RECORDS(dir.file(name.substr(name.rfind('/') + 1)));
}

bool there(const std::string& path) { return std::ifstream(path).good(); }

std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int run_load(const std::string& lines) {
  std::istringstream in(lines);
  std::streambuf* old = std::cin.rdbuf(in.rdbuf());
  std::string arg = SIMFILE;
  char* argv[] = {arg.data()};
  const int rc = cmd_load(1, argv);
  std::cin.rdbuf(old);
  std::cin.clear();
  return rc;
}

int run_repair() {
  std::string arg = SIMFILE;
  char* argv[] = {arg.data()};
  return cmd_repair(1, argv);
}

bool vouched(const std::vector<std::string>& done) {
  for (const std::string& d : done)
    if (d == "all") return true;
  return false;
}

// Dump lines that change ten records (they grow), add twenty long ones (the
// file grows by splits) and number two more.
std::string load_lines() {
  std::string s;
  for (int i = 0; i < 10; ++i) s += format_record({1, "K" + std::to_string(100 + i * 3), 0, data(700, 200 + i)});
  for (int i = 0; i < 20; ++i) s += format_record({1, "N" + std::to_string(500 + i), 0, data(500 + i * 40, 300 + i)});
  for (int i = 0; i < 2; ++i) s += format_record({3, "NUMBERED", 10 + i, data(30, 400 + i)});
  return s;
}

struct LoadCase {
  const char* what;
  bool existing;  // the file is there before the load
};

TEST(PowerCut, LoadLeavesTheOldFileOrTheWholeNewOne) {
  for (const LoadCase& c : {LoadCase{"into an existing file", true}, LoadCase{"into a new file", false}}) {
    SCOPED_TRACE(c.what);
    const zt::FileSet files = c.existing ? start() : zt::FileSet{};
    const zt::RecordSet before = c.existing ? records_of(files, SIMFILE) : zt::RecordSet{};
    zt::RecordSet after;
    {
      const zt::FileSet end = zt::RUNON(files, [] { ASSERT_EQ(run_load(load_lines()), 0); });
      after = records_of(end, SIMFILE);
    }
    ASSERT_EQ(after.size(), before.size() + (c.existing ? 22u : 32u));

    zt::PowerCutCase pc;
    pc.files = files;
    pc.run = [](const auto& done) {
      ASSERT_EQ(run_load(load_lines()), 0);
      done("all");
    };
    pc.check = [&](const std::string& dir, const std::vector<std::string>& done) {
      const std::string name = dir + "/t.fle";
      if (!there(name)) {
        EXPECT_FALSE(c.existing) << "the file is gone";
        EXPECT_FALSE(vouched(done)) << "loaded, but the file is missing";
        return;
      }
      zt::EXPECT_OLD_OR_NEW(name, before, after, vouched(done));
      const zt::RecordSet got = zt::RECORDS(name);
      EXPECT_TRUE(got == before || got == after) << "a load is all or nothing";
    };
    EXPECT_GT(zt::POWERCUT(pc), 10u);
  }
}

// A file with a node overwritten by garbage, which the repair salvages
// around.
zt::FileSet damaged() {
  zt::FileSet files = start();
  std::vector<uint8_t>& b = files[SIMFILE];
  const size_t at = static_cast<size_t>(fmt::NODESIZE) * 3 + 40;
  EXPECT_GT(b.size(), at + 300);
  for (size_t i = at; i < at + 300 && i < b.size(); ++i) b[i] = static_cast<uint8_t>(0xE5 ^ i);
  return files;
}

// The file in the middle of a commit a power cut interrupted: its journal
// on the disk, every other of the changed nodes written over the file.
zt::FileSet interrupted() {
  const zt::FileSet base = start();
  zt::SimDisk disk(base);
  const int durable = DURABLE;
  DURABLE = 1;
  disk.install();
  CFILE f{};
  EXPECT_EQ(COPEN(&f, SIMFILE), COK);
  EXPECT_EQ(CBATCH(&f), COK);
  for (int i = 0; i < 15; ++i) {
    const std::string d = data(800, 500 + i);
    EXPECT_EQ(CSAVE(&f, 1, ("K" + std::to_string(100 + i * 2)).c_str(), 0, d.data(), 800), COK);
  }
  EXPECT_EQ(CCOMMIT(&f), COK);
  EXPECT_EQ(CCLOSE(&f), COK);
  disk.uninstall();
  DURABLE = durable;
  size_t k = 0;
  bool journal = false;
  for (; k < disk.ops(); ++k) {
    journal = journal || disk.op(k) == "create sim/t.fle.jnl";
    if (journal && disk.op(k) == "sync t.fle") break;
  }
  EXPECT_LT(k, disk.ops()) << "no commit found";
  zt::FileSet files = disk.after_cut(k, [](size_t i) { return i % 2 == 0; });
  EXPECT_EQ(files.count("sim/t.fle.jnl"), 1u);
  return files;
}

TEST(PowerCut, RepairLeavesTheOldFileOrTheWholeRepairedOne) {
  // The damaged file: kept as it is until the repaired one takes its place.
  {
    SCOPED_TRACE("a damaged node");
    const zt::FileSet files = damaged();
    {
      zt::TempDir dir("damaged");
      zt::PUTFILES(dir.path(), files);
      std::vector<CheckFault> faults;
      ASSERT_NE(CHKFILE(dir.file("t.fle").c_str(), faults) + static_cast<int>(faults.size()), 0);
    }
    zt::RecordSet after;
    {
      const zt::FileSet end = zt::RUNON(files, [] { ASSERT_NE(run_repair(), 2); });
      after = records_of(end, SIMFILE);
    }
    ASSERT_GT(after.size(), 20u);
    const std::vector<uint8_t>& old = files.at(SIMFILE);

    zt::PowerCutCase pc;
    pc.files = files;
    pc.run = [](const auto& done) {
      ASSERT_NE(run_repair(), 2);
      done("all");
    };
    pc.check = [&](const std::string& dir, const std::vector<std::string>& done) {
      const std::string name = dir + "/t.fle";
      ASSERT_TRUE(there(name)) << "the file is gone";
      if (bytes(name) == std::string(old.begin(), old.end())) {
        EXPECT_FALSE(vouched(done)) << "repaired, but the old file is still in place";
        return;
      }
      zt::EXPECT_OLD_OR_NEW(name, after, after, true);
      if (vouched(done)) {
        EXPECT_EQ(bytes(dir + "/t.fle.bak"), std::string(old.begin(), old.end()));
      }
    };
    EXPECT_GT(zt::POWERCUT(pc), 10u);
  }
  // A file left half-written with its journal: the repair starts from the
  // file as it was before that write, and no cut lets the old journal be
  // played onto the repaired file.
  {
    SCOPED_TRACE("a write interrupted, its journal beside the file");
    const zt::FileSet files = interrupted();
    const zt::RecordSet before = records_of(start(), SIMFILE);
    ASSERT_EQ(records_of(files, SIMFILE), before);
    zt::PowerCutCase pc;
    pc.files = files;
    pc.run = [](const auto& done) {
      ASSERT_EQ(run_repair(), 0);
      done("all");
    };
    pc.check = [&](const std::string& dir, const std::vector<std::string>&) {
      zt::EXPECT_OLD_OR_NEW(dir + "/t.fle", before, before, true);
    };
    EXPECT_GT(zt::POWERCUT(pc), 10u);
  }
}

}  // namespace
