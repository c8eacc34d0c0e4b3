/*
 * Chains data sync, rename and folder sync so that each step runs only after the one before
 * succeeded.
 */
#include "engine/durable.h"

#include <cerrno>

#include "engine/cfile.h"
#include "engine/platform.h"

bool sync_data(const char* name) {
  if (!DURABLE) return true;
  const int fd = plat::open_ro(name);
  if (fd < 0) return false;
  const bool ok = plat::commit(fd) == 0;
  // Closing may overwrite errno, which tells the caller why the commit failed.
  const int err = errno;
  plat::close(fd);
  errno = err;
  return ok;
}

bool sync_folder(const char* name) { return !DURABLE || plat::sync_dir(name) == 0; }

bool put_in_place(const char* from, const char* to) {
  return sync_data(from) && plat::rename(from, to) == 0 && sync_folder(to);
}
