// The security-deposit list: the tenants (members) of a unit range with
// their unit, name (15 columns), security deposit (totalled) and its date,
// through the list generator with those choices preset.
#pragma once

void SECDEP();
