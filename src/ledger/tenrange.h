// The tenant (member) range questions of the tenant reports, and the reset
// of the report generator's field selections.
#pragma once

constexpr int TENRANGE = 20;  // characters of a range answer

// "Enter Beginning Member or <Return> for first: " (condominium groups) or
// "... Tenant ...": out (TENRANGE + 1 bytes) empty for the first tenant.
void GETBEGTE(char* out);
// "Enter Ending Member or <Return> for last: " / "... Tenant ...": an empty
// answer becomes 19 bytes 127, above every tenant code.
void GETENDTE(char* out);

// For catalogue entries 1-44 of the generator's field catalogue: print,
// select and total 'N', record field = the entry's own number. Entry 0 is
// not touched. The entry type must have the members print, select, total
// and field.
template <class ENTRY>
void INITRS(ENTRY* rflds) {
  for (int k = 1; k <= 44; ++k) {
    rflds[k].print = 'N';
    rflds[k].select = 'N';
    rflds[k].total = 'N';
    rflds[k].field = static_cast<decltype(rflds[k].field)>(k);
  }
}
