/*
 * Asks for the two ends of a tenant range, worded by PROPTYPE.
 */
#include "tenant/tenrange.h"

#include <cstring>

#include "console/entry.h"
#include "data/state.h"

void GETBEGTE(char* out) {
  out[0] = '\0';
  MENTER(PROPTYPE == 1 ? "Enter Beginning Member or <Return> for first: "
                       : "Enter Beginning Tenant or <Return> for first: ",
         "", out, TENRANGE);
}

void GETENDTE(char* out) {
  out[0] = '\0';
  int r = MENTER(PROPTYPE == 1 ? "Enter Ending Member or <Return> for last: "
                               : "Enter Ending Tenant or <Return> for last: ",
                 "", out, TENRANGE);
  // A result of 0 or less counts as no answer too, whatever out holds by then.
  if (r <= 0 || out[0] == '\0') {
    std::memset(out, 127, 19);
    out[19] = '\0';
  }
}
