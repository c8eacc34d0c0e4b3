// The rent-increase list (fee adjustments): the tenants (members) whose lease
// adjustment date lies in a period, with their unit, name and adjustment
// date, through the list generator with those choices preset.
#pragma once

void RENTINC();
