// Files written whole and then put in the place of another (a loaded or
// repaired copy of a data file, a built installation, exported tables, a
// PDF). With DURABLE (the default) the new file's data is synced before its
// rename and its folder after, so that a power cut leaves the old file or
// the whole new one, and the new one once the call has returned. With
// ZUL_SYNC=off these only rename.
#pragma once

// The data and length of the file `name` on the disk: true when done (or
// when DURABLE is off).
bool sync_data(const char* name);
// The entries of the folder that holds `name` on the disk (a file created,
// renamed or removed there, or a folder made there): true when done.
bool sync_folder(const char* name);
// `from`, written and closed, takes the place of `to`: synced, renamed over
// it, the folder synced. False when one of them failed (errno tells why);
// when the rename itself failed `to` is as it was.
bool put_in_place(const char* from, const char* to);
