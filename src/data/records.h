// Record layouts of the business files: record types, field counts and the
// number of every field, so that code reads TEN_BASERENT, not 26.
//
// Each layout is listed once below as X(constant, field number, name, form);
// the list makes the constants here and the name table (records.cpp) that
// the data tool uses to read records described by field name.
#pragma once

#include <cstdint>

// ---- Record types -------------------------------------------------------
constexpr int SYSMAST = 1;    // system.fle: "MASTER" marker
constexpr int SYSTERM = 2;    // system.fle: terminal settings
constexpr int SYSSET = 3;     // system.fle: "DRIVE", "SCRTYPE", "BILLTYPE"
constexpr int SYSGROUP = 4;   // system.fle: group records, key = group letter
constexpr int CHAINREC = 1;   // chain.fle: "GROUP", "CURPROP", "DATE"
constexpr int TENNAME = 1;    // tenant: property key + MAKTENKE(name)
constexpr int TENUNIT = 2;    // tenant: property key + MAKTENKE(unit); data = type-1 key
constexpr int TENMSG = 10;    // tenant: "MESSAGE", the billing message
constexpr int UNITREC = 1;    // unit: property key + MAKTENKE(unit number)
constexpr int PROPREC = 1;    // proprty: the property id
constexpr int OWNREC = 1;     // owner: property key + MAKTENKE(owner name)
constexpr int VENREC = 1;     // vendor: MAKVENKE(id)
constexpr int CHKREC = 1;     // tchecks, vchecks
constexpr int LEDACCT = 1;    // ledger: account, key = account number
constexpr int LEDTOTAL = 2;   // ledger: account total, key = MAKKEY2
constexpr int LEDDEF = 10;    // ledger: definition, key "", number LEDDEFNO
constexpr int LEDSET = 11;    // ledger: "FISCAL", "CASH", "EARN", "O...", "PM1"-"PM9"
constexpr int LEDLABEL = 12;  // ledger: "MULTI1"-"MULTI5"
constexpr int TRNREC = 1;     // trans: key "", number = transaction number
constexpr int TRNINDEX = 3;   // trans: MAKTRNKE, same number, no data
constexpr int32_t LEDDEFNO = 1;

constexpr int MSGLINES = 10;  // billing message: 10 lines of MSGLINE bytes
constexpr int MSGLINE = 70;

// ---- Layouts --------------------------------------------------------------
#define ZUL_TENANT_FIELDS(X)                                                   \
  X(TEN_UNIT, 1, "unit_number", 'T') X(TEN_NAME, 2, "name", 'T')                         \
  X(TEN_ADDRESS, 3, "address", 'T') X(TEN_CITYST, 4, "city_state", 'T')                  \
  X(TEN_ZIP, 5, "zip", 'T') X(TEN_PHONE, 6, "phone", 'P') X(TEN_SSNUM, 7, "ss_number", 'T')   \
  X(TEN_LICENSE, 8, "drivers_license", 'T') X(TEN_2NAME, 9, "second_name", 'T')          \
  X(TEN_2ADDR, 10, "second_address", 'T') X(TEN_2CITYST, 11, "second_city_state", 'T')   \
  X(TEN_2ZIP, 12, "second_zip", 'T') X(TEN_2PHONE, 13, "second_phone", 'P')              \
  X(TEN_LEASETYP, 14, "lease_type", 'T') X(TEN_LEASEBEG, 15, "lease_start", 'D')         \
  X(TEN_LEASEADJ, 16, "lease_adjustment", 'D') X(TEN_LEASEEXP, 17, "lease_expiration", 'D') \
  X(TEN_DUEDAY, 18, "day_due", 'C') X(TEN_TIMESLATE, 19, "times_late", 'C')              \
  X(TEN_NSF, 20, "nsf_count", 'C') X(TEN_LASTNOTE, 21, "last_notice", 'D')               \
  X(TEN_DEPOSIT, 22, "security_deposit", 'M') X(TEN_DEPDATE, 23, "deposit_date", 'D')    \
  X(TEN_LASTRENT, 24, "last_months_rent", 'M') X(TEN_CLEANFEE, 25, "cleaning_fee", 'M')  \
  X(TEN_BASERENT, 26, "base_rent", 'M') X(TEN_OTHERFEE, 27, "other_fees", 'M')           \
  X(TEN_OTHERCHG, 28, "other_charges", 'M') X(TEN_LATEFEE, 29, "late_fee", 'M')          \
  X(TEN_YTDRENT, 30, "ytd_rent", 'M') X(TEN_BALANCE, 31, "balance", 'M')                 \
  X(TEN_MAINT, 32, "maintenance", 'T') X(TEN_USERDEF, 33, "user_defined", 'T')           \
  X(TEN_CPI, 34, "cpi", 'T') X(TEN_ALTNAME, 35, "alt_name", 'T')                         \
  X(TEN_ALTADDR, 36, "alt_address", 'T') X(TEN_ALTCITYST, 37, "alt_city_state", 'T')     \
  X(TEN_ALTZIP, 38, "alt_zip", 'T') X(TEN_ALTPHONE, 39, "alt_phone", 'P')                \
  X(TEN_RECVMTD, 40, "received_mtd", 'M') X(TEN_FLAGS, 41, "posting_flags", 'T')         \
  X(TEN_DELINQ, 42, "delinquent_since", 'D') X(TEN_LATEDUE, 43, "late_fees_due", 'M')    \
  X(TEN_RES44, 44, "reserved_44", 'T') X(TEN_RES45, 45, "reserved_45", 'T')              \
  X(TEN_RES46, 46, "reserved_46", 'T') X(TEN_WORK47, 47, "work_47", 'T')                 \
  X(TEN_WORK48, 48, "work_48", 'T') X(TEN_WORK49, 49, "work_49", 'T')                    \
  X(TEN_WORK50, 50, "work_50", 'T') X(TEN_RES51, 51, "reserved_51", 'T')                 \
  X(TEN_MULTI1, 52, "multi_1", 'T') X(TEN_MULTI2, 53, "multi_2", 'T')                    \
  X(TEN_MULTI3, 54, "multi_3", 'T') X(TEN_MULTI4, 55, "multi_4", 'T')                    \
  X(TEN_MULTI5, 56, "multi_5", 'T') X(TEN_SQFT, 57, "sq_ft", 'C')

#define ZUL_UNIT_FIELDS(X)                                                     \
  X(UNIT_NUMBER, 1, "unit_number", 'T') X(UNIT_SIZE, 2, "size", 'C')                     \
  X(UNIT_DESC, 3, "description", 'T') X(UNIT_AVAIL, 4, "when_available", 'D')            \
  X(UNIT_STATUS, 5, "status", 'T') X(UNIT_USER1, 6, "user_defined_1", 'T')               \
  X(UNIT_USER2, 7, "user_defined_2", 'T') X(UNIT_UPDATED, 8, "last_update", 'D')         \
  X(UNIT_VACATED, 9, "date_vacated", 'D') X(UNIT_POTRENT, 10, "potential_rent", 'M')

#define ZUL_PROPERTY_FIELDS(X)                                                 \
  X(PRP_ID, 1, "id", 'T') X(PRP_NAME, 2, "name", 'T') X(PRP_ADDR1, 3, "address_1", 'T')       \
  X(PRP_ADDR2, 4, "address_2", 'T') X(PRP_CITYST, 5, "city_state", 'T')                  \
  X(PRP_ZIP, 6, "zip", 'T') X(PRP_MANAGER, 7, "manager", 'T')                            \
  X(PRP_MGRPHONE, 8, "manager_phone", 'P') X(PRP_FISCAL, 9, "fiscal_begins", 'T')        \
  X(PRP_INSCO, 10, "insurance_company", 'T') X(PRP_INSPHONE, 11, "insurance_phone", 'P') \
  X(PRP_POLICY, 12, "policy_number", 'T') X(PRP_INSEXP, 13, "insurance_expiration", 'D') \
  X(PRP_INSVALUE, 14, "insured_value", 'M') X(PRP_TYPE, 15, "property_type", 'T')        \
  X(PRP_UNITS, 16, "number_of_units", 'C') X(PRP_BLDGSQFT, 17, "building_sq_ft", 'C')    \
  X(PRP_LANDSQFT, 18, "land_sq_ft", 'C') X(PRP_RENTSQFT, 19, "rentable_sq_ft", 'C')      \
  X(PRP_LEGAL, 20, "legal_description", 'T') X(PRP_COST, 21, "property_cost", 'M')       \
  X(PRP_MARKET, 22, "market_value", 'M') X(PRP_AGENT, 23, "leasing_agent", 'T')          \
  X(PRP_AGENTPH, 24, "leasing_agent_phone", 'P') X(PRP_PARKING, 25, "parking_spaces", 'C') \
  X(PRP_MGTCO, 26, "management_company", 'T') X(PRP_MGTADDR, 27, "management_address", 'T') \
  X(PRP_MGTCITY, 28, "management_city_state", 'T') X(PRP_MGTZIP, 29, "management_zip", 'T') \
  X(PRP_MGTPHONE, 30, "management_phone", 'P') X(PRP_MGTFEES, 31, "management_fees", 'T') \
  X(PRP_RES32, 32, "reserved_32", 'T') X(PRP_MULTI1, 33, "multi_1", 'M')                 \
  X(PRP_MULTI2, 34, "multi_2", 'M') X(PRP_MULTI3, 35, "multi_3", 'M')                    \
  X(PRP_MULTI4, 36, "multi_4", 'M') X(PRP_MULTI5, 37, "multi_5", 'M')

#define ZUL_OWNER_FIELDS(X)                                                    \
  X(OWN_NAME, 1, "name", 'T') X(OWN_ADDR1, 2, "address_1", 'T') X(OWN_ADDR2, 3, "address_2", 'T') \
  X(OWN_CITYST, 4, "city_state", 'T') X(OWN_ZIP, 5, "zip", 'T') X(OWN_PHONE, 6, "phone", 'P') \
  X(OWN_CONTACT, 7, "contact", 'T') X(OWN_INTEREST, 8, "interest", 'T')                  \
  X(OWN_TAXID, 9, "tax_id", 'T')

#define ZUL_VENDOR_FIELDS(X)                                                   \
  X(VEN_ID, 1, "id", 'T') X(VEN_NAME, 2, "name", 'T') X(VEN_ADDRESS, 3, "address", 'T')       \
  X(VEN_CITYST, 4, "city_state", 'T') X(VEN_ZIP, 5, "zip", 'T') X(VEN_PHONE, 6, "phone", 'P') \
  X(VEN_TAXID, 7, "tax_id", 'T') X(VEN_YTDPAID, 8, "ytd_payments", 'M')                  \
  X(VEN_TYPE, 9, "type", 'T') X(VEN_RES10, 10, "reserved_10", 'T')

#define ZUL_TCHECK_FIELDS(X)                                                   \
  X(TCHK_RES1, 1, "reserved_1", 'T') X(TCHK_RES2, 2, "reserved_2", 'T')                  \
  X(TCHK_DATE, 3, "date", 'D') X(TCHK_AMOUNT, 4, "amount", 'M')                          \
  X(TCHK_NUMBER, 5, "check_number", 'T') X(TCHK_RES6, 6, "reserved_6", 'T')

#define ZUL_VCHECK_FIELDS(X)                                                   \
  X(VCHK_RES1, 1, "reserved_1", 'T') X(VCHK_DATE, 2, "date", 'D')                        \
  X(VCHK_AMOUNT, 3, "amount", 'M') X(VCHK_NUMBER, 4, "check_number", 'T')                \
  X(VCHK_CLEARED, 5, "cleared", 'T')

#define ZUL_GROUP_FIELDS(X) X(GRP_ID, 1, "id", 'T') X(GRP_TYPE, 2, "type", 'T') X(GRP_DESC, 3, "description", 'T')

#define ZUL_LEDDEF_FIELDS(X)                                                   \
  X(LDEF_ASSETLO, 1, "asset_low", 'T') X(LDEF_ASSETHI, 2, "asset_high", 'T')             \
  X(LDEF_LIABLO, 3, "liability_low", 'T') X(LDEF_LIABHI, 4, "liability_high", 'T')       \
  X(LDEF_CAPLO, 5, "capital_low", 'T') X(LDEF_CAPHI, 6, "capital_high", 'T')             \
  X(LDEF_INCLO, 7, "income_low", 'T') X(LDEF_INCHI, 8, "income_high", 'T')               \
  X(LDEF_EXPLO, 9, "expense_low", 'T') X(LDEF_EXPHI, 10, "expense_high", 'T')            \
  X(LDEF_DIGITS, 11, "digits", 'C')

#define ZUL_ACCOUNT_FIELDS(X) X(ACC_NUMBER, 1, "number", 'T') X(ACC_NAME, 2, "name", 'T')

#define ZUL_TOTAL_FIELDS(X)                                                    \
  X(TOT_MTD, 1, "mtd", 'M') X(TOT_CURRENT, 2, "current", 'M') X(TOT_RES3, 3, "reserved_3", 'T') \
  X(TOT_BUDJAN, 4, "budget_jan", 'M') X(TOT_BUDFEB, 5, "budget_feb", 'M')                \
  X(TOT_BUDMAR, 6, "budget_mar", 'M') X(TOT_BUDAPR, 7, "budget_apr", 'M')                \
  X(TOT_BUDMAY, 8, "budget_may", 'M') X(TOT_BUDJUN, 9, "budget_jun", 'M')                \
  X(TOT_BUDJUL, 10, "budget_jul", 'M') X(TOT_BUDAUG, 11, "budget_aug", 'M')              \
  X(TOT_BUDSEP, 12, "budget_sep", 'M') X(TOT_BUDOCT, 13, "budget_oct", 'M')              \
  X(TOT_BUDNOV, 14, "budget_nov", 'M') X(TOT_BUDDEC, 15, "budget_dec", 'M')              \
  X(TOT_RES16, 16, "reserved_16", 'T') X(TOT_JAN, 17, "month_jan", 'M')                  \
  X(TOT_FEB, 18, "month_feb", 'M') X(TOT_MAR, 19, "month_mar", 'M') X(TOT_APR, 20, "month_apr", 'M') \
  X(TOT_MAY, 21, "month_may", 'M') X(TOT_JUN, 22, "month_jun", 'M') X(TOT_JUL, 23, "month_jul", 'M') \
  X(TOT_AUG, 24, "month_aug", 'M') X(TOT_SEP, 25, "month_sep", 'M') X(TOT_OCT, 26, "month_oct", 'M') \
  X(TOT_NOV, 27, "month_nov", 'M') X(TOT_DEC, 28, "month_dec", 'M')                      \
  X(TOT_RES29, 29, "reserved_29", 'T') X(TOT_LASTCUR, 30, "last_current", 'M')           \
  X(TOT_RES31, 31, "reserved_31", 'T') X(TOT_RES32, 32, "reserved_32", 'T')              \
  X(TOT_RES33, 33, "reserved_33", 'T') X(TOT_RES34, 34, "reserved_34", 'T')              \
  X(TOT_RES35, 35, "reserved_35", 'T') X(TOT_RES36, 36, "reserved_36", 'T')              \
  X(TOT_RES37, 37, "reserved_37", 'T') X(TOT_RES38, 38, "reserved_38", 'T')              \
  X(TOT_RES39, 39, "reserved_39", 'T') X(TOT_RES40, 40, "reserved_40", 'T')              \
  X(TOT_RES41, 41, "reserved_41", 'T') X(TOT_RES42, 42, "reserved_42", 'T')              \
  X(TOT_RES43, 43, "reserved_43", 'T') X(TOT_RES44, 44, "reserved_44", 'T')              \
  X(TOT_LASTJAN, 45, "last_jan", 'M') X(TOT_LASTFEB, 46, "last_feb", 'M')                \
  X(TOT_LASTMAR, 47, "last_mar", 'M') X(TOT_LASTAPR, 48, "last_apr", 'M')                \
  X(TOT_LASTMAY, 49, "last_may", 'M') X(TOT_LASTJUN, 50, "last_jun", 'M')                \
  X(TOT_LASTJUL, 51, "last_jul", 'M') X(TOT_LASTAUG, 52, "last_aug", 'M')                \
  X(TOT_LASTSEP, 53, "last_sep", 'M') X(TOT_LASTOCT, 54, "last_oct", 'M')                \
  X(TOT_LASTNOV, 55, "last_nov", 'M') X(TOT_LASTDEC, 56, "last_dec", 'M')

#define ZUL_TRANS_FIELDS(X)                                                    \
  X(TRN_ACCOUNT, 1, "account", 'T') X(TRN_JOURNAL, 2, "journal", 'T')                    \
  X(TRN_VENDOR, 3, "vendor", 'T') X(TRN_DRCR, 4, "debit_credit", 'T')                    \
  X(TRN_DESC, 5, "description", 'T') X(TRN_DATE, 6, "date", 'D')                         \
  X(TRN_RES7, 7, "reserved_7", 'T') X(TRN_REF, 8, "reference", 'T')                      \
  X(TRN_AMOUNT, 9, "amount", 'M') X(TRN_RES10, 10, "reserved_10", 'T')

#define ZUL_FIELD_CONST(name, number, text, form) name = number,
enum : int16_t { ZUL_TENANT_FIELDS(ZUL_FIELD_CONST) TENFLDS = 57 };
enum : int16_t { ZUL_UNIT_FIELDS(ZUL_FIELD_CONST) UNITFLDS = 10 };
enum : int16_t { ZUL_PROPERTY_FIELDS(ZUL_FIELD_CONST) PRPFLDS = 37 };
enum : int16_t { ZUL_OWNER_FIELDS(ZUL_FIELD_CONST) OWNFLDS = 9 };
enum : int16_t { ZUL_VENDOR_FIELDS(ZUL_FIELD_CONST) VENFLDS = 10 };
enum : int16_t { ZUL_TCHECK_FIELDS(ZUL_FIELD_CONST) TCHKFLDS = 6 };
enum : int16_t { ZUL_VCHECK_FIELDS(ZUL_FIELD_CONST) VCHKFLDS = 5 };
enum : int16_t { ZUL_GROUP_FIELDS(ZUL_FIELD_CONST) GRPFLDS = 3 };
enum : int16_t { ZUL_LEDDEF_FIELDS(ZUL_FIELD_CONST) LDEFFLDS = 11 };
enum : int16_t { ZUL_ACCOUNT_FIELDS(ZUL_FIELD_CONST) ACCFLDS = 2 };
enum : int16_t { ZUL_TOTAL_FIELDS(ZUL_FIELD_CONST) TOTFLDS = 56 };
enum : int16_t { ZUL_TRANS_FIELDS(ZUL_FIELD_CONST) TRNFLDS = 10 };
#undef ZUL_FIELD_CONST

// Field of multiple item i (1 ... 5) in a tenant and in a property record.
constexpr int TEN_MULTI(int i) { return TEN_MULTI1 + i - 1; }
constexpr int PRP_MULTI(int i) { return PRP_MULTI1 + i - 1; }
// Fields of calendar month m (1 ... 12) in an account total record: budget,
// this year's amount, last year's amount.
constexpr int TOT_BUDGET(int m) { return TOT_BUDJAN + m - 1; }
constexpr int TOT_MONTH(int m) { return TOT_JAN + m - 1; }
constexpr int TOT_LASTMON(int m) { return TOT_LASTJAN + m - 1; }
// Ledger definition fields bounding class c (0 assets, 1 liabilities,
// 2 capital, 3 income, 4 expenses).
constexpr int LDEF_LOW(int c) { return LDEF_ASSETLO + 2 * c; }
constexpr int LDEF_HIGH(int c) { return LDEF_ASSETHI + 2 * c; }

// ---- Name tables ----------------------------------------------------------
// Stored forms: 'T' text, 'D' date MMDDYY, 'M' money (decimal, optional
// sign and decimals), 'C' count (decimal integer), 'P' phone (digits).
// Every form may be empty.
struct FIELDDEF {
  const char* name;  // lower-case name, e.g. "base_rent"
  int16_t field;     // 1-based field number
  char form;         // stored form
};

struct LAYOUT {
  const char* name;        // "tenant", "unit", ...
  int16_t count;           // fields of the record
  const FIELDDEF* fields;  // one entry per field, in field order
};

extern const LAYOUT TENLAYOUT, UNITLAYOUT, PRPLAYOUT, OWNLAYOUT, VENLAYOUT, TCHKLAYOUT,
    VCHKLAYOUT, GRPLAYOUT, LDEFLAYOUT, ACCLAYOUT, TOTLAYOUT, TRNLAYOUT;

// The field number of name in the layout, or 0 when it has no such field.
int FIELDNUM(const LAYOUT& layout, const char* name);
