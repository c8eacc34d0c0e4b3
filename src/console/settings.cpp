// SETSCREE: the terminal settings from the settings file.
//
// Each setting is a type-2 entry keyed by its name. Text settings keep their
// control sequence, with its terminating zero, as the entry's data; numeric
// settings keep their value in the entry's number and have no data. A
// type-3 entry "SCRTYPE" whose data is "COLOR" selects the colour screen.
// A setting is taken only from an entry of exactly its name; a missing one
// leaves its variable as it is (empty, or 0).
#include <algorithm>
#include <cstring>

#include "console/screen.h"
#include "engine/cfile.h"

namespace {

struct TextSetting {
  const char* name;
  char* var;
};

struct NumSetting {
  const char* name;
  int16_t* var;
};

bool exact(int16_t r) { return r == COK || r == CNEARNUM; }

}  // namespace

void SETSCREE(CFILE* system) {
  const TextSetting texts[] = {
      {"clear", CLR},   {"cel", CEL},       {"leadin", CUR_LDN}, {"bell", BELL},
      {"normal", NORMAL}, {"brite", BRITE}, {"reverse", REVRSE}, {"curfor", CFOR},
      {"curbak", CBAK}, {"cursave", SAVE},  {"restore", RESTORE},
  };
  for (const auto& t : texts) {
    char buf[SETLEN + 1] = {};
    if (!exact(CFIND(system, 2, t.name, 0, buf, SETLEN))) continue;
    buf[SETLEN - 1] = '\0';  // a longer sequence is cut to its first 9 bytes
    std::memcpy(t.var, buf, SETLEN);
  }

  const NumSetting numbers[] = {
      {"tertype", &TER_TYP}, {"curint", &CUR_INT}, {"curend", &CUR_END},
      {"offcol", &OFFCOL},   {"offrow", &OFFROW},
  };
  for (const auto& n : numbers) {
    if (!exact(CFIND(system, 2, n.name, 0, nullptr, 0))) continue;
    *n.var = static_cast<int16_t>(static_cast<uint16_t>(system->number & 0xffff));
  }

  char scrtype[SETLEN + 1] = {};
  if (exact(CFIND(system, 3, "SCRTYPE", 0, scrtype, SETLEN)) && std::strcmp(scrtype, "COLOR") == 0)
    COLOR();
}
