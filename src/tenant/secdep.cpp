/*
 * Asks for a unit range, turns it into a beginning and an ending value, and passes it to the list
 * generator as ready-made choices in the shared RFLDS table, which are written after INITTENR and
 * INITRS and before LISTGEN.
 */
#include "tenant/secdep.h"

#include <cstdio>
#include <cstring>

#include "console/entry.h"
#include "console/messages.h"
#include "data/files.h"
#include "data/records.h"
#include "generator/catalog.h"
#include "generator/listgen.h"
#include "output/templates.h"
#include "tenant/tenrun.h"

namespace {

constexpr int UNITMAX = 10;  // characters of a unit number answer
constexpr char LAST = 127;   // fills the ending answer that means "last"

}  // namespace

void SECDEP() {
  TENTITLE("SECURITY DEPOSITS", "SECURITY DEPOSITS");
  char begin[UNITMAX + 1] = "", end[UNITMAX + 1] = "";
  MENTER("Enter beginning unit number or <Return> for first: ", "", begin, UNITMAX);
  const bool all = begin[0] == '\0';
  char typed[UNITMAX + 1] = "";
  if (all) {
    MENTER("Enter ending unit number or <Return> for last: ", "", typed, UNITMAX);
    if (typed[0] == '\0') {
      // Nine characters of 127 and the terminator fit the 11 bytes of the buffer. No printable
      // ASCII character is higher, so byte by byte this end lies above a printable unit number.
      std::memset(end, LAST, 9);
      end[9] = '\0';
    } else {
      std::snprintf(end, sizeof end, "%s", typed);
    }
  } else {
    MENTER("Enter ending unit number or <Return> for same as first: ", "", typed, UNITMAX);
    std::snprintf(end, sizeof end, "%s", typed[0] != '\0' ? typed : begin);
  }
  // "All units", or the range as typed ("Unit  to Unit 12" for an open
  // beginning).
  char text[LINESIZE], subtitle[LINESIZE];
  // The answer is tested, not the range end, which holds the LAST filler after an empty answer.
  if (all && typed[0] == '\0')
    std::snprintf(text, sizeof text, "All units");
  else
    std::snprintf(text, sizeof text, "Unit %s to Unit %s", begin, end);
  CENTER(subtitle, text);
  INITTENR();
  INITRS();
  RFLDS[TEN_UNIT].print = 'Y';
  RFLDS[TEN_UNIT].select = 'Y';
  RANGESET(TEN_UNIT, begin, end);
  RFLDS[TEN_NAME].print = 'Y';
  RFLDS[TEN_NAME].width = 15;
  RFLDS[TEN_DEPOSIT].print = 'Y';
  RFLDS[TEN_DEPOSIT].total = 'Y';
  RFLDS[TEN_DEPDATE].print = 'Y';
  LISTGEN(&TENFILE, "tenant", 39, "SECURITY DEPOSITS", "S E C U R I T Y   D E P O S I T S",
          subtitle);
}
