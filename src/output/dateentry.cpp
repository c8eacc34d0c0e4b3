/*
 * Repeats a prompt until the answer is empty or passes GOODATE; the period prompts wrap that loop
 * and replace an empty answer with SYSDATE.
 */
#include "output/dateentry.h"

#include <cstring>

#include "data/convert.h"
#include "console/entry.h"
#include "console/messages.h"
#include "data/dates.h"

namespace {

int periodate(const char* prompt, char* date) {
  if (INDATE(prompt, date) > 0) return 1;
  // The limit of DATESIZE - 1 leaves room for the terminator.
  int n = STRN0CPY(date, SYSDATE, DATESIZE - 1);
  date[n] = '\0';
  return 0;
}

}  // namespace

int INDATE(const char* prompt, char* date) {
  for (;;) {
    int n = MENTER(prompt, "  /  /", date, DATESIZE - 1);
    if (n > 0 && !GOODATE(date)) {
      DSPMESG(">> Invalid Date. Please re-enter");
      continue;
    }
    // Reached only with an accepted or empty answer, so a refusal stays visible during the
    // retyping.
    CLRMSG();
    if (n <= 0) {
      date[0] = '\0';
      return 0;
    }
    return n;
  }
}

int GETBEGDA(char* date) {
  return periodate("Enter beginning date or <Return> for todays date: ", date);
}

int GETENDDA(char* date) {
  return periodate("Enter ending date or <Return> for todays date: ", date);
}
