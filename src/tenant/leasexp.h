// The lease-expiration list: the tenants (members) whose lease expires in a
// period, with their unit, name and expiration date, through the list
// generator with those choices preset (one listing per property in a batch,
// no totals).
#pragma once

void LEASEXP();
