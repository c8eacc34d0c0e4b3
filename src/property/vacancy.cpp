/*
 * Estimates vacancy loss from the monthly rent and two dates.
 */
#include "property/vacancy.h"

#include "data/convert.h"
#include "data/dates.h"

double VACLOSS(const char* rent, const char* vacated, const char* end) {
  return ATOF(rent) / 30.0 * DIFFDAYS(vacated, end);
}
