// Arbitrary keys typed into the entry routines: a template entry, a
// calculator entry and a yes/no question in turn, each ended by keys the
// run appends (what ends an escape sequence, Return, Return, Y). Results
// stay within their buffers. Keys that leave a routine waiting past the end
// of the input (an escape sequence that swallows the appended keys) end
// the run: the routine would wait for the user's next key.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/ansitest.h"
#include "console/entry.h"
#include "console/terminal.h"

namespace {
struct InputEnded {};
void input_ended() { throw InputEnded{}; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4000) return 0;  // the keys must fit the pipe
  static bool ready = [] {
    SCRANSI();
    CONLOST(input_ended);
    return true;
  }();
  (void)ready;
  int fds[2];
  if (pipe(fds) != 0) return 0;
  std::string keys(reinterpret_cast<const char*>(data), size);
  keys += "~~\r\r\rYYYY";
  if (write(fds[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  close(fds[1]);
  std::string sink;
  CONCAPTURE(&sink);
  CONATTACH(fds[0], -1);
  try {
    char result[32];
    std::memset(result, '#', sizeof result);
    int n = ENTER("Name: ", "  /  /  ", result, 20, 5, 10, 1);
    if (n > 20 || std::memchr(result, 0, 21) == nullptr || result[21] != '#') std::abort();
    char number[40];
    std::memset(number, '#', sizeof number);
    n = ENTERF("Amount: ", number, 14, 2, 12, 1);
    if (n > 14 || std::memchr(number, 0, 15) == nullptr) std::abort();
    YESNO("Sure? ");
  } catch (const InputEnded&) {
  }
  CONATTACH(-1, -1);
  CONCAPTURE(nullptr);
  close(fds[0]);
  return 0;
}
