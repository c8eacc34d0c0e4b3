// Sharing one file between users (declarations in internal.h and cfile.h):
//
//   sections   STRTOPEN/ENDOPEN, STRTREAD/ENDREAD, STRTWRIT/ENDWRIT nest by
//              rnest/wnest; in shared mode the outermost one takes the file
//              lock byte (1), checks the update counter and, for writes,
//              flushes and commits a grown file (UPDDISK) at its end
//   UPDCHECK   re-read the header, adopt root/height/nextnode/spare/extent,
//              drop the file's cached nodes when updcount changed
//   slots      byte 512 + s held by each shared user while the file is open
//   marker     uint16 at 1020 set to 0x33BD while a grown file is committed
//   semaphores type-17 entries (key, number, 2 bytes: holder's slot);
//              record locks are semaphores keyed by type byte + record key
//
// In exclusive mode (and in the single-user build) all of this is skipped.
#pragma once
#include "engine/internal.h"
