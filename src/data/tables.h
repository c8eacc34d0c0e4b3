// The column catalogue: every record kind of an installation as a table with
// named, typed columns, for the tools that take the data out (zuldata
// export). One table per record kind, one row per record: first the columns
// the entry's address supplies (the group, and where the key holds them the
// property, the tenant's or transaction's entry number, the vendor, the
// account), then one column per field of the record's layout (records.h),
// named as the layout names it (less the fields that hold nothing for a
// user: the reserved fields of an account total, the scratch fields of the
// delinquency report in a tenant), typed by the field's stored form:
//
//   form 'T' text, 'P' phone  -> TCOLTEXT
//   form 'D' date MMDDYY      -> TCOLDATE (the date 19YY-MM-DD)
//   form 'M' money            -> TCOLMONEY (a decimal number)
//   form 'C' count            -> TCOLINT (a whole number)
//
// Every format (CSV, workbook, SQLite, PostgreSQL) builds its tables from
// this catalogue alone: no table or column name ever comes from the data.
#pragma once

#include <string>

#include "data/records.h"

enum TCOLTYPE : char { TCOLTEXT = 'T', TCOLINT = 'I', TCOLMONEY = 'M', TCOLDATE = 'D' };

// Where a column that is not a field of the record takes its value.
enum TKEYCOL : char {
  TKGROUP = 'G',     // the group letter of the file
  TKPROPERTY = 'P',  // key characters 1-10, the property id (blanks cut)
  TKENTRY = 'E',     // the entry's number (a tenant's or transaction's number)
  TKTENANT = 'N',    // key characters 20-29, the tenant's entry number (tenant checks)
  TKVENDOR = 'V',    // key characters 1-5, the vendor id (blanks cut)
  TKACCOUNT = 'A',   // key characters from 11 on, the account number
  TKNAME = 'K',      // the whole key (a setting's name)
  TKVALUE = 'S',     // the record's data as one text (a setting's value)
};

struct TKEYDEF {
  TKEYCOL from;
  const char* name;  // column name
  TCOLTYPE type;
};

struct TABLEDEF {
  const char* name;         // table name: "tenants", "account_totals" ...
  const char* file;         // base name of the file ("tenant"); "system" for system.fle
  int types[2];             // record types read into the table; 0 ends the list
  const TKEYDEF* keys;      // address columns, in order
  int nkeys;
  const LAYOUT* layout;     // the field columns; nullptr when there are none
  const char* omit;         // layout fields named with this beginning are no columns; nullptr: none
  // The columns (names separated by blanks) that name a row: the table's
  // primary key in the databases; nullptr when no columns the file's key
  // makes unique name a row.
  const char* pkey;
  // Columns other tables join on, each list an index in the databases.
  const char* index[3];
};

extern const TABLEDEF TABLES[];
extern const int TABLECNT;

// Columns of a table: address columns first, then the layout's fields.
int TCOLCOUNT(const TABLEDEF& t);
const char* TCOLNAME(const TABLEDEF& t, int column);
TCOLTYPE TCOLTYPEOF(const TABLEDEF& t, int column);
// The field number (1-based) of a field column, 0 for an address column.
int TCOLFIELD(const TABLEDEF& t, int column);

// The column type of a stored form ('T', 'P', 'D', 'M', 'C').
TCOLTYPE TFORMTYPE(char form);

// A stored value as its column type wants it. An empty field is a missing
// value: false, out empty, bad false. Text is given unchanged. Of a date,
// money or integer blanks at either end are cut first; then true with out
// set, or false with bad set when the text is not of the type: a date is
// six digits MMDDYY of a real date, given as "19YY-MM-DD"; money an
// optional '-', digits with an optional '.' and decimals, given without
// leading zeros or a lone point ("-012.5" as "-12.5", ".5" as "0.5", "12."
// as "12"); an integer an optional '-' and 1 to 18 digits, given without
// leading zeros.
bool TVALUE(TCOLTYPE type, const std::string& stored, std::string* out, bool* bad);
