// The management terms of a property (property field 31, free text such as
// "5% + $100" or "4.5% of gross plus $75"): a percentage of income and a
// fixed monthly fee. Either may be missing; a missing part is 0, and a text
// that holds neither (for instance "see contract") gives 0 and 0.
#pragma once

// The percentage: the number written just before the first '%' (blanks
// between the number and the '%' are allowed: "5 %" is 5). 0 when the text
// has no '%' or no number stands before it. Only digits and '.' belong to
// the number, so "-5%" is 5.
double GETPERCE(const char* terms);

// The fixed monthly fee: the number written just after the first '$'
// (blanks may come between), with or without thousands separators
// ("$1,250.00" is 1250). 0 when the text has no '$' or no number follows.
double GETDOLLA(const char* terms);
