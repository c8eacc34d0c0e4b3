/*
 * Keeps a disk in memory that logs each change made to it, then rebuilds from that log the files a
 * power cut could leave behind. While a SimDisk is installed in plat::FILES, file calls made
 * through that pointer act on its inodes and names, and successful changes and syncs are appended
 * to the log. POWERCUT runs a writer once this way, then replays the log for each possible cut
 * point and hands the resulting files, written to a real folder, to the caller's check. The
 * remaining helpers read a data file's records back and judge them against the sets from before
 * and after the write.
 */
#include "support/powercut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <tuple>

#include "engine/cfile.h"
#include "engine/check.h"
#include "support/tempdir.h"

namespace zt {

// An inode number is an index into the inode list. The starting files and names are kept apart
// from the working copies, because after_cut replays the log from them.
SimDisk::SimDisk(const FileSet& files) {
  for (const auto& [name, bytes] : files) {
    start_names_[name] = static_cast<int>(start_.size());
    start_.push_back(bytes);
  }
  inodes_ = start_;
  names_ = start_names_;
}

// The global pointer must not outlive the object it points to.
SimDisk::~SimDisk() { uninstall(); }

void SimDisk::install() {
  plat::FILES = this;
  installed_ = true;
}

// Clears the pointer only if it still refers to this disk, so another disk installed since then
// stays in place.
void SimDisk::uninstall() {
  if (installed_ && plat::FILES == this) plat::FILES = nullptr;
  installed_ = false;
}

std::string SimDisk::folder(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? "." : name.substr(0, slash);
}

int SimDisk::ino_of(const std::string& name) const {
  auto it = names_.find(name);
  return it == names_.end() ? -1 : it->second;
}

// Always returns 0, so a changing call can return it directly as its success. An operation's
// position in the log is the index that op() and after_cut() use.
int SimDisk::record(Op op) {
  log_.push_back(std::move(op));
  return 0;
}

std::string SimDisk::op(size_t i) const {
  if (i >= log_.size()) return "(none)";
  const Op& o = log_[i];
  // Looks the inode up in the names as they stand now, not as they were when the operation ran. A
  // file whose names are all gone is shown by its number.
  auto file = [&](int ino) {
    for (const auto& [name, n] : names_)
      if (n == ino) return name.substr(name.rfind('/') + 1);
    return "inode " + std::to_string(ino);
  };
  switch (o.kind) {
    case Kind::Write:
      return "write " + file(o.ino) + " @" + std::to_string(o.off) + " +" + std::to_string(o.bytes.size());
    case Kind::Truncate: return "truncate " + file(o.ino) + " to " + std::to_string(o.off);
    case Kind::Sync: return "sync " + file(o.ino);
    case Kind::Create: return "create " + o.name;
    case Kind::Remove: return "remove " + o.name;
    case Kind::Rename: return "rename " + o.name + " -> " + o.to;
    case Kind::Link: return "link " + o.name + " -> " + o.to;
    case Kind::SyncDir: return "sync folder " + o.name;
  }
  return "?";
}

// The descriptor holds the inode, not the name, so it keeps working after the file is renamed or
// removed.
int SimDisk::open(const char* name, bool write) {
  int ino = ino_of(name);
  if (ino < 0) return -1;
  fds_[next_fd_] = Open{ino, write};
  return next_fd_++;
}

int SimDisk::create(const char* name, bool exclusive) {
  int ino = ino_of(name);
  if (ino >= 0) {
    if (exclusive) return -1;
    // An existing file keeps its inode, so other descriptors and links see it emptied too. This is
    // logged as a data change, which a file sync settles, while the new file below is a name
    // change, which needs a folder sync.
    inodes_[static_cast<size_t>(ino)].clear();
    record(Op{Kind::Truncate, ino, 0, {}, "", ""});
  } else {
    ino = static_cast<int>(inodes_.size());
    inodes_.emplace_back();
    names_[name] = ino;
    record(Op{Kind::Create, ino, 0, {}, name, ""});
  }
  fds_[next_fd_] = Open{ino, true};
  return next_fd_++;
}

int SimDisk::truncate(int fd, long long size) {
  auto it = fds_.find(fd);
  if (it == fds_.end() || !it->second.write || size < 0) return -1;
  inodes_[static_cast<size_t>(it->second.ino)].resize(static_cast<size_t>(size), 0);
  return record(Op{Kind::Truncate, it->second.ino, size, {}, "", ""});
}

int SimDisk::close(int fd) { return fds_.erase(fd) == 1 ? 0 : -1; }

int SimDisk::remove(const char* name) {
  // Only the name goes. The inode's bytes stay in the list, so open descriptors can still use them
  // and the other inode numbers don't shift.
  if (names_.erase(name) == 0) return -1;
  return record(Op{Kind::Remove, -1, 0, {}, name, ""});
}

long SimDisk::read_at(int fd, void* buf, long n, long long off) {
  auto it = fds_.find(fd);
  if (it == fds_.end() || n < 0) return -1;
  const auto& b = inodes_[static_cast<size_t>(it->second.ino)];
  if (off >= static_cast<long long>(b.size())) return 0;
  // A read across the end is cut short: 5 bytes asked at offset 8 of a 10-byte file give 2.
  const long got = static_cast<long>(std::min<long long>(n, static_cast<long long>(b.size()) - off));
  std::memcpy(buf, b.data() + off, static_cast<size_t>(got));
  return got;
}

long SimDisk::write_at(int fd, const void* buf, long n, long long off) {
  auto it = fds_.find(fd);
  if (it == fds_.end() || !it->second.write || n < 0) return -1;
  auto& b = inodes_[static_cast<size_t>(it->second.ino)];
  // Writing past the end fills the gap with zeros: 2 bytes at offset 6 of a 4-byte file make it 8
  // long, with bytes 4 and 5 zero.
  if (b.size() < static_cast<size_t>(off + n)) b.resize(static_cast<size_t>(off + n), 0);
  const auto* p = static_cast<const uint8_t*>(buf);
  std::memcpy(b.data() + off, p, static_cast<size_t>(n));
  // The log takes its own copy of the bytes, as the caller may reuse the buffer before the replay.
  record(Op{Kind::Write, it->second.ino, off, std::vector<uint8_t>(p, p + n), "", ""});
  return n;
}

long long SimDisk::size(int fd) {
  auto it = fds_.find(fd);
  if (it == fds_.end()) return -1;
  return static_cast<long long>(inodes_[static_cast<size_t>(it->second.ino)].size());
}

bool SimDisk::same_file(int fd, const char* name) {
  auto it = fds_.find(fd);
  return it != fds_.end() && ino_of(name) == it->second.ino;
}

// Changes nothing in the working files; the sync only matters to after_cut, where it makes the
// inode's earlier changes certain.
int SimDisk::commit(int fd) {
  auto it = fds_.find(fd);
  if (it == fds_.end()) return -1;
  return record(Op{Kind::Sync, it->second.ino, 0, {}, "", ""});
}

int SimDisk::rename(const char* from, const char* to) {
  int ino = ino_of(from);
  if (ino < 0) return -1;
  names_.erase(from);
  // A file already called by the new name loses that name to this inode, but its bytes stay in the
  // list.
  names_[to] = ino;
  return record(Op{Kind::Rename, ino, 0, {}, from, to});
}

int SimDisk::link(const char* from, const char* to) {
  int ino = ino_of(from);
  if (ino < 0 || ino_of(to) >= 0) return -1;
  names_[to] = ino;
  return record(Op{Kind::Link, ino, 0, {}, from, to});
}

int SimDisk::sync_dir(const char* name) { return record(Op{Kind::SyncDir, -1, 0, {}, folder(name), ""}); }

// The files as the running program sees them, whether synced or not.
FileSet SimDisk::now() const {
  FileSet out;
  for (const auto& [name, ino] : names_) out[name] = inodes_[static_cast<size_t>(ino)];
  return out;
}

// Rebuilds the disk after the first k logged operations. Synced changes are always applied; for
// each unsynced one, reached() decides by its log index. If a file is created and written but
// neither it nor its folder is synced, the result may lack the file, hold it empty or hold it with
// its data.
FileSet SimDisk::after_cut(size_t k, const std::function<bool(size_t)>& reached) const {
  // What the disk holds for sure (synced) and what may still be lost.
  std::vector<std::vector<uint8_t>> data = start_;
  std::vector<std::vector<size_t>> pending(data.size());
  std::map<std::string, int> names = start_names_;
  std::vector<size_t> dirpending;
  auto apply = [&](std::vector<uint8_t>& b, const Op& o) {
    if (o.kind == Kind::Truncate) {
      b.resize(static_cast<size_t>(o.off), 0);
    } else if (o.kind == Kind::Write) {
      if (b.size() < o.off + o.bytes.size()) b.resize(static_cast<size_t>(o.off) + o.bytes.size(), 0);
      std::copy(o.bytes.begin(), o.bytes.end(), b.begin() + o.off);
    }
  };
  auto rename_in = [&](std::map<std::string, int>& n, const Op& o) {
    switch (o.kind) {
      case Kind::Create: n[o.name] = o.ino; break;
      case Kind::Remove: n.erase(o.name); break;
      case Kind::Rename:
        // Applied only as the rename of the file the system renamed.
        if (n.count(o.name) && n[o.name] == o.ino) {
          n.erase(o.name);
          n[o.to] = o.ino;
        }
        break;
      case Kind::Link:
        if (n.count(o.name) && n[o.name] == o.ino) n[o.to] = o.ino;
        break;
      default: break;
    }
  };
  for (size_t i = 0; i < k && i < log_.size(); ++i) {
    const Op& o = log_[i];
    // A file created during the log has a number beyond the starting ones, so it gets an empty
    // inode here.
    if (o.ino >= static_cast<int>(data.size())) {
      data.resize(static_cast<size_t>(o.ino) + 1);
      pending.resize(data.size());
    }
    switch (o.kind) {
      case Kind::Write:
      case Kind::Truncate: pending[static_cast<size_t>(o.ino)].push_back(i); break;
      case Kind::Sync:
        // Applied in log order, so that where writes overlap the later one wins.
        for (size_t j : pending[static_cast<size_t>(o.ino)]) apply(data[static_cast<size_t>(o.ino)], log_[j]);
        pending[static_cast<size_t>(o.ino)].clear();
        break;
      case Kind::SyncDir: {
        std::vector<size_t> keep;
        for (size_t j : dirpending) {
          const Op& d = log_[j];
          // Renames and links belong to the folder of their new name. Changes in other folders
          // stay pending, in their original order.
          if (folder(d.kind == Kind::Remove || d.kind == Kind::Create ? d.name : d.to) == o.name)
            rename_in(names, d);
          else
            keep.push_back(j);
        }
        dirpending = keep;
        break;
      }
      default: dirpending.push_back(i); break;
    }
  }
  // A later write may be applied without an earlier one, which leaves zeros or old bytes where the
  // lost one belonged.
  for (size_t ino = 0; ino < data.size(); ++ino)
    for (size_t j : pending[ino])
      if (reached(j)) apply(data[ino], log_[j]);
  for (size_t j : dirpending)
    if (reached(j)) rename_in(names, log_[j]);
  FileSet out;
  for (const auto& [name, ino] : names) out[name] = data[static_cast<size_t>(ino)];
  return out;
}

// Tries (n + 1) * (2 + randoms) outcomes for n operations: with n = 10 and randoms = 3, that is
// 55. The fixed seed repeats the same random choices for the same log. DURABLE is 1 while the
// writer runs, 0 during the checks, and gets its former value back on both returns.
size_t POWERCUT(const PowerCutCase& c) {
  const int durable = DURABLE;
  SimDisk disk(c.files);
  std::vector<std::pair<size_t, std::string>> marks;  // operations done when each was reported
  DURABLE = 1;
  disk.install();
  c.run([&](const std::string& label) { marks.emplace_back(disk.ops(), label); });
  disk.uninstall();
  DURABLE = 0;
  const size_t n = disk.ops();
  std::mt19937 rng(c.seed);
  for (size_t k = 0; k <= n; ++k) {
    std::vector<std::string> done;
    // A label reported after 5 operations counts as done for cuts at 5 or later, not at 4, so the
    // check knows which work had been reported complete.
    for (const auto& [at, label] : marks)
      if (at <= k) done.push_back(label);
    for (int s = 0; s < 2 + c.randoms; ++s) {
      std::vector<char> pick(n);
      for (auto& p : pick) p = s == 0 ? 0 : s == 1 ? 1 : static_cast<char>(rng() & 1);
      SCOPED_TRACE("cut after operation " + std::to_string(k) + " of " + std::to_string(n) + " (" +
                   (k > 0 ? disk.op(k - 1) : std::string("none")) + "), unsynced ones reached: " +
                   (s == 0 ? "none" : s == 1 ? "all" : "random " + std::to_string(s - 1)));
      const FileSet files = disk.after_cut(k, [&](size_t i) { return pick[i] != 0; });
      TempDir dir("powercut");
      PUTFILES(dir.path(), files);
      c.check(dir.path(), done);
      if (::testing::Test::HasFailure()) {
        DURABLE = durable;
        return n;  // the first cut that fails tells enough
      }
    }
  }
  DURABLE = durable;
  return n;
}

FileSet RUNON(const FileSet& files, const std::function<void()>& write) {
  SimDisk disk(files);
  disk.install();
  write();
  disk.uninstall();
  return disk.now();
}

// Folders in the names are dropped, so base names must differ within one set.
void PUTFILES(const std::string& dir, const FileSet& files) {
  for (const auto& [name, bytes] : files) {
    const std::string base = name.substr(name.rfind('/') + 1);
    std::ofstream(dir + "/" + base, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

RecordSet RECORDS(const std::string& path) {
  RecordSet out;
  CFILE f{};
  // EXPECT rather than ASSERT, because a function that returns a value can't use ASSERT; the
  // status test below does the stopping.
  EXPECT_EQ(COPEN(&f, path.c_str()), COK) << path;
  if (f.status != 'O') return out;
  static char buf[CMAXDATA + 1];
  for (int t = 1; t <= CMAXTYPE; ++t) {
    // The buffer is reused for each record, so the data is copied out by its length before the
    // next read, zero bytes included.
    for (int16_t r = CFIRST(&f, t, buf, sizeof buf); r == COK; r = CNEXT(&f, t, buf, sizeof buf))
      out[{t, std::string(f.keyp), f.number}] = std::string(buf, static_cast<size_t>(f.datalen));
  }
  EXPECT_EQ(CCLOSE(&f), COK) << path;
  return out;
}

// Each record is judged alone, and absence counts as a state. With A=1 before and A=2, B=3 after,
// finding A=1, B=3 passes, but A=5 fails. With whole set, the file must match the after set
// exactly; if it doesn't, the record checks still run to name any that fit neither set.
void EXPECT_OLD_OR_NEW(const std::string& path, const RecordSet& before, const RecordSet& after,
                       bool whole) {
  const RecordSet got = RECORDS(path);
  std::vector<CheckFault> faults;
  EXPECT_EQ(CHKFILE(path.c_str(), faults), 0) << path;
  for (const CheckFault& f : faults) ADD_FAILURE() << path << " node " << f.node << ": " << f.message;
  if (whole) {
    EXPECT_TRUE(got == after) << path << ": not every record as written";
    if (got == after) return;
  }
  std::set<RecordSet::key_type> keys;
  // Keys found in the file are included, so a record that belongs to neither set is caught as
  // well.
  for (const auto* s : {&before, &after, &got})
    for (const auto& [k, v] : *s) keys.insert(k);
  for (const auto& k : keys) {
    auto g = got.find(k), b = before.find(k), a = after.find(k);
    const bool old = g == got.end() ? b == before.end() : b != before.end() && b->second == g->second;
    const bool neu = g == got.end() ? a == after.end() : a != after.end() && a->second == g->second;
    EXPECT_TRUE(old || neu) << path << ": record type " << std::get<0>(k) << " key " << std::get<1>(k)
                            << " number " << std::get<2>(k) << " is neither old nor new";
  }
}

}  // namespace zt
