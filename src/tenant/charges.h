// The monthly charges of a tenant (member): base rent, other fees and the
// tenant's share of the five multiple-item charges of the property.
//
// A multiple item is a charge the property carries as a whole (water,
// common-area upkeep ...). The property record holds each item's monthly
// amount and the rentable area; the ledger file holds the items' captions;
// each tenant record holds one text per item saying how much of it the
// tenant pays:
//
//   "1/1"    contains '/': the tenant's floor area / the rentable area of the
//            property, times the property amount (the rest of the text is
//            not read); a property without rentable area gives 0
//   "12.5%"  contains '%': that percentage of the property amount
//   "40"     anything else: a fixed monthly amount
//   ""       the item does not apply to the tenant
#pragma once

class REPOUT;

constexpr int MULTICNT = 5;   // multiple items per property

// The amounts of the property being reported, loaded by GETPMUL at the
// start of each property: PMUL[i] is item i + 1, PSQF the rentable area.
extern double PMUL[MULTICNT];
extern double PSQF;

// PMUL[i] = field 33 + i of the packed property record prop (len bytes),
// PSQF = its field 19; missing or empty fields read as 0 (len 0: all 0).
void GETPMUL(const char* prop, int len);

// Reads the record of PROPERTY from PROP (a property without a record
// reads as an empty one) and loads PMUL and PSQF from it (GETPMUL). Engine
// failures other than not found go to DSPCERR.
void PRPLOAD();
// Field n of the property record PRPLOAD read last ("" when it has none).
const char* PRPFIELD(int n);

// The monthly amount of item index (0 ... 4) for the tenant text s, under the
// rules above; the tenant's floor area is FLD[57]. 0 for an index outside
// 0 ... 4.
double ITEMAMT(const char* s, int index);

// The tenant in FLD: Base Rent (26) + Other Fees (27) + ITEMAMT of every
// item whose text (52 ... 56) is not empty.
double MONTHDUE();

// How late the tenant in FLD is, as of SYSDATE:
//   balance   Current Balance (31), plus MONTHDUE when the month's charges
//             are not posted yet (field 41 starts with 'N'), plus the late
//             fees due (43) when latefees is true
//   sincedue  balance > 0: the day of the month of SYSDATE - the day rent
//             due (18); else 0
//   days      balance > 0: the days since the date of field 42 (DIFFDAYS)
//             when that field is set, else sincedue; else 0
struct LATENESS {
  double balance;
  int sincedue;
  int days;
};
LATENESS LATECALC(bool latefees);

// The line of one multiple item in the amount blocks of the rent roll and
// the billing statements: "                             Fees: @" with the
// amount as money in 10 columns, and the caption written into the blanks so
// that its last character is in column 27 (after the template is filled,
// so an '@' in a caption is only text; an empty caption leaves the
// blanks). line holds LINESIZE (80) bytes.
void ITEMLINE(char* line, const char* caption, double amount);
// The same line as a template whose '@' takes the amount: the caption
// written into "                             Fees: @" as ITEMLINE writes it.
// false when the caption holds an '@' (it would take a value itself).
// tmpl holds LINESIZE bytes.
bool ITEMTMPL(char* tmpl, const char* caption);
// One line of the amount blocks of the rent roll and the billing
// statements: the template's '@' takes the amount as money in 10 columns.
void AMTLINE(REPOUT& o, const char* tmpl, double amount);
// An item's line of those blocks: its template (ITEMTMPL) with the amount,
// so that the amount is a value of the line; the line as ITEMLINE writes
// it when the caption makes no template.
void ITEMOUT(REPOUT& o, const char* caption, double amount);

// PMUL and PSQF back to 0 (tests).
void CHGRESET();
