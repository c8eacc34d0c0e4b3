// The generator's record selection: does the record in FLD pass the ranges
// of the catalogue?
//
// A record passes when every entry 1 ... n with select 'Y' passes its test
// on v = FLD[field of the entry]:
//   'A'  v >= begin (whole text, byte order) and the first len(end)
//        characters of v <= end: an end of SMITH takes in SMITHSON; the
//        "last" end (RANGELAST) takes in everything from begin on
//   'D'  v not empty, begin <= v <= end as dates (DATECOMP; "" begins at the
//        start, DATELAST is the last date)
//   'N', '$'  begin <= v <= end, all read as numbers; an empty begin is 0,
//        so negative values are not selected from the start
//   'P'  no test
#pragma once

#include "generator/catalog.h"

// The "last" ends that the range dialogues store for an empty end answer.
extern const char RANGELAST[RANGELEN + 1];  // 20 bytes 127: after every text
constexpr const char* DATELAST = "123199";
constexpr const char* NUMLAST = "9999999999999999999";

int SELREC(RFLD* cat, int n);  // 1 selected, 0 not
