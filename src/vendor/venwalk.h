// The walks of the vendor ledger card: the vendors between two ids, and the
// checks paid to one vendor within a period.
//
// Vendor keys are the id padded with blanks (or cut) to 5 characters, so
// the walk starts at the first key not below the beginning id as typed and
// ends after the last key not above the ending id in key form: an ending id
// "B" takes in vendor "B" and stops before "B1". VENLAST (five bytes of
// value 127) as the ending id runs to the last vendor.
//
// Check keys ("vchecks") are the vendor key followed by the date paid as
// YYMMDD, so one vendor's checks come in date order; the walk takes those
// dated from the beginning to the ending date, both included.
#pragma once

#include "data/keys.h"

constexpr int VENIDMAX = 5;  // characters of a typed vendor id
extern const char VENLAST[VENKLEN + 1];

struct VENWALK {
  char first[VENIDMAX + 1] = "";  // the beginning id as typed ("" for the first)
  char last[VENKLEN + 1] = "";    // the ending id in key form, or VENLAST
};

// The range from first ("" for the first vendor) to last (VENLAST for the
// last one).
void VWINIT(VENWALK* w, const char* first, const char* last);
// To the first vendor (first true) or the next one of VENFILE: true with
// the vendor's 10 fields in FLD; false at the end of the range or when the
// file is not open. Engine failures go to DSPCERR.
bool VWNEXT(VENWALK* w, bool first);

struct CHKWALK {
  char low[VENKLEN + DATKLEN + 1] = "";   // vendor key + beginning date
  char high[VENKLEN + DATKLEN + 1] = "";  // vendor key + ending date
};

// The checks of vendor id dated from .. to (MMDDYY).
void CWINIT(CHKWALK* w, const char* id, const char* from, const char* to);
// To the first check (first true) or the next one of ACHECKS: true with the
// check's 5 fields in FLD; false when the vendor's checks of the period are
// done or the file is not open. Engine failures go to DSPCERR.
bool CWNEXT(CHKWALK* w, bool first);
