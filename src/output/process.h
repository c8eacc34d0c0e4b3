// The host's side of the printer sink: a file opened for appending, a
// command started on a pipe, bytes written to either, the command waited
// for. The only unit of the report layers that makes system calls; the
// printer (printer.h) keeps to these.
//
// One command at a time: spawn starts it, wait ends it. While it runs,
// SIGPIPE is ignored in this process, so a command that ends before reading
// everything only makes the writes fail (EPIPE) instead of ending the
// program; wait restores SIGPIPE's action.
#pragma once

#include <cstddef>
#include <string>

namespace proc {

// The file at path for appending, created when missing (mode 0666 less the
// umask), closed on exec: its descriptor, or -1 with errno set.
int append(const char* path);

// Starts `/bin/sh -c command` with its standard input on a new pipe,
// standard output on /dev/null (it would garble the screen), standard error
// on errfd (-1: /dev/null) and no other descriptor of this program. The
// pipe's write end, or -1 with errno set (nothing started).
int spawn(const char* command, int errfd);

// How the command ended: its exit code (0-255), or minus the signal that
// ended it; 0 when none was started.
int wait();

// Writes the n bytes whole, again after an interrupted or short write: 0,
// or the errno of the write that failed.
int write_all(int fd, const void* bytes, std::size_t n);

// Closes fd: 0, or the errno of a failure that lost data (an interrupted
// close is none).
int close(int fd);

// A file of this program's own that no name leads to, for a command's
// standard error, closed on exec (spawn hands it over): its descriptor, -1
// on failure. Gone with its last close.
int scratch();

// The last line that is not blank of what fd holds, read from its start,
// without its line end and cut to max bytes; "" when there is none.
std::string last_line(int fd, std::size_t max);

}  // namespace proc
