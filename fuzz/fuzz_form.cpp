// Arbitrary bytes as a form file merged by PRTFREC with a record of a small
// catalogue: text, number, money, date and phone entries.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/fields.h"
#include "generator/catalog.h"
#include "generator/form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static RFLD cat[RFLDMAX] = {};
  // The catalogue is filled on the first call only; entry n describes the value in FLD[n], and
  // slot 0 stays zeroed.
  static bool ready = [] {
    cat[1] = RFLD{"Unit", 'A', 10, 0, 'N', 'N', "", "", 'N', 0, 1};
    cat[2] = RFLD{"Name", 'A', 30, 0, 'N', 'N', "", "", 'N', 0, 2};
    cat[3] = RFLD{"Size", 'N', 7, 0, 'N', 'N', "", "", 'N', 0, 3};
    cat[4] = RFLD{"Rent", '$', 14, 2, 'N', 'N', "", "", 'N', 0, 4};
    cat[5] = RFLD{"Moved in", 'D', 8, 0, 'N', 'N', "", "", 'N', 0, 5};
    cat[6] = RFLD{"Phone", 'P', 14, 0, 'N', 'N', "", "", 'N', 0, 6};
    cat[7] = RFLD{"Share", 'N', 9, 4, 'N', 'N', "", "", 'N', 0, 7};
    return true;
  }();
  (void)ready;
  // FLD outlives a call, so each input starts from the same record.
  FLDRESET();
  std::strcpy(FLD[1], "104");
  std::strcpy(FLD[2], "Adams, Carl");
  std::strcpy(FLD[3], "1200");
  // Already 14 characters, the 14 of its catalogue entry; a second decimal would make 15.
  std::strcpy(FLD[4], "-98765432109.5");
  std::strcpy(FLD[5], "123188");
  std::strcpy(FLD[6], "5551234567");
  // Twenty digits, more than a 64-bit integer holds.
  std::strcpy(FLD[7], "99999999999999999999");
  // fmemopen may refuse a length of zero, so empty input becomes a one-byte form. The stream is
  // read-only, so the cast never leads to a write.
  std::FILE* form = fmemopen(const_cast<uint8_t*>(size ? data : reinterpret_cast<const uint8_t*>("")), size ? size : 1, "rb");
  if (!form) return 0;
  static std::FILE* sink = std::fopen("/dev/null", "wb");
  FORMOUT = sink;
  PRTFREC(cat, 7, 'F', form);
  std::fclose(form);
  return 0;
}
