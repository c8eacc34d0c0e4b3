// Host file and memory services for the engine: the only unit that makes
// system calls. The tools reach the file system through it too.
// Handles are host file descriptors. Byte locks are one-byte regions held by
// the open file description, so two opens of one file conflict even inside
// one process (as two users do), and closing a duplicate keeps the locks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

int open_rw(const char* name);                 // open for reading and writing; -1 on failure
int open_ro(const char* name);                 // open for reading only; -1 on failure
int create_new(const char* name);              // create, failing if it exists; -1 on failure
int create_trunc(const char* name);            // create or empty for reading and writing; -1 on
                                               // failure, -2 when the directory or file may not be written
int truncate(int fd, long long size);          // cut or extend the file to size bytes; 0 or -1
bool exists(const char* name);                 // the file can be opened
int close(int fd);                             // 0 or -1
int remove(const char* name);                  // 0 or -1
// Read/write `n` bytes at `off`: bytes transferred, or -1 when the call
// failed (a negative offset fails as a seek would). -2 from write means the
// disk is full (reported by the engine like a short write).
long read_at(int fd, void* buf, long n, long long off);
// Reads `count` pieces of `each` bytes, back to back in the file from `off`,
// into bufs[0] ... bufs[count - 1] in one call where it can: bytes
// transferred in all (the pieces filled in order, the last maybe in part),
// or -1 as read_at.
long read_pieces(int fd, uint8_t* const* bufs, int count, long each, long long off);
long write_at(int fd, const void* buf, long n, long long off);
// Called before every write_at when set: lets a test end the process at a
// chosen write, as a kill would.
extern void (*WRITETRAP)();
// Why the last write_at, create, truncate or commit that failed, failed:
// ROOM_DISK no space is left on the disk (or in the user's quota),
// ROOM_SIZE the file reached the largest size the system allows it, 0 for
// any other cause. A write cut short on a full disk leaves the reason the
// next write gives.
constexpr int ROOM_DISK = 1, ROOM_SIZE = 2;
int no_room();
long long size(int fd);                        // file length, -1 on failure
bool same_file(int fd, const char* name);      // name still names the file open on fd

int lock_wait(int fd, long long off);          // lock one byte, waiting while others hold it
int lock_try(int fd, long long off);           // 0, or -1 when held elsewhere / failed
int unlock(int fd, long long off);             // 0 or -1; one fcntl call, safe in a signal handler
bool held_elsewhere(int fd, long long off);    // another open file description holds it, or the query failed

int rename(const char* from, const char* to); // put `from` in the place of `to`; 0 or -1
int link(const char* from, const char* to);   // a second name for a file; 0 or -1
// Makes the entries of the folder that holds `name` durable (a file created,
// removed or renamed there survives a power cut once this returns 0).
int sync_dir(const char* name);
unsigned pid();                                // this process's id

// Session locks (share.cpp): one byte held shared by any number of readers
// or exclusively by one writer. Neither call waits.
// A shared lock (an exclusive one of the same open becomes shared): 0; -1
// while another holds it exclusively; -2 when the call fails otherwise (no
// locks on this file system).
int lock_read_try(int fd, long long off);
int lock_write_try(int fd, long long off);     // an exclusive lock: 0, -1 or -2 as above
// The kind of lock another open file description holds on the byte that
// keeps a lock of kind `want` ('R' shared, 'W' exclusive) from being taken:
// 'W' exclusive, 'R' shared, 0 none (or the query failed).
char lock_holder(int fd, long long off, char want);
// The file's identity (device and inode); false when it cannot be told.
bool file_id(int fd, unsigned long long& dev, unsigned long long& ino);
long long now_ms();                            // a monotonic clock, in milliseconds
void pause_ms(int ms);                         // sleeps about ms milliseconds

bool dos_before_310();                         // never on this host
bool on_network(int fd);                       // NFS / SMB / CIFS file system
int commit(int fd);                            // make the file's data and length durable; 0 or -1
void disk_reset();                             // no-op on this host
void pause_short();                            // a brief wait between polls

// Memory for the node cache's arrays (freed with std::free), untouched:
// pages are only taken as blocks are filled. Its first SMALLPAGES bytes use
// small pages; the rest is aligned to and advised for huge pages where the
// host has them. A short run fills only the start, and a fresh small page
// costs a known ~0.4 ms per MB here, while a fresh huge page costs 0.07 ms
// when the host has one ready and 4-6 ms when not. A long run that fills a
// large cache walks block after block spread over the whole array, where
// small pages would cost an address translation miss for nearly every one.
// nullptr on failure.
constexpr size_t SMALLPAGES = size_t{2} << 20;
void* big_alloc(size_t bytes);
// What a run has used of one array from big_alloc. Before the array's
// bytes below `end` are first used, big_reach touches each huge page they
// enter for the first time and times that touch: one that took longer
// than small pages would have for as many bytes (the host had no huge
// page ready, and the next ones would cost as much) turns the rest of the
// array to small pages.
struct BigUse {
  void* base = nullptr;  // the array
  size_t bytes = 0;      // as asked of big_alloc
  size_t next = 0;       // the first byte of the next huge page to time (past bytes: no more)
};
BigUse big_use(void* base, size_t bytes);
void big_grow(BigUse& u, size_t end);
inline void big_reach(BigUse& u, size_t end) {
  if (end > u.next) big_grow(u, end);
}
// The clock big_grow times a touch by, in nanoseconds; tests set it.
extern long long (*BIGCLOCK)();

// A stand-in for the host's files and folders, for tests that model what a
// disk keeps: while FILES is set, every call above from open_rw to sync_dir
// (and same_file) goes to it instead of the host. Its handles must fit an
// int16 and lie where the host hands out none (they are no host files, so
// byte locks on them fail as on a closed handle, and held_elsewhere answers
// false: a modelled disk has no other user).
struct Files {
  virtual ~Files() = default;
  virtual int open(const char* name, bool write) = 0;            // -1 when there is none
  virtual int create(const char* name, bool exclusive) = 0;      // -1 (exists / failed)
  virtual int truncate(int fd, long long size) = 0;
  virtual int close(int fd) = 0;
  virtual int remove(const char* name) = 0;
  virtual long read_at(int fd, void* buf, long n, long long off) = 0;
  virtual long write_at(int fd, const void* buf, long n, long long off) = 0;
  virtual long long size(int fd) = 0;
  virtual bool same_file(int fd, const char* name) = 0;
  virtual int commit(int fd) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int link(const char* from, const char* to) = 0;
  virtual int sync_dir(const char* name) = 0;
};
extern Files* FILES;

}  // namespace plat
