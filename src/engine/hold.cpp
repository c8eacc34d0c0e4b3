/*
 * Tries the file lock byte, then probes the user slots; the descriptor left open is the hold.
 */
#include "engine/hold.h"

#include "engine/format.h"
#include "engine/platform.h"

int hold_file(const char* name) {
  const int fd = plat::open_rw(name);
  if (fd < 0) return HOLDNONE;
  bool busy = plat::lock_try(fd, fmt::LOCKBYTE) != 0 && plat::held_elsewhere(fd, fmt::LOCKBYTE);
  for (int s = 0; !busy && s < fmt::NSLOTS; s++) busy = plat::held_elsewhere(fd, fmt::SLOTBASE + s);
  if (!busy) return fd;
  // Also lets go of the lock byte when only a slot was busy.
  plat::close(fd);
  return HOLDBUSY;
}

void release_file(int handle) {
  if (handle >= 0) plat::close(handle);
}
