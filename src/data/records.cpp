/*
 * Turns the field lists of the header into name tables that can be searched at run time. Each list
 * is expanded a second time here, so the tables and the header's constants come from the same
 * source and cannot drift apart. FIELDNUM then maps a field name to its number within one layout.
 */
#include "data/records.h"

#include <cstring>

// Drops the constant's name and reorders the rest to match FIELDDEF: text, number, form.
#define ZUL_FIELD_ROW(name, number, text, form) {text, number, form},
// The assertion stops the build when a list gains or loses a field without its count being
// changed; it does not check the order of the numbers.
#define ZUL_LAYOUT(var, label, list, count)                              \
  namespace {                                                            \
  const FIELDDEF var##_ROWS[] = {list(ZUL_FIELD_ROW)};                   \
  static_assert(sizeof var##_ROWS / sizeof var##_ROWS[0] == count,       \
                "every field of " label " is named");                    \
  }                                                                      \
  const LAYOUT var = {label, count, var##_ROWS};

ZUL_LAYOUT(TENLAYOUT, "tenant", ZUL_TENANT_FIELDS, TENFLDS)
ZUL_LAYOUT(UNITLAYOUT, "unit", ZUL_UNIT_FIELDS, UNITFLDS)
ZUL_LAYOUT(PRPLAYOUT, "property", ZUL_PROPERTY_FIELDS, PRPFLDS)
ZUL_LAYOUT(OWNLAYOUT, "owner", ZUL_OWNER_FIELDS, OWNFLDS)
ZUL_LAYOUT(VENLAYOUT, "vendor", ZUL_VENDOR_FIELDS, VENFLDS)
ZUL_LAYOUT(TCHKLAYOUT, "tenant check", ZUL_TCHECK_FIELDS, TCHKFLDS)
ZUL_LAYOUT(VCHKLAYOUT, "vendor check", ZUL_VCHECK_FIELDS, VCHKFLDS)
ZUL_LAYOUT(GRPLAYOUT, "group", ZUL_GROUP_FIELDS, GRPFLDS)
ZUL_LAYOUT(LDEFLAYOUT, "ledger definition", ZUL_LEDDEF_FIELDS, LDEFFLDS)
ZUL_LAYOUT(ACCLAYOUT, "account", ZUL_ACCOUNT_FIELDS, ACCFLDS)
ZUL_LAYOUT(TOTLAYOUT, "account total", ZUL_TOTAL_FIELDS, TOTFLDS)
ZUL_LAYOUT(TRNLAYOUT, "transaction", ZUL_TRANS_FIELDS, TRNFLDS)

#undef ZUL_LAYOUT
#undef ZUL_FIELD_ROW

int FIELDNUM(const LAYOUT& layout, const char* name) {
  // The comparison is case-sensitive. Field numbers start at 1, which leaves 0 free to mean not
  // found.
  for (int i = 0; i < layout.count; i++) {
    if (std::strcmp(layout.fields[i].name, name) == 0) return layout.fields[i].field;
  }
  return 0;
}
