// Arbitrary bytes as an indexed file: the check, the salvage, opening it in
// both modes, walking every record type, finds, a save and a delete. Any
// result code is fine; a crash, a hang or a sanitizer report is a finding.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "engine/check.h"
#include "engine/salvage.h"

namespace {

std::string dir() {
  // In memory where there is such a file system: the engine syncs a grown
  // file, which costs nothing there.
  static std::string d = [] {
    char shm[] = "/dev/shm/zul-fuzz-image-XXXXXX";
    char tmp[] = "/tmp/zul-fuzz-image-XXXXXX";
    const char* p = mkdtemp(shm);
    if (!p) p = mkdtemp(tmp);
    return std::string(p ? p : "/tmp");
  }();
  return d;
}

void exercise(const std::string& name, char mode, const uint8_t* data, size_t size) {
  CFILE f{};
  if (MOPEN(&f, name.c_str(), mode) != COK) return;
  static char buf[CMAXDATA + 1];
  for (int t = 1; t <= CMAXTYPE; ++t) {
    int steps = 0;
    for (int16_t r = CFIRST(&f, t, buf, sizeof buf); (r == COK || r == CSEQERR) && steps < 3000;
         r = CNEXT(&f, t, buf, sizeof buf))
      ++steps;
  }
  // Keys and numbers taken from the image itself, so they hit its entries.
  for (size_t i = 0; i + 8 < size && i < 64 * 8; i += 64) {
    char key[12] = {};
    for (int j = 0; j < 10; ++j) key[j] = static_cast<char>(data[i + j] % 95 + 32);
    int t = data[i] % 20 + 1;
    CFIND(&f, t, key, 0, buf, sizeof buf);
    CGETCUR(&f, t, buf, 64);
    CNEXT(&f, t, buf, sizeof buf);
    if (i % 128 == 0) CSAVE(&f, t, key, 1, buf, 300);
    if (i % 192 == 0) CDELCUR(&f, t);
    CDELETE(&f, t, key, 0);
  }
  CCLOSE(&f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = dir() + "/f.fle";
  FILE* out = std::fopen(name.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  std::vector<CheckFault> faults;
  CHKFILE(name.c_str(), faults);
  SalvReport rep;
  SALVAGE(name.c_str(), rep);
  exercise(name, 'E', data, size);
  exercise(name, 'S', data, size);
  unlink(name.c_str());
  unlink((name + ".jnl").c_str());
  return 0;
}
