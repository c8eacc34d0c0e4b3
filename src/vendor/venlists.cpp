/*
 * Runs the generator's lists, labels and forms over VENFILE. The catalogue is built anew before
 * each run because its entries are shared: the 1099 run, for one, sets entries of its own there.
 */
#include "vendor/venlists.h"

#include "data/files.h"
#include "generator/catalog.h"
#include "generator/labgen.h"
#include "generator/listgen.h"

namespace {

void catalogue() {
  INITRS();
  INITVNRS();
}

}  // namespace

void VENDOR() {
  catalogue();
  REPGEN(&VENFILE, "vendor", VENRFLDS, "VENDOR FILE", "V E N D O R S", 'A');
}

void VENDORU() {
  catalogue();
  REPGEN(&VENFILE, "vendor", VENRFLDS, "VENDOR FILE", "V E N D O R S", 'S');
}

void VENLAB() {
  static const int fields[5] = {2, 3, 4, 5, 1};  // the fifth is not read in the vendor style
  catalogue();
  LABGEN(&VENFILE, "vendor", VENRFLDS, "VENDOR LABELS", fields);
}

void VENFORM() {
  catalogue();
  FORMGEN(&VENFILE, "vendor", VENRFLDS);
}
