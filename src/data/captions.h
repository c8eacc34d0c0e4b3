// The captions the screens and reports give the fields of the business
// files (the field lists of the report generator, the column heads of its
// lists and labels), for the tools that tell a user what a field holds.
// Some depend on the group's property type (PROPTYPE): a condominium group
// (1) speaks of fees, not rent, and the tenant's second party is the
// employer (0, 2), the occupant ("Tenant", 1) or the business (3). The
// captions of the multiple items are the group's own, kept in its ledger
// (type 12, "MULTI1" ... "MULTI5"), and are not here.
#pragma once

#include <cstddef>

#include "data/records.h"

// Field field (1-based) of the layout in a group of that property type;
// "" for a field no screen or report names (and for the multiple items).
const char* FIELDCAP(const LAYOUT& layout, int field, int proptype);

constexpr int MULTIREAD = 27;  // bytes of a multiple item's caption read from the ledger

struct CFILE;
// The group's caption of multiple item 1 ... 5 from its open ledger file
// (type 12, key "MULTI1" ... "MULTI5", at most MULTIREAD bytes) into out
// (size bytes, at least MULTIREAD + 1), "" when the ledger has none; key
// (8 bytes) gets the key asked for. The engine's result of the search.
int READMULT(CFILE* ledger, int item, char* out, size_t size, char* key);
