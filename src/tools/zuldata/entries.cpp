/*
 * Turns plain strings into the records of the data files. The key functions let the MAK routines
 * lay out fixed-width key parts, and the ENT functions join those parts with a type, a number and
 * NUL-ended data into a RECLINE. Where a record needs a second entry to be found by, both are made
 * in one call and share a number. Nothing here reports an error, so values must be checked
 * beforehand.
 */
#include "tools/zuldata/entries.h"

#include <utility>

#include "data/keys.h"
#include "data/records.h"
#include "data/ansi.h"

// Fields count from 1, so values[0] is skipped: {"", "a", "", "b"} gives a, NUL, NUL, b, NUL. An
// empty value keeps its NUL, or later fields would move up.
std::string PACKFLDS(const std::vector<std::string>& values) {
  std::string data;
  for (size_t n = 1; n < values.size(); n++) {
    data += values[n];
    data += '\0';
  }
  return data;
}

// Adding the literal "\0" would append nothing, as it reads as an empty string.
std::string WITHNUL(const std::string& s) { return s + std::string(1, '\0'); }

std::string PRPKEY(const std::string& id) {
  char k[PRPKLEN + 1];
  MAKPRPKE(k, id.c_str());
  return k;
}

std::string TENKEY(const std::string& name) {
  char k[TENKLEN + 1];
  MAKTENKE(k, name.c_str());
  return k;
}

std::string VENKEY(const std::string& id) {
  char k[VENKLEN + 1];
  MAKVENKE(k, id.c_str());
  return k;
}

std::string DATKEY(const std::string& date) {
  char k[DATKLEN + 1];
  MAKDATKE(k, date.c_str());
  return k;
}

// The number 1 becomes 0000000001; the leading zeros make byte order agree with numeric order.
std::string RECKEY(int32_t number) {
  char k[RECKLEN + 1];
  MAKRECKE(k, number);
  return k;
}

std::vector<RECLINE> TERMENTS() {
  std::vector<RECLINE> out;
  // The length comes from the table because the data may hold NULs, and null data must not reach
  // the string constructor.
  for (const ANSIENT& e : ANSISET)
    out.push_back(RECLINE{e.type, e.key, e.number,
                          e.data == nullptr ? "" : std::string(e.data, static_cast<size_t>(e.len))});
  return out;
}

RECLINE SYSSETENT(const std::string& key, const std::string& value) {
  return RECLINE{SYSSET, key, 0, WITHNUL(value)};
}

RECLINE GROUPENT(const std::string& id, const std::string& type, const std::string& desc) {
  return RECLINE{SYSGROUP, id, 0, WITHNUL(id) + WITHNUL(type) + WITHNUL(desc)};
}

RECLINE CHAINENT(const std::string& key, const std::string& value) {
  return RECLINE{CHAINREC, key, 0, WITHNUL(value)};
}

// The key is the bare id, not the padded form PRPKEY gives the other records.
RECLINE PROPENT(const std::string& id, std::string data) { return RECLINE{PROPREC, id, 0, std::move(data)}; }

// The unit goes through TENKEY, so it takes the same width as a tenant name.
RECLINE UNITENT(const std::string& property, const std::string& unit, std::string data) {
  return RECLINE{UNITREC, PRPKEY(property) + TENKEY(unit), 0, std::move(data)};
}

// out must have room for two records.
void TENENTS(const std::string& property, const std::string& name, const std::string& unit,
             int32_t number, std::string data, RECLINE out[2]) {
  const std::string key = PRPKEY(property) + TENKEY(name);
  out[0] = RECLINE{TENNAME, key, number, std::move(data)};
  out[1] = RECLINE{TENUNIT, PRPKEY(property) + TENKEY(unit), number, WITHNUL(key)};
}

RECLINE MSGENT(const std::vector<std::string>& lines) {
  std::string data(MSGLINES * MSGLINE, '\0');
  // Lines past MSGLINES are dropped and long ones cut to MSGLINE - 1, which leaves a NUL at the
  // end of each. Replacing equal lengths keeps the block's size fixed.
  for (size_t i = 0; i < lines.size() && i < MSGLINES; i++) {
    const std::string line = lines[i].substr(0, MSGLINE - 1);
    data.replace(i * MSGLINE, line.size(), line);
  }
  return RECLINE{TENMSG, "MESSAGE", 0, data};
}

RECLINE OWNENT(const std::string& property, const std::string& name, std::string data) {
  return RECLINE{OWNREC, PRPKEY(property) + TENKEY(name), 0, std::move(data)};
}

RECLINE VENENT(const std::string& id, std::string data) { return RECLINE{VENREC, VENKEY(id), 0, std::move(data)}; }

// tenant_number is part of the key and says whose check it is; number is the record's own.
RECLINE TCHKENT(const std::string& property, const std::string& tenant, int32_t tenant_number,
                const std::string& date, int32_t number, std::string data) {
  return RECLINE{CHKREC, PRPKEY(property) + TENKEY(tenant) + RECKEY(tenant_number) + DATKEY(date), number,
                 std::move(data)};
}

RECLINE VCHKENT(const std::string& vendor, const std::string& date, int32_t number, std::string data) {
  return RECLINE{CHKREC, VENKEY(vendor) + DATKEY(date), number, std::move(data)};
}

RECLINE LDEFENT(std::string data) { return RECLINE{LEDDEF, "", LEDDEFNO, std::move(data)}; }

RECLINE LSETENT(const std::string& key, const std::string& value) {
  return RECLINE{LEDSET, key, 0, WITHNUL(value)};
}

RECLINE LABELENT(const std::string& key, const std::string& value) {
  return RECLINE{LEDLABEL, key, 0, WITHNUL(value)};
}

RECLINE ACCENT(const std::string& number, std::string data) { return RECLINE{LEDACCT, number, 0, std::move(data)}; }

RECLINE TOTENT(const std::string& property, const std::string& account, std::string data) {
  char key[KEY2LEN + 1];
  MAKKEY2(key, property.c_str(), account.c_str());
  return RECLINE{LEDTOTAL, key, 0, std::move(data)};
}

std::string EMPTYTOT() { return std::string(TOTFLDS, '\0'); }

// The shared number is the one link from the index entry to its transaction, so both must be added
// with it unchanged.
void TRNENTS(const std::string& property, const std::string& account, const std::string& date,
             int32_t number, std::string data, RECLINE out[2]) {
  char key[TRNKLEN + 1];
  MAKTRNKE(key, property.c_str(), account.c_str(), date.c_str());
  out[0] = RECLINE{TRNREC, "", number, std::move(data)};
  out[1] = RECLINE{TRNINDEX, key, number, ""};
}
