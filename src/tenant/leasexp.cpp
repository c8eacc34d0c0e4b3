/*
 * Runs DATELIST on the lease expiration field with its own titles.
 */
#include "tenant/leasexp.h"

#include "data/records.h"
#include "tenant/datelist.h"

void LEASEXP() {
  DATELIST("LEASE EXPIRATION", "L E A S E   E X P I R A T I O N", "Leases due to expire from ",
           TEN_LEASEEXP);
}
