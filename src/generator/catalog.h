// The report generator's field catalogue RFLDS and the builders that fill it
// for each file the generator can print.
//
// The generator knows no record layout itself. Before a run the calling
// front end builds the catalogue of its file: entries 1 ... n, one per field
// the user may print, select on, total or merge into a form, numbered as the
// user types them. Entry 0 is never used. The table is program-wide and
// never cleared as a whole: a builder rewrites caption, type, width and
// decimals of its own entries only, so entries past its count keep what an
// earlier catalogue left there (they lie outside the run and are never
// shown).
//
// How a caller presets the choices (a fixed list, a form letter with extra
// fields):
//
//   INITRS();                      every choice 'N', field = entry number
//   INITUNRS();                    the file's catalogue (captions, types, ...)
//   RFLDS[1].print = 'Y';          the columns ...
//   RFLDS[4].select = 'Y';         ... and the ranges: RANGESET(4, beg, end)
//   RFLDS[8].total = 'Y';
//   LISTGEN(&UNITFILE, "unit", 7, ...);   (listgen.h) runs with those choices
//
// Entries past the builder's count may be added by the caller in the same
// way (caption, type, width, decimals, field), e.g. the delinquency letter's
// entries 41-44, before PRTFREC merges them.
#pragma once

#include <cstdint>

constexpr int RFLDMAX = 45;     // entries 0 ... 44
constexpr int RANGELEN = 20;    // characters of a range bound
constexpr int SECCAPLEN = 22;   // a second-party caption slot (tenant entries 9-13)
constexpr int MLABLEN = 30;     // a multiple-item caption slot
constexpr int MLABCNT = 5;      // multiple items

// One catalogue entry. print, select and total hold 'Y' or 'N'.
struct RFLD {
  const char* caption;          // "" (or nullptr) hides the entry from the field lists
  int16_t type;                 // 'A' text, 'N' number, '$' money, 'D' date, 'P' phone
  int16_t width;                // display width; dates are laid out 8 wide
  int16_t decimals;             // 'N' and '$'
  int16_t print;                // a column of the list
  int16_t select;               // records are selected on begin ... end
  char begin[RANGELEN + 1];     // lower bound as typed, "" from the start
  char end[RANGELEN + 1];       // upper bound as typed, or the "last" value
  int16_t total;                // the column is totalled
  double rtotal;                // running total over the printed records
  uint8_t field;                // the FLD slot that supplies the value
};

extern RFLD RFLDS[RFLDMAX];

// The caption slots behind tenant entries 9-13 and the multiple-item entries.
extern char SECCAPS[5][SECCAPLEN];
extern char MLABS[MLABCNT][MLABLEN];

void SET_FLDN();                 // field of entries 0-44 := the entry number
void INITRS();                   // entries 1-44: print, select, total 'N'; field := entry number
// Defaults for entries 1 ... n: mode 'A' prints every entry with a caption and
// totals its 'N' and '$' entries; any other mode ('S') prints and totals
// nothing. select 'N' and running total 0 either way.
void XINITRS(int n, int mode);
void INITRTOT(int n);            // running totals of entries 1 ... n := 0
// Bounds of entry k's range, each cut to RANGELEN characters.
void RANGESET(int k, const char* begin, const char* end);

// Reads the five multiple-item captions (ledger type 12, "MULTI1" ...
// "MULTI5", at most 27 bytes each) into MLABS; a caption not in the ledger
// is empty. 0, or -1 when the ledger file cannot be opened: then
// ">> Ledger file not found. Cannot continue!" in reverse video and a key
// press, the captions unchanged. Other engine failures are fatal (DSPCERR).
int GETMLAB();
// The text-only form: -1 without any message when the ledger cannot be
// opened (the captions are then all empty).
int READMLAB(char caps[MLABCNT][MLABLEN]);

// The builders. Each starts with SET_FLDN and sets caption, type, width and
// decimals of its entries (decimals 0 wherever the layout names none).
void INITTENR();   // tenant, 40 entries; entries 9-13 and the condominium
                   // captions follow PROPTYPE
int INITMTEN();    // multiple-item tenant, 12 entries; 0, or -1 from GETMLAB
                   // (the run must stop: the captions would be stale)
void INITUNRS();   // unit, 10 entries
int INITPRPR();    // property, 36 entries; 0, or -1 from GETMLAB
void INITORS();    // owner, 9 entries
void INITVNRS();   // vendor, 9 entries

constexpr int TENRFLDS = 40, MTENRFLDS = 12, UNITRFLDS = 10, PROPRFLDS = 36, OWNRFLDS = 9,
              VENRFLDS = 9;

// Every entry zero (the state at program start), captions in the slots
// emptied; for tests.
void RFLDRESET();
