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
#include "console/found.h"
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

const TextSetting TEXTS[] = {
    {"clear", CLR},   {"cel", CEL},       {"leadin", CUR_LDN}, {"bell", BELL},
    {"normal", NORMAL}, {"brite", BRITE}, {"reverse", REVRSE}, {"curfor", CFOR},
    {"curbak", CBAK}, {"cursave", SAVE},  {"restore", RESTORE},
};

const NumSetting NUMBERS[] = {
    {"tertype", &TER_TYP}, {"curint", &CUR_INT}, {"curend", &CUR_END},
    {"offcol", &OFFCOL},   {"offrow", &OFFROW},
};

bool exact(int16_t r) { return LOOKHIT(r); }

}  // namespace

bool SCRSET(const char* name, const char* data, int32_t number) {
  for (const auto& t : TEXTS) {
    if (std::strcmp(name, t.name) != 0) continue;
    char buf[SETLEN] = {};
    // A longer sequence is cut to its first 9 bytes.
    for (int i = 0; data != nullptr && i < SETLEN - 1 && data[i] != '\0'; i++) buf[i] = data[i];
    std::memcpy(t.var, buf, SETLEN);
    return true;
  }
  for (const auto& n : NUMBERS) {
    if (std::strcmp(name, n.name) != 0) continue;
    *n.var = static_cast<int16_t>(static_cast<uint16_t>(number & 0xffff));
    return true;
  }
  return false;
}

void SETSCREE(CFILE* system) {
  for (const auto& t : TEXTS) {
    char buf[SETLEN + 1] = {};
    if (exact(CFIND(system, 2, t.name, 0, buf, SETLEN))) SCRSET(t.name, buf, 0);
  }
  for (const auto& n : NUMBERS) {
    if (exact(CFIND(system, 2, n.name, 0, nullptr, 0))) SCRSET(n.name, nullptr, system->number);
  }

  char scrtype[SETLEN + 1] = {};
  if (exact(CFIND(system, 3, "SCRTYPE", 0, scrtype, SETLEN)) && std::strcmp(scrtype, "COLOR") == 0)
    COLOR();
}
