#include "data/tables.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "data/dates.h"

namespace {

constexpr TKEYDEF GROUP{TKGROUP, "group_id", TCOLTEXT};
constexpr TKEYDEF PROPERTY{TKPROPERTY, "property_id", TCOLTEXT};

const TKEYDEF K_GROUP[] = {GROUP};
const TKEYDEF K_PROP[] = {GROUP, PROPERTY};
const TKEYDEF K_TENANT[] = {GROUP, PROPERTY, {TKENTRY, "entry", TCOLINT}};
const TKEYDEF K_TCHECK[] = {GROUP, PROPERTY, {TKTENANT, "tenant_entry", TCOLINT}};
const TKEYDEF K_VCHECK[] = {GROUP, {TKVENDOR, "vendor_id", TCOLTEXT}};
const TKEYDEF K_TOTAL[] = {GROUP, PROPERTY, {TKACCOUNT, "account", TCOLTEXT}};
const TKEYDEF K_TRANS[] = {GROUP, PROPERTY, {TKENTRY, "number", TCOLINT}};
const TKEYDEF K_SETTING[] = {GROUP, {TKNAME, "name", TCOLTEXT}, {TKVALUE, "value", TCOLTEXT}};
const TKEYDEF K_SYSSET[] = {{TKNAME, "name", TCOLTEXT}, {TKVALUE, "value", TCOLTEXT}};

// Gives two initialisers at once, the array and its length. It needs the array's own name: with a
// pointer, sizeof would measure the pointer and the count would be wrong.
#define KEYS(k) k, static_cast<int>(sizeof k / sizeof k[0])

}  // namespace

// The transactions' property comes from their index entries (type 3), whose
// key starts with it. The settings are the ledger's (type 11) and its item
// captions (type 12); system_settings those of system.fle (type 3: DRIVE,
// SCRTYPE, BILLTYPE). The terminal settings are not business data.
//
// Primary keys only where the file's own key (and entry number) makes the
// columns unique: a tenant's entry within its property, a transaction's
// number, an account total's property and account, a setting of system.fle.
// The ids kept in a record's fields (a property's, a vendor's, an account's
// number) are indexed for the joins instead: nothing makes the field agree
// with the key in a file written by another program, and a key refused by
// the database would fail the whole export.
const TABLEDEF TABLES[] = {
    {"groups", "system", {SYSGROUP, 0}, nullptr, 0, &GRPLAYOUT, nullptr, nullptr, {"id"}},
    {"properties", "proprty", {PROPREC, 0}, KEYS(K_GROUP), &PRPLAYOUT, nullptr, nullptr, {"group_id id"}},
    {"units", "unit", {UNITREC, 0}, KEYS(K_PROP), &UNITLAYOUT, nullptr, nullptr, {"group_id property_id unit_number"}},
    {"tenants", "tenant", {TENNAME, 0}, KEYS(K_TENANT), &TENLAYOUT, "work_", "group_id property_id entry",
     {"group_id property_id unit_number"}},
    {"owners", "owner", {OWNREC, 0}, KEYS(K_PROP), &OWNLAYOUT, nullptr, nullptr, {"group_id property_id"}},
    {"vendors", "vendor", {VENREC, 0}, KEYS(K_GROUP), &VENLAYOUT, nullptr, nullptr, {"group_id id"}},
    {"tenant_checks", "tchecks", {CHKREC, 0}, KEYS(K_TCHECK), &TCHKLAYOUT, nullptr, nullptr,
     {"group_id property_id tenant_entry"}},
    {"vendor_checks", "vchecks", {CHKREC, 0}, KEYS(K_VCHECK), &VCHKLAYOUT, nullptr, nullptr, {"group_id vendor_id"}},
    {"ledger_definitions", "ledger", {LEDDEF, 0}, KEYS(K_GROUP), &LDEFLAYOUT, nullptr, nullptr, {}},
    {"accounts", "ledger", {LEDACCT, 0}, KEYS(K_GROUP), &ACCLAYOUT, nullptr, nullptr, {"group_id number"}},
    {"account_totals", "ledger", {LEDTOTAL, 0}, KEYS(K_TOTAL), &TOTLAYOUT, "reserved_", "group_id property_id account",
     {"group_id account"}},
    {"transactions", "trans", {TRNREC, 0}, KEYS(K_TRANS), &TRNLAYOUT, nullptr, "group_id number",
     {"group_id property_id account", "group_id account"}},
    {"settings", "ledger", {LEDSET, LEDLABEL}, KEYS(K_SETTING), nullptr, nullptr, nullptr, {"group_id name"}},
    {"system_settings", "system", {SYSSET, 0}, KEYS(K_SYSSET), nullptr, nullptr, "name", {}},
};
// Taken from the array itself, so a new row is counted without further change.
const int TABLECNT = static_cast<int>(sizeof TABLES / sizeof TABLES[0]);

#undef KEYS

namespace {

// The layout fields that are columns of the table, in order: made once for
// every table of the catalogue (and on first use for any other).
std::vector<const FIELDDEF*> make_fieldcols(const TABLEDEF& t) {
  std::vector<const FIELDDEF*> cols;
  if (t.layout == nullptr) return cols;
  const size_t n = t.omit != nullptr ? std::strlen(t.omit) : 0;
  for (int i = 0; i < t.layout->count; ++i)
    if (n == 0 || std::strncmp(t.layout->fields[i].name, t.omit, n) != 0) cols.push_back(&t.layout->fields[i]);
  return cols;
}

const std::vector<const FIELDDEF*>& fieldcols(const TABLEDEF& t) {
  static const std::vector<std::vector<const FIELDDEF*>> catalogue = [] {
    std::vector<std::vector<const FIELDDEF*>> all;
    for (int i = 0; i < TABLECNT; ++i) all.push_back(make_fieldcols(TABLES[i]));
    return all;
  }();
  if (&t >= TABLES && &t < TABLES + TABLECNT) return catalogue[static_cast<size_t>(&t - TABLES)];
  static std::mutex lock;
  static std::map<const TABLEDEF*, std::vector<const FIELDDEF*>> others;
  std::lock_guard<std::mutex> hold(lock);
  auto [it, fresh] = others.try_emplace(&t);
  if (fresh) it->second = make_fieldcols(t);
  return it->second;
}

}  // namespace

int TCOLCOUNT(const TABLEDEF& t) { return t.nkeys + static_cast<int>(fieldcols(t).size()); }

const char* TCOLNAME(const TABLEDEF& t, int column) {
  if (column < t.nkeys) return t.keys[column].name;
  return fieldcols(t)[static_cast<size_t>(column - t.nkeys)]->name;
}

TCOLTYPE TCOLTYPEOF(const TABLEDEF& t, int column) {
  if (column < t.nkeys) return t.keys[column].type;
  return TFORMTYPE(fieldcols(t)[static_cast<size_t>(column - t.nkeys)]->form);
}

int TCOLFIELD(const TABLEDEF& t, int column) {
  return column < t.nkeys ? 0 : fieldcols(t)[static_cast<size_t>(column - t.nkeys)]->field;
}

TCOLTYPE TFORMTYPE(char form) {
  switch (form) {
    case 'D': return TCOLDATE;
    case 'M': return TCOLMONEY;
    case 'C': return TCOLINT;
    // Takes 'T' and 'P', and any other letter too, so an unknown form is exported as text rather
    // than refused.
    default: return TCOLTEXT;
  }
}

namespace {

// Tests the half-open range from..to-1. An empty range passes, so TVALUE has to count the digits
// separately.
bool digits(const std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// The digits without leading zeros ("0" when all are zeros or none).
std::string unpadded(const std::string& d) {
  const size_t nz = d.find_first_not_of('0');
  // "0042" gives "42". The empty whole part of ".5" gives "0", which is where the leading zero of
  // "0.5" comes from.
  return nz == std::string::npos ? "0" : d.substr(nz);
}

}  // namespace

bool TVALUE(TCOLTYPE type, const std::string& stored, std::string* out, bool* bad) {
  out->clear();
  *bad = false;
  if (stored.empty()) return false;
  if (type == TCOLTEXT) {
    *out = stored;
    return true;
  }
  const size_t b = stored.find_first_not_of(' ');
  if (b == std::string::npos) return false;  // only blanks: nothing stored
  // Only the ends are trimmed; a blank inside a number stays and fails the digit test.
  const std::string s = stored.substr(b, stored.find_last_not_of(' ') - b + 1);
  *bad = true;
  if (type == TCOLDATE) {
    // After this check the fixed positions can be cut: "121588" has year 88, month 12 and day 15,
    // giving "1988-12-15".
    if (GOODATE(s.c_str()) == 0) return false;
    *out = "19" + s.substr(4, 2) + "-" + s.substr(0, 2) + "-" + s.substr(2, 2);
  } else {
    const size_t start = s[0] == '-' ? 1 : 0;
    // Only money looks for a point. In an integer such as "4.5" the point stays in the whole part
    // and fails the digit test.
    const size_t point = type == TCOLMONEY ? s.find('.') : std::string::npos;
    const size_t intend = point == std::string::npos ? s.size() : point;
    // The search stops at the first point, so a second one, as in "1.2.3", falls among the
    // decimals and is refused here.
    if (!digits(s, start, intend) || (point != std::string::npos && !digits(s, point + 1, s.size())))
      return false;
    // Counts the digits on both sides of the point, leading zeros included: "-012.5" has 3 + 1 =
    // 4, while "-" and "." have none.
    const size_t ndigits = intend - start + (point == std::string::npos ? 0 : s.size() - point - 1);
    // Eighteen digits always fit a signed 64-bit integer; nineteen may not.
    if (ndigits == 0 || (type == TCOLINT && ndigits > 18)) return false;
    std::string v = unpadded(s.substr(start, intend - start));
    // The copied part begins with the point itself, so "12." must add nothing or it would keep a
    // lone point.
    if (point != std::string::npos && point + 1 < s.size()) v += s.substr(point);
    // A zero loses its minus sign: "-0.00" becomes "0.00".
    const bool zero = v.find_first_not_of("0.") == std::string::npos;
    *out = (start == 1 && !zero ? "-" : "") + v;
  }
  *bad = false;
  return true;
}
