/*
 * Runs DATELIST on the lease adjustment field with its own titles.
 */
#include "tenant/rentinc.h"

#include "data/records.h"
#include "tenant/datelist.h"

void RENTINC() {
  DATELIST("RENT INCREASES", "R E N T   I N C R E A S E S", "Rents due to increase from ",
           TEN_LEASEADJ);
}
