// The tenant lists of a date period run through the list generator (the
// lease-expiration and rent-increase lists): the two dates asked (Return:
// today), the subtitle lead + "MM/DD/YY to MM/DD/YY" centred, then the
// tenant catalogue with Unit Number, Name and the date entry printed and
// the records selected on that entry between the two dates (LISTGEN). The
// tenant catalogue numbers its entries as the record's fields, so entry is
// the date's field (TEN_LEASEEXP, TEN_LEASEADJ).
#pragma once

void DATELIST(const char* screen, const char* caption, const char* lead, int entry);
