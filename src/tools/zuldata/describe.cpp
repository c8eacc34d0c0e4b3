/*
 * Turns a JSON description into a PLAN, the list of data files with their records. describe parses
 * the text and build_plan walks it, with one Group per entry of the groups list building that
 * group's business files. Helpers deep in the walk report a problem by throwing Fault with the
 * JSON pointer of the place, which describe catches and turns into its message. Parts are built in
 * an order that lets later ones look up earlier ones: properties and accounts come before the
 * records that refer to them.
 */
#include "tools/zuldata/describe.h"

#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "data/keys.h"
#include "data/records.h"
#include "tools/zuldata/common.h"
#include "tools/zuldata/entries.h"

using json = nlohmann::ordered_json;

namespace {

// A fault at a place of the description.
struct Fault {
  std::string where, what;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw Fault{where.empty() ? "/" : where, what};
}

// JSON pointer of member `name` below `path`.
std::string at(const std::string& path, const std::string& name) {
  std::string token;
  for (char c : name) {
    // Both escapes are made in one pass, so the ~ written for a / is not escaped again: the name
    // a/b~c becomes a~1b~0c.
    if (c == '~') token += "~0";
    else if (c == '/') token += "~1";
    else token += c;
  }
  return path + "/" + token;
}
std::string at(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

const json& need_object(const json& j, const std::string& path) {
  if (!j.is_object()) fail(path, "must be an object");
  return j;
}

const json& need_array(const json& j, const std::string& path) {
  if (!j.is_array()) fail(path, "must be an array");
  return j;
}

// Refuses members of obj that are not listed.
void only(const json& obj, const std::string& path, std::initializer_list<const char*> names) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* n : names) ok = ok || it.key() == n;
    if (!ok) fail(at(path, it.key()), "unknown member");
  }
}

// A field value as stored text: strings as they are, numbers as written.
std::string text_of(const json& v, const std::string& path) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
  // dump() writes the parsed value, so 12.50 comes out as 12.5; a string keeps its digits as
  // typed.
  if (v.is_number_float()) return v.dump();
  fail(path, "must be a string or a number");
}

// Checks a field's text against its stored form; "" is every form's empty value.
void check_form(const std::string& s, char form, const std::string& path) {
  if (s.find('\0') != std::string::npos) fail(path, "holds a zero byte");
  if (s.size() > 79) fail(path, "longer than 79 characters");
  // Blank fields must pass before the forms below, none of which accepts an empty text.
  if (s.empty()) return;
  // Takes 12, -12.50, 12. and .5, but not a lone point, a plus sign or thousands separators. Being
  // static, the patterns are compiled once and not for each field.
  static const std::regex money("-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)");
  static const std::regex digits("[0-9]+");
  switch (form) {
    case 'D':
      if (!is_date(s)) fail(path, "\"" + s + "\" is not a date MMDDYY");
      break;
    case 'M':
      if (!std::regex_match(s, money)) fail(path, "\"" + s + "\" is not an amount");
      break;
    case 'C':
      if (!std::regex_match(s, digits)) fail(path, "\"" + s + "\" is not a count");
      break;
    case 'P':
      if (!std::regex_match(s, digits)) fail(path, "\"" + s + "\" is not a phone number (digits only)");
      break;
    default:
      break;
  }
}

// A plain text value that is not a record field, up to max characters.
std::string plain(const json& v, const std::string& path, size_t max, bool required = false) {
  const std::string s = text_of(v, path);
  if (s.find('\0') != std::string::npos) fail(path, "holds a zero byte");
  if (s.size() > max) fail(path, "longer than " + std::to_string(max) + " characters");
  if (required && s.empty()) fail(path, "must not be empty");
  return s;
}

int32_t entry_number(const json& v, const std::string& path) {
  // The unsigned test comes first because is_number_integer() is also true of unsigned values, and
  // one too big for a long long would wrap when read as such. Thus 2147483648 is refused by the
  // first branch, and -5 is taken by the second.
  const bool fits = v.is_number_unsigned()
                        ? v.get<unsigned long long>() <= INT32_MAX
                        : v.is_number_integer() && v.get<long long>() >= INT32_MIN &&
                              v.get<long long>() <= INT32_MAX;
  if (!fits) fail(path, "must be an integer of 32 bits");
  return static_cast<int32_t>(v.get<long long>());
}

// The fields of one record, named after a layout, beside the members the
// caller handles itself (listed in `extra`).
struct Fields {
  std::vector<std::string> value;  // [0] unused, [1 .. count]
  std::string data;                // packed record
  const std::string& operator[](int field) const { return value[static_cast<size_t>(field)]; }
};

// Walks the members present, turns each into text, checks it against the form its layout gives and
// packs the result. Members in extra are passed over before the layout is asked, so the caller
// must read them itself. A limit of 0 means no limit on the packed size.
Fields fields_of(const json& obj, const std::string& path, const LAYOUT& layout,
                 std::initializer_list<const char*> extra, size_t limit) {
  need_object(obj, path);
  Fields f;
  // A field the description leaves out stays empty, which is why callers test a required field
  // with empty() and treat "" like a missing member.
  f.value.assign(static_cast<size_t>(layout.count) + 1, "");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool skip = false;
    for (const char* e : extra) skip = skip || it.key() == e;
    if (skip) continue;
    const std::string where = at(path, it.key());
    const int n = FIELDNUM(layout, it.key().c_str());
    if (n == 0) fail(where, std::string("unknown field of a ") + layout.name);
    const std::string s = text_of(it.value(), where);
    // FIELDNUM counts from 1, with 0 for no such field, while layout.fields counts from 0: field 3
    // is fields[2] but value[3].
    check_form(s, layout.fields[n - 1].form, where);
    f.value[static_cast<size_t>(n)] = s;
  }
  f.data = PACKFLDS(f.value);
  if (limit > 0 && f.data.size() > limit)
    fail(path, std::string("the ") + layout.name + " record takes " + std::to_string(f.data.size()) +
                   " bytes; its readers take at most " + std::to_string(limit));
  return f;
}

// Records of one file, refusing two with the same address.
struct FileBuilder {
  PLANFILE file;
  std::set<std::tuple<int, std::string, int32_t>> seen;
  void add(int type, const std::string& key, int32_t number, const std::string& data,
           const std::string& path, const char* what) {
    // Type, key and number together form the address. insert() gives false in second when the same
    // three are already there, so records that differ in just one of them may stand side by side.
    if (!seen.insert({type, key, number}).second)
      fail(path, std::string("a second ") + what + " with the key \"" + key + "\" and number " +
                     std::to_string(number) + " (give it another \"number\")");
    file.records.push_back(RECLINE{type, key, number, data});
  }
  void add(RECLINE r, const std::string& path, const char* what) { add(r.type, r.key, r.number, r.data, path, what); }
};

// Member of obj, or nullptr.
const json* member(const json& obj, const char* name) {
  // The pointer refers into obj, so obj must outlive it. A member written as null is found all the
  // same, and is then refused by the type checks applied to its value.
  auto it = obj.find(name);
  return it == obj.end() ? nullptr : &*it;
}

const json& required(const json& obj, const std::string& path, const char* name) {
  const json* v = member(obj, name);
  if (v == nullptr) fail(path, std::string("missing member \"") + name + "\"");
  return *v;
}

// Entry numbers of a list whose members may give their own "number". The
// numbers given are collected first, so that the ones handed out to the
// other members do not collide with them.
class Numbering {
 public:
  // Also makes sure that each list member is an object. Two equal numbers given by hand pass here;
  // FileBuilder refuses them only if type and key agree too.
  Numbering(const json& arr, const std::string& path) {
    for (size_t i = 0; i < arr.size(); i++) {
      need_object(arr[i], at(path, i));
      if (const json* n = member(arr[i], "number")) taken_.insert(entry_number(*n, at(at(path, i), "number")));
    }
  }
  // The number of the member obj at path: its own, else the lowest free one
  // above those handed out before.
  int32_t of(const json& obj, const std::string& path) {
    if (const json* n = member(obj, "number")) return entry_number(*n, at(path, "number"));
    while (taken_.count(next_)) next_++;
    // For three members of which only the last gives a number, 2, the results are 1, 3 and 2: the
    // second member skips the taken 2.
    return next_++;
  }

 private:
  std::set<int32_t> taken_;
  int32_t next_ = 1;
};

// One group: its business files.
class Group {
 public:
  Group(const std::string& path, char letter) : path_(path), letter_(letter) {}

  // Order matters: property_ref looks in props_, account_ref in accounts_, tenant_checks in
  // tenants_ and vendor_checks in vendors_, so the methods that fill these must run first. The
  // finished files are moved out at the end, so a Group can be built only once.
  void build(const json& g, PLAN* plan) {
    properties(g);
    ledger(g);
    units(g);
    tenants(g);
    owners(g);
    vendors(g);
    tenant_checks(g);
    vendor_checks(g);
    transactions(g);
    for (FileBuilder* f : {&prop_, &led_, &trans_, &ten_, &unit_, &own_, &ven_, &tchk_, &vchk_}) {
      plan->files.push_back(std::move(f->file));
    }
  }

  // Must run before build, which moves the files with their names into the plan. The group's
  // letter ends each base name, so group A gets ledgerA.fle and tenantA.fle, and groups with
  // different letters do not share a file name.
  void name_files() {
    const std::pair<FileBuilder*, const char*> names[] = {
        {&prop_, "proprty"}, {&led_, "ledger"}, {&trans_, "trans"}, {&ten_, "tenant"},
        {&unit_, "unit"},    {&own_, "owner"},  {&ven_, "vendor"},  {&tchk_, "tchecks"},
        {&vchk_, "vchecks"}};
    for (const auto& [f, base] : names) {
      f->file.name = std::string(base) + letter_ + ".fle";
      f->file.business = true;
    }
  }

 private:
  const json& list(const json& g, const char* name, std::string* path) {
    // An absent list is read as an empty one, so callers loop without a test. It is static because
    // a reference to it is returned.
    static const json empty = json::array();
    *path = at(path_, name);
    const json* v = member(g, name);
    return v == nullptr ? empty : need_array(*v, *path);
  }

  // The property id a record refers to, which must exist.
  std::string property_ref(const json& obj, const std::string& path) {
    const std::string where = at(path, "property");
    const std::string id = plain(required(obj, path, "property"), where, PRPKLEN, true);
    if (!props_.count(id)) fail(where, "no property \"" + id + "\" in this group");
    return id;
  }

  void properties(const json& g) {
    std::string path;
    const json& arr = list(g, "properties", &path);
    for (size_t i = 0; i < arr.size(); i++) {
      const std::string p = at(path, i);
      Fields f = fields_of(arr[i], p, PRPLAYOUT, {}, 512);
      const std::string& id = f[PRP_ID];
      if (id.empty()) fail(p, "missing member \"id\"");
      if (id.size() > PRPKLEN) fail(at(p, "id"), "longer than 10 characters");
      props_.insert(id);
      prop_.add(PROPENT(id, f.data), at(p, "id"), "property");
    }
  }

  void ledger(const json& g) {
    const std::string p = at(path_, "ledger");
    const json& l = need_object(required(g, path_, "ledger"), p);
    only(l, p, {"definition", "fiscal", "cash", "earn", "operating", "management", "multi",
                "accounts", "totals"});
    Fields def = fields_of(required(l, p, "definition"), at(p, "definition"), LDEFLAYOUT, {}, 30);
    if (def[LDEF_DIGITS].empty()) fail(at(p, "definition"), "missing member \"digits\"");
    led_.add(LDEFENT(def.data), at(p, "definition"), "definition");

    // Chart of accounts first: the settings below refer to it.
    if (const json* a = member(l, "accounts")) {
      const std::string ap = at(p, "accounts");
      need_array(*a, ap);
      for (size_t i = 0; i < a->size(); i++) {
        const std::string ep = at(ap, i);
        Fields f = fields_of((*a)[i], ep, ACCLAYOUT, {}, 512);
        const std::string& num = f[ACC_NUMBER];
        if (num.empty()) fail(ep, "missing member \"number\"");
        if (num.size() > ACCTLEN) fail(at(ep, "number"), "longer than 10 characters");
        accounts_.push_back(num);
        led_.add(ACCENT(num, f.data), at(ep, "number"), "account");
      }
    }
    // limit is one more than the longest text allowed, so a limit of 10 lets 9 characters through.
    // An account setting must name an entry of the chart; the other kind must be digits.
    auto setting = [&](const char* member_name, const char* key, size_t limit, bool account) {
      if (const json* v = member(l, member_name)) {
        const std::string sp = at(p, member_name);
        const std::string s = plain(*v, sp, limit - 1, true);
        if (account) account_ref(s, sp);
        if (!account && !std::regex_match(s, std::regex("[0-9]+"))) fail(sp, "must be a month number");
        led_.add(LSETENT(key, s), sp, "setting");
      }
    };
    setting("fiscal", "FISCAL", 10, false);
    if (const json* v = member(l, "fiscal")) {
      // setting() has already made sure of 1 to 9 digits, so the value is at most 999999999 and
      // stoi can neither overflow nor meet a text without digits.
      const int m = std::stoi(text_of(*v, at(p, "fiscal")));
      if (m < 1 || m > 12) fail(at(p, "fiscal"), "must be a month from 1 to 12");
    }
    setting("cash", "CASH", 15, true);
    setting("earn", "EARN", 20, true);
    // Stores a list as one record per element, keyed by the prefix and its place counted from 1:
    // the third operating account goes under OS3. Account elements must not be empty and must be
    // in the chart, whereas labels may be empty.
    auto numbered = [&](const char* member_name, const char* prefix, size_t max, size_t limit,
                        int type, bool account) {
      const json* v = member(l, member_name);
      if (v == nullptr) return;
      const std::string sp = at(p, member_name);
      need_array(*v, sp);
      if (v->size() > max) fail(sp, "at most " + std::to_string(max) + " entries");
      for (size_t i = 0; i < v->size(); i++) {
        const std::string ep = at(sp, i);
        const std::string s = plain((*v)[i], ep, limit - 1, account);
        if (account) account_ref(s, ep);
        const std::string key = prefix + std::to_string(i + 1);
        led_.add(type == LEDLABEL ? LABELENT(key, s) : LSETENT(key, s), ep, "setting");
      }
    };
    numbered("operating", "OS", 9, 128, LEDSET, true);
    numbered("management", "PM", 9, 20, LEDSET, true);
    numbered("multi", "MULTI", 5, 27, LEDLABEL, false);

    // Every property has a total record for every chart entry; the
    // description fills in the ones it names.
    std::map<std::string, std::string> totals;  // key -> data
    if (const json* t = member(l, "totals")) {
      const std::string tp = at(p, "totals");
      need_array(*t, tp);
      for (size_t i = 0; i < t->size(); i++) {
        const std::string ep = at(tp, i);
        Fields f = fields_of((*t)[i], ep, TOTLAYOUT, {"property", "account"}, 512);
        const std::string prop = property_ref((*t)[i], ep);
        const std::string acct = plain(required((*t)[i], ep, "account"), at(ep, "account"), ACCTLEN, true);
        account_ref(acct, at(ep, "account"));
        char key[KEY2LEN + 1];
        // This key has to equal the one TOTENT puts in its record, since the loop below finds the
        // described data by it.
        MAKKEY2(key, prop.c_str(), acct.c_str());
        if (!totals.emplace(key, f.data).second) fail(ep, "a second total for this property and account");
      }
    }
    // One record is made for each pair: 3 properties and 40 accounts give 120 totals. A pair the
    // description does not name keeps the data of EMPTYTOT.
    for (const std::string& prop : props_) {
      for (const std::string& acct : accounts_) {
        RECLINE r = TOTENT(prop, acct, EMPTYTOT());
        auto it = totals.find(r.key);
        if (it != totals.end()) r.data = it->second;
        led_.add(std::move(r), p, "total");
      }
    }
  }

  void account_ref(const std::string& acct, const std::string& path) {
    for (const std::string& a : accounts_)
      if (a == acct) return;
    fail(path, "no account \"" + acct + "\" in the chart of accounts");
  }

  void units(const json& g) {
    std::string path;
    const json& arr = list(g, "units", &path);
    for (size_t i = 0; i < arr.size(); i++) {
      const std::string p = at(path, i);
      // property is left out of the packed data; it reaches the record through the arguments of
      // UNITENT instead.
      Fields f = fields_of(arr[i], p, UNITLAYOUT, {"property"}, 256);
      const std::string prop = property_ref(arr[i], p);
      if (f[UNIT_NUMBER].empty()) fail(p, "missing member \"unit_number\"");
      unit_.add(UNITENT(prop, f[UNIT_NUMBER], f.data), p, "unit");
    }
  }

  struct Tenant {
    std::string property, key;
    int32_t number;
  };

  void tenants(const json& g) {
    std::string path;
    const json& arr = list(g, "tenants", &path);
    Numbering numbers(arr, path);
    for (size_t i = 0; i < arr.size(); i++) {
      const std::string p = at(path, i);
      Fields f = fields_of(arr[i], p, TENLAYOUT, {"property", "number"}, 0);
      const std::string prop = property_ref(arr[i], p);
      if (f[TEN_NAME].empty()) fail(p, "missing member \"name\"");
      const int32_t number = numbers.of(arr[i], p);
      RECLINE e[2];
      TENENTS(prop, f[TEN_NAME], f[TEN_UNIT], number, f.data, e);
      // The key is copied here, before the next line moves e[0] away.
      tenants_.push_back(Tenant{prop, e[0].key, number});
      ten_.add(std::move(e[0]), p, "tenant");
      ten_.add(std::move(e[1]), p, "tenant in this unit");
    }
    // The message lines go into the tenant file as one entry beside the tenants. Blank lines are
    // allowed, since plain is not told that the text is required.
    if (const json* m = member(g, "message")) {
      const std::string mp = at(path_, "message");
      need_array(*m, mp);
      if (m->size() > MSGLINES) fail(mp, "at most 10 lines");
      std::vector<std::string> lines;
      for (size_t i = 0; i < m->size(); i++) lines.push_back(plain((*m)[i], at(mp, i), MSGLINE - 1));
      ten_.add(MSGENT(lines), mp, "message");
    }
  }

  void owners(const json& g) {
    std::string path;
    const json& arr = list(g, "owners", &path);
    for (size_t i = 0; i < arr.size(); i++) {
      const std::string p = at(path, i);
      Fields f = fields_of(arr[i], p, OWNLAYOUT, {"property"}, 512);
      const std::string prop = property_ref(arr[i], p);
      if (f[OWN_NAME].empty()) fail(p, "missing member \"name\"");
      own_.add(OWNENT(prop, f[OWN_NAME], f.data), p, "owner");
    }
  }

  void vendors(const json& g) {
    std::string path;
    const json& arr = list(g, "vendors", &path);
    for (size_t i = 0; i < arr.size(); i++) {
      const std::string p = at(path, i);
      Fields f = fields_of(arr[i], p, VENLAYOUT, {}, 256);
      if (f[VEN_ID].empty()) fail(p, "missing member \"id\"");
      // The id is kept in the form VENKEY gives it. vendor_checks converts its id the same way, so
      // both sides are compared as keys and not as typed.
      vendors_.insert(VENKEY(f[VEN_ID]));
      ven_.add(VENENT(f[VEN_ID], f.data), at(p, "id"), "vendor");
    }
  }

  // Checks without a number get 0 and are not numbered in turn as tenants are, so a second one at
  // the same key needs a number of its own to be told apart.
  int32_t optional_number(const json& obj, const std::string& path) {
    const json* n = member(obj, "number");
    return n == nullptr ? 0 : entry_number(*n, at(path, "number"));
  }

  void tenant_checks(const json& g) {
    std::string path;
    const json& arr = list(g, "tenant_checks", &path);
    for (size_t i = 0; i < arr.size(); i++) {
      const std::string p = at(path, i);
      Fields f = fields_of(arr[i], p, TCHKLAYOUT, {"property", "tenant", "tenant_number", "number"}, 0);
      const std::string prop = property_ref(arr[i], p);
      const std::string tp = at(p, "tenant");
      const std::string name = plain(required(arr[i], p, "tenant"), tp, 79, true);
      // Must come out like the key of a tenant's first entry, which tenants() stored in tenants_.
      const std::string key = PRPKEY(prop) + TENKEY(name);
      const json* tn = member(arr[i], "tenant_number");
      const int32_t want = tn == nullptr ? 0 : entry_number(*tn, at(p, "tenant_number"));
      const Tenant* found = nullptr;
      int matches = 0;
      // Counts the tenants that fit. If two with this key have the numbers 1 and 4, a check
      // without tenant_number matches twice and is refused; with tenant_number 4 it matches once.
      for (const Tenant& t : tenants_) {
        if (t.key == key && (tn == nullptr || t.number == want)) {
          found = &t;
          matches++;
        }
      }
      if (matches == 0) fail(tp, "no tenant \"" + name + "\" of property \"" + prop + "\"");
      if (matches > 1) fail(tp, "several tenants have this name key; give \"tenant_number\"");
      tchk_.add(TCHKENT(prop, name, found->number, f[TCHK_DATE], optional_number(arr[i], p), f.data), p,
                "check of this tenant on this date");
    }
  }

  void vendor_checks(const json& g) {
    std::string path;
    const json& arr = list(g, "vendor_checks", &path);
    for (size_t i = 0; i < arr.size(); i++) {
      const std::string p = at(path, i);
      Fields f = fields_of(arr[i], p, VCHKLAYOUT, {"vendor", "number"}, 256);
      const std::string vp = at(p, "vendor");
      const std::string id = plain(required(arr[i], p, "vendor"), vp, 79, true);
      if (!vendors_.count(VENKEY(id))) fail(vp, "no vendor \"" + id + "\"");
      vchk_.add(VCHKENT(id, f[VCHK_DATE], optional_number(arr[i], p), f.data), p,
                "check of this vendor on this date");
    }
  }

  void transactions(const json& g) {
    std::string path;
    const json& arr = list(g, "transactions", &path);
    Numbering numbers(arr, path);
    for (size_t i = 0; i < arr.size(); i++) {
      const std::string p = at(path, i);
      Fields f = fields_of(arr[i], p, TRNLAYOUT, {"property", "number"}, 256);
      const std::string prop = property_ref(arr[i], p);
      if (f[TRN_ACCOUNT].empty()) fail(p, "missing member \"account\"");
      account_ref(f[TRN_ACCOUNT], at(p, "account"));
      const int32_t number = numbers.of(arr[i], p);
      RECLINE e[2];
      // A transaction becomes two records in the same file, made from the same fields and number.
      TRNENTS(prop, f[TRN_ACCOUNT], f[TRN_DATE], number, f.data, e);
      trans_.add(std::move(e[0]), p, "transaction");
      trans_.add(std::move(e[1]), p, "transaction");
    }
  }

  std::string path_;
  char letter_;
  std::set<std::string> props_, vendors_;
  std::vector<std::string> accounts_;
  std::vector<Tenant> tenants_;
  FileBuilder prop_, led_, trans_, ten_, unit_, own_, ven_, tchk_, vchk_;
};

void build_plan(const json& root, PLAN* plan) {
  need_object(root, "");
  only(root, "", {"drive", "screen_type", "bill_type", "chain", "groups"});

  FileBuilder sys;
  sys.file.name = "system.fle";
  // These entries come from TERMENTS and not from the description, so a fault in them has no place
  // to name and is reported at the root.
  for (RECLINE& e : TERMENTS()) sys.add(std::move(e), "", "setting");
  std::string drive;
  if (const json* d = member(root, "drive")) {
    drive = plain(*d, "/drive", 19);
    // Takes names parted by single slashes, with one more allowed at the end: data/x and data/
    // pass, while /data and data//x do not.
    static const std::regex safe("[A-Za-z0-9._-]+(/[A-Za-z0-9._-]+)*/?");
    if (!drive.empty()) {
      // Dots are legal in names, so the components . and .. need a test of their own. The added
      // slashes let one search find them at either end too: a/.. becomes /a/../ and is refused,
      // while a..b is not.
      if (!std::regex_match(drive, safe) || ("/" + drive + "/").find("/../") != std::string::npos ||
          ("/" + drive + "/").find("/./") != std::string::npos)
        fail("/drive", "must be a relative directory below the installation (letters, digits, . _ - and /)");
    }
  }
  plan->drive = drive;
  sys.add(SYSSETENT("DRIVE", drive), "/drive", "setting");
  if (const json* v = member(root, "screen_type"))
    sys.add(SYSSETENT("SCRTYPE", plain(*v, "/screen_type", 9)), "/screen_type", "setting");
  if (const json* v = member(root, "bill_type"))
    sys.add(SYSSETENT("BILLTYPE", plain(*v, "/bill_type", 9)), "/bill_type", "setting");

  FileBuilder chain;
  chain.file.name = "chain.fle";
  if (const json* c = member(root, "chain")) {
    need_object(*c, "/chain");
    only(*c, "/chain", {"group", "property", "date"});
    if (const json* v = member(*c, "group"))
      chain.add(CHAINENT("GROUP", plain(*v, "/chain/group", 1, true)), "/chain/group", "entry");
    if (const json* v = member(*c, "property"))
      chain.add(CHAINENT("CURPROP", plain(*v, "/chain/property", PRPKLEN)), "/chain/property", "entry");
    if (const json* v = member(*c, "date")) {
      // A date from January to September must be given as a string, since a JSON number cannot
      // begin with 0 and would come out one character short.
      const std::string date = plain(*v, "/chain/date", 6);
      check_form(date, 'D', "/chain/date");
      // check_form lets an empty text pass, so the length is tested here to refuse it.
      if (date.size() != 6) fail("/chain/date", "must be a date MMDDYY");
      chain.add(CHAINENT("DATE", date), "/chain/date", "entry");
    }
  }

  // Group files wait here because system.fle and chain.fle come first in the plan, yet system.fle
  // still gains a record from each group in the loop.
  std::vector<PLANFILE> business;
  if (const json* gs = member(root, "groups")) {
    need_array(*gs, "/groups");
    std::set<char> letters;
    for (size_t i = 0; i < gs->size(); i++) {
      const std::string gp = at("/groups", i);
      const json& g = need_object((*gs)[i], gp);
      only(g, gp, {"id", "type", "description", "ledger", "properties", "units", "tenants", "message",
                   "owners", "vendors", "tenant_checks", "vendor_checks", "transactions"});
      const std::string id = plain(required(g, gp, "id"), at(gp, "id"), 1, true);
      if (id[0] < 'A' || id[0] > 'Z') fail(at(gp, "id"), "must be one upper-case letter");
      // The letter is part of the group's file names, so two groups with one letter would produce
      // the same names.
      if (!letters.insert(id[0]).second) fail(at(gp, "id"), "a second group " + id);
      const std::string type = plain(required(g, gp, "type"), at(gp, "type"), 1, true);
      if (type[0] < 'A' || type[0] > 'Z') fail(at(gp, "type"), "must be one upper-case letter (R, C, M, B ...)");
      const json* dv = member(g, "description");
      const std::string desc = dv == nullptr ? "" : plain(*dv, at(gp, "description"), 79);
      RECLINE rec = GROUPENT(id, type, desc);
      if (rec.data.size() > 50) fail(at(gp, "description"), "the group record takes more than 50 bytes");
      sys.add(std::move(rec), gp, "group");
      Group group(gp, id[0]);
      group.name_files();
      PLAN part;
      group.build(g, &part);
      for (auto& f : part.files) business.push_back(std::move(f));
    }
  }
  plan->files.push_back(std::move(sys.file));
  plan->files.push_back(std::move(chain.file));
  for (auto& f : business) plan->files.push_back(std::move(f));
}

}  // namespace

bool describe(const std::string& text, PLAN* plan, std::string* why) {
  json root;
  try {
    // Text that is not JSON is told apart from a well-formed description with wrong content. plan
    // keeps what it held in the first case and is cleared in the second.
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    *why = std::string("description is not valid JSON: ") + e.what();
    return false;
  }
  try {
    *plan = PLAN{};
    // build_plan adds files only after its last check, so a Fault leaves the plan without files.
    // The message joins place and reason, as in "/groups/0/id: must be one upper-case letter".
    build_plan(root, plan);
  } catch (const Fault& f) {
    *why = f.where + ": " + f.what;
    return false;
  }
  return true;
}
