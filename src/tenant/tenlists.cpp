#include "tenant/tenlists.h"

#include "data/files.h"
#include "generator/catalog.h"
#include "generator/labgen.h"
#include "generator/listgen.h"
#include "tenant/tenrun.h"

namespace {

void tenlist(int n, int mode) {
  REPGEN(&TENFILE, "tenant", n, TENWORD("TENANT FILE", "MEMBER FILE"),
         TENWORD("T E N A N T S", "M E M B E R S"), mode);
}

}  // namespace

void TENLIST() {
  INITTENR();
  tenlist(TENRFLDS, 'A');
}

void TENLISTU() {
  INITTENR();
  tenlist(TENRFLDS, 'S');
}

void TENMLIST() {
  if (INITMTEN() != 0) return;
  tenlist(MTENRFLDS, 'A');
}

void TENLAB() {
  static const int fields[5] = {2, 3, 4, 5, 1};
  INITTENR();
  LABGEN(&TENFILE, "tenant", 39, "TENANT LABELS", fields);
}

void TENFORM() {
  INITTENR();
  // Every field of the catalogue can be merged, also Received MTD, which
  // the selection list (39 entries) does not offer.
  FORMGEN(&TENFILE, "tenant", 39, TENRFLDS);
}
