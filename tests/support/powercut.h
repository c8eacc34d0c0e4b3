// Power cuts, modelled under the engine's platform layer (plat::FILES).
//
// SimDisk keeps files and folders in memory and records every operation
// that changes them: writes, truncations, syncs of a file, creations,
// removals, renames, links and syncs of a folder. A disk that loses power
// holds every write synced before the cut and any subset of the writes made
// since the file's last sync; likewise a folder holds the changes synced
// with it and any subset of the later ones. after_cut builds the files such
// a disk holds for a cut after the first k operations, given which of the
// unsynced operations reached it.
//
// POWERCUT drives an operation over a SimDisk and then, for a cut after
// each of its operations in turn and several subsets of the unsynced ones
// (none, all, random), puts the files the disk holds into a directory and
// hands it to a check that opens them as the next session would.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform.h"

namespace zt {

using FileSet = std::map<std::string, std::vector<uint8_t>>;  // name -> bytes

class SimDisk final : public plat::Files {
 public:
  explicit SimDisk(const FileSet& files);  // files on the disk, all synced
  ~SimDisk() override;
  SimDisk(const SimDisk&) = delete;
  SimDisk& operator=(const SimDisk&) = delete;

  void install();    // the engine's file calls come here from now on
  void uninstall();  // ... and go to the host again

  size_t ops() const { return log_.size(); }  // changing operations so far
  std::string op(size_t i) const;             // what operation i did, for messages
  // The files (by name) after a cut that followed the first k operations;
  // reached(i) tells whether unsynced operation i had reached the disk.
  FileSet after_cut(size_t k, const std::function<bool(size_t)>& reached) const;
  FileSet now() const;  // the files as the running system sees them

  int open(const char* name, bool write) override;
  int create(const char* name, bool exclusive) override;
  int truncate(int fd, long long size) override;
  int close(int fd) override;
  int remove(const char* name) override;
  long read_at(int fd, void* buf, long n, long long off) override;
  long write_at(int fd, const void* buf, long n, long long off) override;
  long long size(int fd) override;
  bool same_file(int fd, const char* name) override;
  int commit(int fd) override;
  int rename(const char* from, const char* to) override;
  int link(const char* from, const char* to) override;
  int sync_dir(const char* name) override;

 private:
  enum class Kind { Write, Truncate, Sync, Create, Remove, Rename, Link, SyncDir };
  struct Op {
    Kind kind;
    int ino = -1;          // data operations and Create
    long long off = 0;     // Write: offset; Truncate: the new size
    std::vector<uint8_t> bytes;
    std::string name, to;  // folder operations; SyncDir: the folder
  };
  struct Open {
    int ino;
    bool write;
  };
  int record(Op op);
  static std::string folder(const std::string& name);
  int ino_of(const std::string& name) const;

  std::vector<std::vector<uint8_t>> start_;  // inode -> bytes at the start
  std::map<std::string, int> start_names_;
  std::vector<std::vector<uint8_t>> inodes_;  // as the system sees them
  std::map<std::string, int> names_;
  std::map<int, Open> fds_;
  int next_fd_ = 20000;
  std::vector<Op> log_;
  bool installed_ = false;
};

// One operation to cut short. run() performs it on the SimDisk's files
// (named as in `files`) and calls done(label) each time it reports
// something done; check() gets a directory holding the files a cut left and
// the labels reported done before the cut, opens the files there as the
// next session would and checks them (gtest assertions). Syncs are on
// during run() and off during check().
struct PowerCutCase {
  FileSet files;
  std::function<void(const std::function<void(const std::string&)>& done)> run;
  std::function<void(const std::string& dir, const std::vector<std::string>& done)> check;
  int randoms = 3;       // random subsets per cut point besides none and all
  unsigned seed = 1;
};
// Runs the case; returns the number of cut points (the operations of run).
size_t POWERCUT(const PowerCutCase& c);

// The files `write` leaves when it runs to its end over a SimDisk that
// holds `files`: how a test makes the files an operation starts from.
FileSet RUNON(const FileSet& files, const std::function<void()>& write);
// Puts the files into the directory dir, each by the last part of its name.
void PUTFILES(const std::string& dir, const FileSet& files);

// Every record of an indexed file, by (type, key, number), with its data:
// the file opened as the next session would (COPEN), walked type by type,
// closed. Fails the test when the file cannot be opened.
using RecordSet = std::map<std::tuple<int, std::string, int32_t>, std::string>;
RecordSet RECORDS(const std::string& path);
// `path` is a valid indexed file (CHKFILE finds nothing) and each of its
// records is as in `before` or as in `after` (a record missing from one of
// them may be missing here); with `whole`, they are all as in `after`.
void EXPECT_OLD_OR_NEW(const std::string& path, const RecordSet& before, const RecordSet& after,
                       bool whole);

}  // namespace zt
