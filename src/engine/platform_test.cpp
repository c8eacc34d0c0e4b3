// The host's byte locks as the engine's liveness test sees them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/testutil.h"

// A slot byte counts as free only when the lock query says so: a query that
// fails (here on a handle that is not open) answers "held", so no live
// user's semaphores or record locks are taken for a gone user's.
TEST(Platform, HeldElsewhereAnswersHeldWhenTheQueryFails) {
  zt::TempDir dir;
  std::string name = dir.file("p.fle");
  write_all(name, std::vector<uint8_t>(1024, 0));
  int a = plat::open_rw(name.c_str()), b = plat::open_rw(name.c_str());
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_FALSE(plat::held_elsewhere(a, 512));  // nobody holds it
  ASSERT_EQ(plat::lock_try(b, 512), 0);
  EXPECT_TRUE(plat::held_elsewhere(a, 512));   // the other open holds it
  EXPECT_FALSE(plat::held_elsewhere(b, 512));  // its own lock is not another's
  ASSERT_EQ(plat::unlock(b, 512), 0);
  EXPECT_FALSE(plat::held_elsewhere(a, 512));
  EXPECT_TRUE(plat::held_elsewhere(-1, 512));  // failed queries
  EXPECT_TRUE(plat::held_elsewhere(a, -5));
  ASSERT_EQ(plat::close(b), 0);
  EXPECT_TRUE(plat::held_elsewhere(b, 512));
  ASSERT_EQ(plat::close(a), 0);
}

// The folder synced is the one holding the name: a name without a folder
// is in the current one, and a folder that is not there fails.
TEST(Platform, SyncDirSyncsTheFolderOfTheName) {
  zt::TempDir dir;
  const std::string name = dir.file("p.fle");
  write_all(name, std::vector<uint8_t>(16, 0));
  EXPECT_EQ(plat::sync_dir(name.c_str()), 0);
  EXPECT_EQ(plat::sync_dir("p.fle"), 0);
  EXPECT_EQ(plat::sync_dir("/p.fle"), 0);
  EXPECT_EQ(plat::sync_dir(dir.file("gone/p.fle").c_str()), -1);
}

// A write that fails for want of room says why, until a later failure for
// another cause replaces it.
TEST(Platform, NoRoomTellsWhyTheLastWriteFailed) {
  zt::TempDir dir;
  const int full = plat::open_rw("/dev/full");
  ASSERT_GE(full, 0);
  char b[64] = {};
  EXPECT_EQ(plat::write_at(full, b, sizeof b, 0), -2);
  EXPECT_EQ(plat::no_room(), plat::ROOM_DISK);
  const std::string name = dir.file("ro");
  write_all(name, std::vector<uint8_t>(10));
  const int ro = plat::open_ro(name.c_str());
  ASSERT_GE(ro, 0);
  EXPECT_EQ(plat::write_at(ro, b, sizeof b, 0), -1);
  EXPECT_EQ(plat::no_room(), 0);
  plat::close(ro);
  plat::close(full);
}

// The VmFlags of the mapping that holds address a ("" when none does).
static std::string vm_flags(const void* a) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(a);
  bool in = false;
  for (std::string line; std::getline(maps, line);) {
    unsigned long lo = 0, hi = 0;
    char dash = 0;
    std::istringstream head(line);
    if (line.find(':') > line.find(' ') && head >> std::hex >> lo >> dash >> hi && dash == '-')
      in = lo <= at && at < hi;
    else if (in && line.rfind("VmFlags:", 0) == 0)
      return line;
  }
  return "";
}

// The node cache's arrays: aligned to a huge page, their first SMALLPAGES
// bytes in small pages (a short run touches only those), the rest advised
// for huge pages, and all of it usable.
TEST(Platform, BigAllocUsesSmallPagesFirstAndHugePagesBeyond) {
  const std::vector<char> here(1);
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled") || vm_flags(here.data()).empty())
    GTEST_SKIP() << "no huge pages or no mapping flags on this host";
  const size_t small = plat::SMALLPAGES;
  for (size_t bytes : {size_t{1}, small - 1, small, small + 1, 3 * small + 4096}) {
    auto* p = static_cast<char*>(plat::big_alloc(bytes));
    ASSERT_NE(p, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (size_t{2} << 20), 0u) << bytes;
    p[0] = 1;
    p[bytes - 1] = 2;
    EXPECT_EQ(vm_flags(p).find(" hg"), std::string::npos) << bytes << ": " << vm_flags(p);
    EXPECT_EQ(vm_flags(p + (bytes < small ? bytes : small) - 1).find(" hg"), std::string::npos) << bytes;
    if (bytes > small) {
      EXPECT_NE(vm_flags(p + small).find(" hg"), std::string::npos) << bytes << ": " << vm_flags(p + small);
      EXPECT_NE(vm_flags(p + bytes - 1).find(" hg"), std::string::npos) << bytes;
    }
    std::free(p);
  }
}

// Pieces read back to back from the file land each in its own buffer, as
// one read into one buffer would give them; past the file's end a piece is
// filled in part or not at all. More pieces than one call takes are read
// on.
TEST(Platform, ReadPiecesFillsEachBufferInTurn) {
  zt::TempDir dir;
  const std::string name = dir.file("p.fle");
  std::vector<uint8_t> file(100 * 16);
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7 + i / 251);
  write_all(name, file);
  const int fd = plat::open_ro(name.c_str());
  ASSERT_GE(fd, 0);
  struct {
    int count;
    long each;
    long long off;
  } cases[] = {{1, 16, 0}, {3, 16, 32}, {16, 16, 5}, {90, 16, 0}, {5, 16, 1560}, {4, 16, 1600}, {2, 700, 300}};
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.count) + " x " + std::to_string(c.each) + " at " + std::to_string(c.off);
    std::vector<std::vector<uint8_t>> pieces(static_cast<size_t>(c.count), std::vector<uint8_t>(static_cast<size_t>(c.each), 0xEE));
    std::vector<uint8_t*> bufs;
    for (auto& p : pieces) bufs.push_back(p.data());
    const long want = c.each * c.count;
    const long have = c.off >= static_cast<long long>(file.size()) ? 0 : std::min<long>(want, static_cast<long>(file.size() - c.off));
    EXPECT_EQ(plat::read_pieces(fd, bufs.data(), c.count, c.each, c.off), have) << what;
    for (long i = 0; i < want; ++i) {
      const uint8_t got = pieces[static_cast<size_t>(i / c.each)][static_cast<size_t>(i % c.each)];
      ASSERT_EQ(got, i < have ? file[static_cast<size_t>(c.off + i)] : 0xEE) << what << ", byte " << i;
    }
  }
  uint8_t one[4], two[4];
  uint8_t* bufs[2] = {one, two};
  for (int count : {1, 2}) {
    EXPECT_EQ(plat::read_pieces(fd, bufs, count, 4, -1), -1) << count;
    EXPECT_EQ(plat::read_pieces(-1, bufs, count, 4, 0), -1) << count;
  }
  plat::close(fd);
}

namespace {

// A clock for big_grow: touch k (two calls: before and after) takes
// TOUCHNS[k] ns, or 1 us past the list.
std::vector<long long> TOUCHNS;
long long CLOCKCALLS = 0;
long long touch_clock() {
  const long long k = CLOCKCALLS / 2, at = CLOCKCALLS++ % 2;
  const long long took = k < static_cast<long long>(TOUCHNS.size()) ? TOUCHNS[static_cast<size_t>(k)] : 1000;
  return k * 100000000 + at * took;
}

}  // namespace

// As a run's blocks reach into a big array, each huge page they enter is
// touched once and timed; the first touch slower than small pages would be
// turns the rest of the array to small pages. Nothing below SMALLPAGES is
// timed.
TEST(Platform, BigReachTurnsToSmallPagesWhenAHugePageWasSlow) {
  const std::vector<char> here(1);
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled") || vm_flags(here.data()).empty())
    GTEST_SKIP() << "no huge pages or no mapping flags on this host";
  struct Restore {
    ~Restore() { plat::BIGCLOCK = saved; }
    long long (*saved)() = plat::BIGCLOCK;
  } restore;
  plat::BIGCLOCK = touch_clock;
  const size_t small = plat::SMALLPAGES, huge = size_t{2} << 20, bytes = small + 4 * huge;
  struct {
    std::vector<long long> took;  // ns of the touches
    int touches;                  // huge pages touched when the array is used to its end
    int huge_after;               // huge pages advised for huge pages after that
  } cases[] = {{{}, 4, 4}, {{5000000}, 1, 1}, {{70000, 70000, 4000000}, 3, 3}, {{70000, 999999}, 4, 4}};
  for (const auto& c : cases) {
    TOUCHNS = c.took;
    CLOCKCALLS = 0;
    auto* p = static_cast<char*>(plat::big_alloc(bytes));
    ASSERT_NE(p, nullptr);
    plat::BigUse u = plat::big_use(p, bytes);
    for (size_t end = 1024; end <= small; end += 1024) plat::big_reach(u, end);
    EXPECT_EQ(CLOCKCALLS, 0) << "small pages are not timed";
    for (size_t end = small + 1; end <= bytes; end += 1000) plat::big_reach(u, end);
    plat::big_reach(u, bytes);
    EXPECT_EQ(CLOCKCALLS, 2 * c.touches) << c.took.size();
    for (int h = 0; h < 4; ++h) {
      const std::string flags = vm_flags(p + small + static_cast<size_t>(h) * huge + 4096);
      EXPECT_EQ(flags.find(" hg") != std::string::npos, h < c.huge_after) << c.took.size() << ", huge page " << h << ": " << flags;
      EXPECT_EQ(flags.find(" nh") != std::string::npos, h >= c.huge_after) << c.took.size() << ", huge page " << h << ": " << flags;
    }
    std::free(p);
  }
}
