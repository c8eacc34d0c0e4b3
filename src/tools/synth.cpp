/*
 * Builds a made-up but self-consistent set of property management data files: settings, and per
 * group a chart, properties, units, tenants, owners, vendors, checks, ledger totals and
 * transactions. SYNTHESIZE first rejects transaction counts that cannot fit, then takes the groups
 * one at a time through generate(), a sort, a node estimate against FILENODES, and writing in
 * ascending order through Writer into a STAGING area; the finished files are placed in the target
 * directory at the end. Inside a group, generate() makes the postings from the tenants and
 * vendors, and derives the ledger totals from those same postings so that the figures agree.
 * Random draws come from RNG objects seeded by the option seed, a stream and a group number. A
 * group's files(), first_property() and transactions() are useful only after generate(), and
 * release() comes last.
 */
#include "tools/synth.h"

#include <algorithm>
#include <map>
#include <utility>

#include "data/keys.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "tools/capacity.h"
#include "tools/entries.h"
#include "tools/install.h"

namespace {

// ---- Random numbers -------------------------------------------------------
// splitmix64: the same sequence on every platform and library, unlike the
// standard distributions.
struct RNG {
  // The whole state of the generator; copying an RNG would repeat its draws, which is why the
  // helpers take it by reference.
  uint64_t s;
  // Seed, stream and group are folded into one start value. The shift by 48 leaves 16 bits for
  // group, so values up to 65535 stay distinct; the vendor streams, which pass group * 1000 +
  // vendor, reach 25099 for group 25 and vendor 99.
  RNG(uint64_t seed, uint64_t stream, uint64_t group) : s(seed ^ (stream * 0x9E3779B97F4A7C15ull) ^ (group << 48)) {
    // One output is thrown away, so the first number handed out is already one step past the mixed
    // start value.
    next();
  }
  // The state advances by a fixed odd constant, so it runs through all 2^64 values before
  // repeating; the shifts and multiplications then scramble a copy, and the state itself stays a
  // plain counter. Unsigned wraparound is intended here.
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 ... n - 1 (n >= 1).
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }
  // lo ... hi inclusive.
  int range(int lo, int hi) { return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1))); }
  // True in pct cases out of 100.
  bool chance(int pct) { return below(100) < static_cast<uint32_t>(pct); }
  // N is deduced from the array, so a word list can grow or shrink without a count to update. Such
  // a change does alter which words the later draws give for an existing seed.
  template <size_t N>
  const char* pick(const char* const (&list)[N]) {
    return list[below(N)];
  }
};

// Streams of the generator, one per concern, so that changing how many of
// one kind are made leaves the others alone.
enum Stream : uint64_t { S_CHART = 1, S_PROP, S_UNIT, S_TENANT, S_OWNER, S_VENDOR, S_TRANS, S_CHECK, S_TOTAL };

// ---- Word lists -------------------------------------------------------------
const char* const SURNAMES[] = {
    "Smith",   "Johnson", "Williams", "Brown",    "Jones",    "Miller",  "Davis",   "Garcia",  "Rodriguez",
    "Wilson",  "Martinez", "Anderson", "Taylor",  "Thomas",   "Hernandez", "Moore", "Martin",  "Jackson",
    "Thompson", "White",  "Lopez",    "Lee",      "Gonzalez", "Harris",  "Clark",   "Lewis",   "Robinson",
    "Walker",  "Perez",   "Hall",     "Young",    "Allen",    "Sanchez", "Wright",  "King",    "Scott",
    "Green",   "Baker",   "Adams",    "Nelson",   "Hill",     "Ramirez", "Campbell", "Mitchell", "Roberts",
    "Carter",  "Phillips", "Evans",   "Turner",   "Torres",   "Parker",  "Collins", "Edwards", "Stewart",
    "Flores",  "Morris",  "Nguyen",   "Murphy",   "Rivera",   "Cook"};
// Used after a surname and comma in person(), and before a surname for managers, agents and owner
// contacts.
const char* const GIVEN[] = {
    "James",   "Mary",    "John",    "Patricia", "Robert",  "Jennifer", "Michael", "Linda",    "William",
    "Elizabeth", "David", "Barbara", "Richard",  "Susan",   "Joseph",   "Jessica", "Thomas",   "Sarah",
    "Charles", "Karen",   "Daniel",  "Nancy",    "Matthew", "Lisa",     "Anthony", "Betty",    "Mark",
    "Margaret", "Donald", "Sandra",  "Steven",   "Ashley",  "Paul",     "Kimberly", "Andrew",  "Emily",
    "Joshua",  "Donna",   "Kenneth", "Michelle"};
// Serves both as street names in addresses and as the first word of property names, as in "Maple
// Court".
const char* const STREETS[] = {"Maple",  "Oak",     "Pine",    "Cedar",   "Elm",      "Walnut",  "Willow",
                               "Birch",  "Spruce",  "Chestnut", "Hickory", "Aspen",   "Magnolia", "Poplar",
                               "Sycamore", "Laurel", "Juniper", "Cypress", "Dogwood", "Hawthorn", "Linden",
                               "Redwood", "Alder",   "Beech",   "Holly",   "Locust",  "Mulberry", "Olive"};
const char* const STREETSUF[] = {"St", "Ave", "Rd", "Blvd", "Ln", "Dr", "Ct", "Way"};
const char* const PROPSUF[] = {"Court", "Gardens", "Terrace", "Apartments", "Plaza",
                               "Village", "Manor", "Commons", "Heights", "Place"};
// Name, zip and area code are kept in one row so that an address and the phone numbers made for it
// belong to the same place.
struct City {
  const char* name;
  const char* zip;
  const char* area;
};
const City CITIES[] = {{"Springfield, IL", "62701", "217"}, {"Madison, WI", "53703", "608"},
                       {"Columbus, OH", "43215", "614"},    {"Lansing, MI", "48933", "517"},
                       {"Des Moines, IA", "50309", "515"},  {"Topeka, KS", "66603", "785"},
                       {"Lincoln, NE", "68508", "402"},     {"Boise, ID", "83702", "208"},
                       {"Salem, OR", "97301", "503"},       {"Dover, DE", "19901", "302"},
                       {"Albany, NY", "12207", "518"},      {"Austin, TX", "78701", "512"}};
const char* const FIRMWORD[] = {"Acme", "Allied", "Best", "City", "Premier", "United", "Metro",
                                "Valley", "Summit", "Pioneer", "Central", "Eagle"};
// The name becomes the second word of a vendor's name and the type goes into its VEN_TYPE field.
struct Trade {
  const char* name;
  const char* type;
};
const Trade TRADES[] = {{"Plumbing", "REPAIR"}, {"Electric", "REPAIR"},  {"Supply", "SUPPLY"},
                        {"Roofing", "REPAIR"},  {"Landscaping", "SERV"}, {"Painting", "REPAIR"},
                        {"Hardware", "SUPPLY"}, {"Cleaning", "SERV"},    {"Pest Control", "SERV"},
                        {"Heating & Air", "REPAIR"}, {"Waste Services", "UTIL"}, {"Water Co", "UTIL"},
                        {"Power & Light", "UTIL"}, {"Insurance", "INS"}};
const char* const INSURERS[] = {"Hartland Mutual", "Prairie Insurance", "Lakeside Casualty", "Keystone Assurance"};
// A journal entry stores its index into this list in Leg::party, and trans_data() turns it back
// into text.
const char* const GJTEXT[] = {"Depreciation", "Accrued interest", "Reclassification", "Adjusting entry",
                              "Prepaid insurance", "Accrued taxes", "Reserve transfer", "Correction"};
const char* const LEASES[] = {"1 YEAR", "6 MONTH", "MONTHLY", "2 YEAR"};

// Chart names by class (0 assets, 1 liabilities, 2 capital, 3 income, 4 expenses).
const char* const HEADS[] = {"ASSETS", "LIABILITIES", "CAPITAL", "INCOME", "EXPENSES"};
// Sections of each class and the accounts they hold.
struct Section {
  const char* name;
  std::vector<const char*> accounts;
};
// The outer order must match HEADS and the class numbers. The first account of the first section
// is special: postings() takes "Cash - Operating" of class 0 as the cash account and "Rent Income"
// of class 3 as the rent account. No account list may be empty, because make_chart() divides by
// its length.
const std::vector<std::vector<Section>> SECTIONS = {
    {{"Cash", {"Cash - Operating", "Cash - Security Deposits", "Cash - Reserve", "Petty Cash"}},
     {"Receivables", {"Tenant Receivables", "Notes Receivable", "Other Receivables"}},
     {"Prepaid Expenses", {"Prepaid Insurance", "Prepaid Taxes", "Prepaid Interest"}},
     {"Fixed Assets", {"Land", "Buildings", "Improvements", "Furniture & Fixtures", "Appliances",
                       "Accumulated Depreciation"}},
     {"Other Assets", {"Escrow Deposits", "Utility Deposits", "Loan Costs"}}},
    {{"Current Liabilities", {"Accounts Payable", "Accrued Payroll", "Accrued Interest", "Sales Tax Payable"}},
     {"Deposits Held", {"Security Deposits Held", "Pet Deposits Held", "Prepaid Rent"}},
     {"Long-Term Debt", {"Mortgage Payable", "Second Mortgage", "Notes Payable"}}},
    {{"Owners Equity", {"Owners Capital", "Partner Capital", "Contributions"}},
     {"Retained Earnings", {"Retained Earnings", "Owner Draws", "Distributions"}}},
    {{"Rental Income", {"Rent Income", "Parking Income", "Storage Income", "Pet Rent"}},
     {"Other Income", {"Late Fees", "Laundry Income", "Vending Income", "Application Fees",
                       "Utility Reimbursement"}},
     {"Interest Income", {"Interest Income", "Dividend Income"}}},
    {{"Payroll", {"Salaries", "Payroll Taxes", "Employee Benefits", "Workers Compensation"}},
     {"Utilities", {"Electricity", "Gas", "Water & Sewer", "Trash Removal", "Telephone"}},
     {"Repairs & Maintenance", {"Plumbing Repairs", "Electrical Repairs", "Painting", "Carpet",
                                "Appliance Repairs", "Roof Repairs", "Cleaning", "Pest Control"}},
     {"Grounds", {"Landscaping", "Snow Removal", "Pool Service"}},
     {"Administrative", {"Office Supplies", "Postage", "Legal Fees", "Accounting Fees", "Management Fees",
                         "Advertising", "Bank Charges"}},
     {"Taxes & Insurance", {"Property Taxes", "Insurance", "Licenses & Permits"}},
     {"Financial", {"Mortgage Interest", "Loan Fees", "Depreciation Expense", "Amortization"}}}};
// ledger() writes these under MULTI1 to MULTI5 with a fixed loop of five, so the list must keep at
// least five entries.
const char* const MULTILABELS[] = {"Water/Sewer", "Trash", "Cable TV", "Parking", "Storage"};

// ---- Small helpers ----------------------------------------------------------
// Amounts with two decimals, "-" before a negative one ("-12.50").
std::string money(int64_t cents) {
  char b[32];
  // The digits are written backwards from the end of the buffer. 32 characters are ample: a 64-bit
  // value has at most 20 digits, plus point and sign.
  char* p = b + sizeof b;
  // Negating after the conversion to unsigned also works for the smallest int64_t, whose positive
  // counterpart does not exist in the signed type.
  uint64_t a = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  // At least three digits are produced so that small amounts get their zeros: 5 cents gives '5',
  // '0', then the point and '0', which reads "0.05".
  for (int i = 0; i < 3 || a > 0; i++) {
    if (i == 2) *--p = '.';
    *--p = static_cast<char>('0' + a % 10);
    a /= 10;
  }
  if (cents < 0) *--p = '-';
  return std::string(p, static_cast<size_t>(b + sizeof b - p));
}

std::string num(long long n) { return std::to_string(n); }

// Two digits, "07".
std::string two(int n) {
  // Adding 100 after the remainder brings negative numbers into 0 ... 99 too: 107 gives "07" and
  // -1 gives "99".
  n = ((n % 100) + 100) % 100;
  return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 ... 12, as it indexes the table directly.
int mdays(int month, int year) {
  static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return d[month - 1] + (month == 2 && leap(year) ? 1 : 0);
}

std::string mmddyy(int month, int day, int yy) { return two(month) + two(day) + two(yy); }

// The system date and the days of its year up to it.
struct Calendar {
  // yy is the two-digit year used in stored dates; year is 1900 + yy and serves the leap year
  // rule.
  int month = 1, day = 1, yy = 88, year = 1988;
  int doy = 0;  // days from January 1 to the date, 0 for January 1
  std::vector<std::string> dates;  // MMDDYY of every day index up to the date
  // Expects six digits, MMDDYY, and does not check them. "030188" gives month 3, day 1 and year
  // 1988; doy is 31 + 29 + 0 = 60, since 1988 is a leap year, and dates gets 61 entries for the
  // indexes 0 ... 60.
  explicit Calendar(const std::string& d) {
    month = (d[0] - '0') * 10 + (d[1] - '0');
    day = (d[2] - '0') * 10 + (d[3] - '0');
    yy = (d[4] - '0') * 10 + (d[5] - '0');
    year = 1900 + yy;
    for (int m = 1; m < month; m++) doy += mdays(m, year);
    doy += day - 1;
    // Dates are formatted once here because of() is called for each transaction, several times
    // over. split() relies on year, which is already set at this point.
    for (int i = 0; i <= doy; i++) {
      int m, dd;
      split(i, &m, &dd);
      dates.push_back(mmddyy(m, dd, yy));
    }
  }
  // Month (1 ... 12) and day of the day index i (0 = January 1).
  void split(int i, int* m, int* d) const {
    // Whole months are taken off until the rest lies inside one: in 1988 index 60 loses 31 and 29,
    // leaving 0, so the result is March 1. An index past the end of the year would run off the
    // month table.
    int mm = 1;
    while (i >= mdays(mm, year)) i -= mdays(mm++, year);
    *m = mm;
    *d = i + 1;
  }
  // MMDDYY of the day index i (0 ... doy).
  const std::string& of(int i) const { return dates[static_cast<size_t>(i)]; }
};

// With a three-digit area code the result has ten digits, since the last part lies in 1000 ...
// 9999 and never needs leading zeros.
std::string phone(RNG& r, const char* area) { return std::string(area) + "555" + num(1000 + r.range(0, 8999)); }

std::string person(RNG& r) { return std::string(r.pick(SURNAMES)) + ", " + r.pick(GIVEN); }

std::string street(RNG& r) {
  return num(r.range(100, 9899)) + " " + r.pick(STREETS) + " " + r.pick(STREETSUF);
}

// Orders by type, then key bytes, then number, the ascending order in which the files are loaded.
// The data takes no part, so two entries alike in these three count as equal.
bool entry_less(const RECLINE& a, const RECLINE& b) {
  if (a.type != b.type) return a.type < b.type;
  const int c = a.key.compare(b.key);
  if (c != 0) return c < 0;
  return a.number < b.number;
}

// ---- The chart of accounts --------------------------------------------------
struct Account {
  // The number is four characters, the last being a digit for a posting account or H, S, T or N
  // for headings and totals.
  std::string number, name;
  int cls = 0;           // 0 assets ... 4 expenses
  bool posting = false;  // a digit at the last position
};

// Lead digits of each class, matching the ledger definition written below.
const char LEADLO[] = {'1', '2', '3', '4', '5'};
// Four classes own a single lead digit; expenses run from 5 to 9, which lets make_chart() move on
// to the next digit when the sections of one are used up.
const char LEADHI[] = {'1', '2', '3', '4', '9'};

// n entries (n >= 21): per class a heading "d00H", sections of posting
// accounts "dss0" ... each closed by a subtotal "dssS", and the class total
// "d99T"; expenses end with their total "998T" and net income "999N".
std::vector<Account> make_chart(int n, RNG& r) {
  // Percentages of n for the first four classes; the last class takes whatever remains, so
  // rounding losses end up in the expenses.
  static const int share[] = {15, 10, 5, 15, 55};
  int budget[5], given = 0;
  for (int c = 0; c < 4; c++) {
    // Four entries are the smallest class: heading, one account, its subtotal and the total. With
    // n = 21 the first four classes take 4 each and leave 5 for expenses, which need two closing
    // entries; that is where the lower bound of 21 comes from.
    budget[c] = std::max(4, n * share[c] / 100);
    given += budget[c];
  }
  budget[4] = n - given;
  std::vector<Account> chart;
  for (int c = 0; c < 5; c++) {
    char lead = LEADLO[c];
    chart.push_back({std::string(1, lead) + "00H", HEADS[c], c, false});
    // Sets aside the heading and the closing entries, so left counts just the accounts and
    // subtotals still to be made.
    int left = budget[c] - (c == 4 ? 3 : 2);
    int section = 0, nsec = 0;
    // Sections of at least kmin accounts, so that the class's numbers suffice.
    const int room = c == 4 ? 5 * 98 - 1 : 98;
    // A section uses k + 1 entries, so the smallest workable k is the rounded-up entries per
    // section, less one. For 448 entries in 98 sections that is 5 - 1 = 4, and 98 * 5 = 490
    // suffices. Ten is the ceiling because one final digit numbers the accounts.
    const int kmin = std::min(10, std::max(1, (left + room - 1) / room - 1));
    while (left > 0) {
      // Section 99 is left out because "d99T" is the class total. Under lead 9 the expenses also
      // stop before 98, since "998T" and "999N" close the chart.
      if (++section > (lead == LEADHI[c] && c == 4 ? 97 : 98)) {
        ++lead;
        section = 1;
      }
      // The section's kind: the class's sections in turn, numbered on a repeat.
      const auto& kinds = SECTIONS[static_cast<size_t>(c)];
      // nsec counts sections across lead digits, unlike section, so the kinds go on in turn when
      // the lead changes. With the seven expense kinds the eighth section has nsec 7 and is called
      // "Payroll 2".
      const Section& kind = kinds[static_cast<size_t>(nsec) % kinds.size()];
      const std::string again =
          static_cast<size_t>(nsec) >= kinds.size() ? " " + num(nsec / static_cast<int>(kinds.size()) + 1) : "";
      nsec++;
      const int names = static_cast<int>(kind.accounts.size());
      // One entry is held back for the subtotal. The random size is limited to the names the kind
      // has, but kmin overrides that limit when the class needs larger sections.
      int k = std::min(left - 1, std::max(kmin, std::min(r.range(3, 9), names)));
      // A single leftover entry could not hold an account and its subtotal, so this section
      // absorbs it: with left 6 and k 4 one would remain, and k becomes 5.
      if (left - (k + 1) < 2) k = left - 1;
      if (k < 1) k = 1;
      if (k > 10) k = 10;
      const std::string prefix = std::string(1, lead) + two(section);
      const std::string secname = kind.name + again;
      for (int a = 0; a < k; a++) {
        std::string name = kind.accounts[static_cast<size_t>(a % names)];
        // When kmin asks for more accounts than the kind has names, the names start over with a
        // number: the fourth account of a three-name kind is its first name followed by " 2".
        if (a >= names) name += " " + num(a / names + 1);
        chart.push_back({prefix + static_cast<char>('0' + a), name + again, c, true});
      }
      chart.push_back({prefix + "S", "Total " + secname, c, false});
      left -= k + 1;
    }
    if (c == 4) {
      chart.push_back({"998T", "TOTAL EXPENSES", c, false});
      chart.push_back({"999N", "NET INCOME", c, false});
    } else {
      chart.push_back({std::string(1, LEADLO[c]) + "99T", std::string("TOTAL ") + HEADS[c], c, false});
    }
  }
  return chart;
}

// ---- One group ----------------------------------------------------------------
struct Tenant {
  // Filled by position in properties(), so the order of the members matters. prop is an index into
  // the group's properties, not the property's printed number.
  int prop;
  int32_t number;
  std::string name, unit;
  int64_t rent;  // monthly base rent, cents
  int64_t other; // other fees, cents
  int due;       // day rent is due
};

// paid grows as postings() creates bills, which is why the vendor records are built after the
// postings rather than in vendors().
struct Vendor {
  std::string id, name;
  int64_t paid = 0;
};

// One leg of a posting.
struct Leg {
  // A group may hold hundreds of thousands of legs, so they keep indexes instead of strings, and
  // the record text is made on demand in trans_data().
  int32_t day;     // day index in the year
  uint32_t party;  // CR: tenant, CD: vendor, GJ: text
  uint32_t ref;
  uint16_t prop, acct;  // indexes into the group's properties and chart
  uint8_t kind;    // 0 CR, 1 CD, 2 GJ
  uint8_t debit;
  int64_t cents;
};

class Group {
 public:
  // Keeps a reference to the options, so they must outlive the group. The type letter goes round
  // in turn: groups A, B, C, D get R, C, M, B and group E gets R again. Nothing large is made
  // until generate().
  Group(const SYNTHOPT& o, int index, long transactions)
      : o_(o), g_(index), letter_(static_cast<char>('A' + index)), type_("RCMB"[index % 4]),
        ntrans_(transactions), cal_(o.date) {}

  char letter() const { return letter_; }
  char type() const { return type_; }
  const std::string& first_property() const { return props_[0]; }

  // Makes every record of the group; the transactions stay as legs.
  void generate() {
    // The steps depend on their order: postings need the account pools, tenants and vendors,
    // checks need the tenants, and the ledger sums up the finished legs.
    RNG cr(o_.seed, S_CHART, static_cast<uint64_t>(g_));
    chart_ = make_chart(o_.accounts, cr);
    for (size_t i = 0; i < chart_.size(); i++) {
      const Account& a = chart_[i];
      if (!a.posting) continue;
      // Pools are filled in chart order, so their first and last elements are the lowest and
      // highest posting numbers of the class; postings() and ledger() pick the special accounts by
      // that position.
      pool_[a.cls].push_back(static_cast<uint16_t>(i));
    }
    properties();
    vendors();
    postings();
    checks();
    ledger();
  }

  // The files of the group but the transactions, each sorted for an
  // ascending load, and their bases.
  std::vector<std::pair<std::string, std::vector<RECLINE>*>> files() {
    // The pointers lead into this object, so the group must not be moved while they are in use.
    // SYNTHESIZE recognises "ledger" by this name and writes the transactions right after it.
    return {{"proprty", &prop_}, {"ledger", &led_}, {"tenant", &ten_}, {"unit", &unit_},
            {"owner", &own_},    {"vendor", &ven_}, {"tchecks", &tchk_}, {"vchecks", &vchk_}};
  }
  size_t legs() const { return legs_.size(); }

  // Frees what generate() made, once the files are written.
  void release() {
    // Drops the bulky parts by swapping them with empty vectors, since clear() would keep the
    // memory. The chart, property numbers and vendors stay, but legs() is 0 afterwards.
    Group empty(o_, g_, 0);
    std::swap(legs_, empty.legs_);
    for (std::vector<RECLINE>* v : {&prop_, &led_, &ten_, &unit_, &own_, &ven_, &tchk_, &vchk_}) std::vector<RECLINE>().swap(*v);
    std::vector<Tenant>().swap(tenants_);
  }

  // The transaction entries: type 1 in number order, then type 3 sorted.
  // emit returns false to stop.
  template <typename F>
  bool transactions(F emit) const {
    // Records are made and emitted one at a time, so the text of all transactions is never held in
    // memory at once.
    for (size_t i = 0; i < legs_.size(); i++) {
      RECLINE e[2];
      trans_entries(i, e);
      if (!emit(e[0])) return false;
    }
    // The index entries do not come out in key order, so they have to be collected and sorted.
    // They are built with empty data because just e[1] is kept, and with the same number i + 1 as
    // the record they belong to.
    std::vector<RECLINE> index;
    index.reserve(legs_.size());
    for (size_t i = 0; i < legs_.size(); i++) {
      const Leg& l = legs_[i];
      RECLINE e[2];
      TRNENTS(pid(l.prop), chart_[l.acct].number, cal_.of(l.day), static_cast<int32_t>(i + 1), "", e);
      index.push_back(std::move(e[1]));
    }
    std::sort(index.begin(), index.end(), entry_less);
    for (const RECLINE& r : index)
      if (!emit(r)) return false;
    return true;
  }

  // Data length of every type-1 transaction record, in number order.
  template <typename F>
  void transaction_sizes(F each) const {
    // Builds the complete data of a transaction just to measure it, so the estimate uses the real
    // lengths and not an average.
    for (size_t i = 0; i < legs_.size(); i++) each(static_cast<int>(trans_data(i).size()));
  }

 private:
  std::string pid(int p) const { return props_[static_cast<size_t>(p)]; }

  void properties() {
    // Properties, units, tenants and owners draw from separate streams, so an extra draw for a
    // tenant, say, leaves the units and owners as they were.
    RNG r(o_.seed, S_PROP, static_cast<uint64_t>(g_));
    RNG ru(o_.seed, S_UNIT, static_cast<uint64_t>(g_));
    RNG rt(o_.seed, S_TENANT, static_cast<uint64_t>(g_));
    RNG ro(o_.seed, S_OWNER, static_cast<uint64_t>(g_));
    // Numbers keep one width throughout the group, so their text order equals their numeric order:
    // 900 properties run from 100 to 999, while 901 start at 1000.
    const int width = o_.properties <= 900 ? 3 : 4;
    const int base = width == 3 ? 100 : 1000;
    int32_t tenant_no = 0;
    for (int p = 0; p < o_.properties; p++) props_.push_back(num(base + p));
    for (int p = 0; p < o_.properties; p++) {
      const std::string id = pid(p);
      const City& city = CITIES[r.below(sizeof CITIES / sizeof CITIES[0])];
      const std::string addr = street(r);

      // Units, and which of them are let.
      std::vector<int> order(static_cast<size_t>(o_.units));
      for (int u = 0; u < o_.units; u++) order[static_cast<size_t>(u)] = u;
      // A partial shuffle: step u swaps in a random one of the units not yet chosen, so the first
      // o_.tenants places end up as distinct units. It needs no more tenants than units, or the
      // range passed to below() would reach zero.
      for (int u = 0; u < o_.tenants; u++) std::swap(order[static_cast<size_t>(u)], order[u + ru.below(static_cast<uint32_t>(o_.units - u))]);
      std::vector<char> let(static_cast<size_t>(o_.units), 0);
      for (int u = 0; u < o_.tenants; u++) let[static_cast<size_t>(order[static_cast<size_t>(u)])] = 1;
      std::vector<int> sizes(static_cast<size_t>(o_.units));
      std::vector<int64_t> rents(static_cast<size_t>(o_.units));
      std::vector<std::string> unitno(static_cast<size_t>(o_.units));
      long rentable = 0;
      for (int u = 0; u < o_.units; u++) {
        // The bedroom count drives both size and rent: two bedrooms give 1050 to 1200 square feet
        // and 800 to 900 dollars, held as 80000 to 90000 cents.
        const int br = ru.range(1, 3);
        const int size = 450 + 300 * br + ru.range(0, 30) * 5;
        const int64_t rent = (350 + 225 * br + ru.range(0, 20) * 5) * 100;
        // Twenty units to a floor: unit 0 is 101, unit 19 is 120, unit 20 is 201 and unit 45 is
        // 306.
        unitno[static_cast<size_t>(u)] = num((u / 20 + 1) * 100 + u % 20 + 1);
        sizes[static_cast<size_t>(u)] = size;
        rents[static_cast<size_t>(u)] = rent;
        // The sum over the units feeds the property's areas and values further down, so the units
        // have to be made before the property record.
        rentable += size;
        std::vector<std::string> f(UNITFLDS + 1);
        f[UNIT_NUMBER] = unitno[static_cast<size_t>(u)];
        f[UNIT_SIZE] = num(size);
        f[UNIT_DESC] = num(br) + " BR " + num(br > 1 ? 2 : 1) + " BA";
        const bool vacant = !let[static_cast<size_t>(u)];
        f[UNIT_STATUS] = vacant ? "V" : "O";
        f[UNIT_USER1] = ru.chance(30) ? "Balcony" : "";
        f[UNIT_USER2] = ru.chance(20) ? "Garage" : "";
        f[UNIT_UPDATED] = o_.date;
        if (vacant) {
          f[UNIT_AVAIL] = o_.date;
          // Some day from January 1 up to the system date, so a unit is never vacated in the
          // future.
          f[UNIT_VACATED] = cal_.of(static_cast<int>(ru.below(static_cast<uint32_t>(cal_.doy + 1))));
        }
        f[UNIT_POTRENT] = money(rent);
        unit_.push_back(UNITENT(id, f[UNIT_NUMBER], PACKFLDS(f)));
      }

      // The property.
      std::vector<std::string> f(PRPFLDS + 1);
      f[PRP_ID] = id;
      f[PRP_NAME] = std::string(r.pick(STREETS)) + " " + r.pick(PROPSUF);
      f[PRP_ADDR1] = addr;
      f[PRP_CITYST] = city.name;
      f[PRP_ZIP] = city.zip;
      f[PRP_MANAGER] = std::string(r.pick(GIVEN)) + " " + r.pick(SURNAMES);
      f[PRP_MGRPHONE] = phone(r, city.area);
      f[PRP_FISCAL] = "1";
      f[PRP_INSCO] = r.pick(INSURERS);
      f[PRP_INSPHONE] = phone(r, "800");
      f[PRP_POLICY] = "PL-" + num(100000 + r.range(0, 899999));
      // Days stop at 28 so that the date exists in every month, and the year is held at 99 because
      // only two digits are stored.
      f[PRP_INSEXP] = mmddyy(r.range(1, 12), r.range(1, 28), std::min(cal_.yy + 1, 99));
      // Dollars per square foot turned into cents: 10000 square feet at 40 dollars make 40000000
      // cents, written "400000.00". The widening to 64 bits comes before the multiplication.
      f[PRP_INSVALUE] = money(static_cast<int64_t>(rentable) * r.range(40, 90) * 100);
      f[PRP_TYPE] = std::string(1, type_);
      f[PRP_UNITS] = num(o_.units);
      f[PRP_BLDGSQFT] = num(rentable * 115 / 100);
      f[PRP_LANDSQFT] = num(rentable * 3);
      f[PRP_RENTSQFT] = num(rentable);
      f[PRP_LEGAL] = "Lot " + num(r.range(1, 99)) + " Block " + num(r.range(1, 40));
      f[PRP_COST] = money(static_cast<int64_t>(rentable) * r.range(30, 60) * 100);
      f[PRP_MARKET] = money(static_cast<int64_t>(rentable) * r.range(50, 110) * 100);
      f[PRP_AGENT] = std::string(r.pick(GIVEN)) + " " + r.pick(SURNAMES);
      f[PRP_AGENTPH] = phone(r, city.area);
      f[PRP_PARKING] = num(o_.units + r.range(0, o_.units / 2 + 1));
      f[PRP_MGTCO] = "Corvelle Property Management";
      f[PRP_MGTADDR] = "400 Main St";
      f[PRP_MGTCITY] = "Springfield, IL";
      f[PRP_MGTZIP] = "62701";
      f[PRP_MGTPHONE] = "2175550100";
      f[PRP_MGTFEES] = num(r.range(4, 8));
      f[PRP_MULTI(1)] = money(static_cast<int64_t>(o_.units) * r.range(2000, 4000));
      f[PRP_MULTI(2)] = money(static_cast<int64_t>(o_.units) * 1500);
      f[PRP_MULTI(3)] = money(static_cast<int64_t>(o_.units) * 2500);
      prop_.push_back(PROPENT(id, PACKFLDS(f)));

      // Tenants in the let units.
      for (int u = 0; u < o_.units; u++) {
        // Goes through the units in order and not in the order they were drawn, so tenant numbers
        // rise with the unit numbers within a property.
        if (!let[static_cast<size_t>(u)]) continue;
        Tenant t{p, ++tenant_no, person(rt), unitno[static_cast<size_t>(u)], rents[static_cast<size_t>(u)],
                 rt.chance(20) ? 2500 : 0, rt.chance(80) ? 1 : 5};
        // Each property adds exactly o_.tenants entries, so the tenants of property p start at
        // index p * o_.tenants. postings() depends on this layout to find a tenant of a property.
        tenants_.push_back(t);
        std::vector<std::string> tf(TENFLDS + 1);
        tf[TEN_UNIT] = t.unit;
        tf[TEN_NAME] = t.name;
        tf[TEN_ADDRESS] = addr;
        tf[TEN_CITYST] = city.name;
        tf[TEN_ZIP] = city.zip;
        tf[TEN_PHONE] = phone(rt, city.area);
        tf[TEN_SSNUM] = num(rt.range(100, 899)) + "-" + two(rt.range(1, 99)) + "-" + num(rt.range(1000, 9999));
        tf[TEN_LICENSE] = std::string(1, static_cast<char>('A' + rt.below(26))) + num(rt.range(1000000, 9999999));
        if (rt.chance(70)) {
          const Trade& tr = TRADES[rt.below(sizeof TRADES / sizeof TRADES[0])];
          tf[TEN_2NAME] = std::string(rt.pick(FIRMWORD)) + " " + tr.name;
          tf[TEN_2ADDR] = street(rt);
          tf[TEN_2CITYST] = city.name;
          tf[TEN_2ZIP] = city.zip;
          tf[TEN_2PHONE] = phone(rt, city.area);
        }
        const int start_yy = std::max(0, cal_.yy - rt.range(0, 2));
        const int start_m = rt.range(1, 12);
        tf[TEN_LEASETYP] = rt.pick(LEASES);
        // Begin, adjustment and expiry share the same month and first day; only the year moves on,
        // with 99 as its upper limit.
        tf[TEN_LEASEBEG] = mmddyy(start_m, 1, start_yy);
        tf[TEN_LEASEADJ] = mmddyy(start_m, 1, std::min(start_yy + 1, 99));
        tf[TEN_LEASEEXP] = mmddyy(start_m, 1, std::min(start_yy + rt.range(1, 2), 99));
        tf[TEN_DUEDAY] = num(t.due);
        const int late = rt.chance(15) ? rt.range(1, 4) : 0;
        tf[TEN_TIMESLATE] = num(late);
        tf[TEN_NSF] = num(rt.chance(5) ? 1 : 0);
        tf[TEN_DEPOSIT] = money(t.rent);
        tf[TEN_DEPDATE] = tf[TEN_LEASEBEG];
        tf[TEN_LASTRENT] = rt.chance(40) ? money(t.rent) : "0.00";
        tf[TEN_CLEANFEE] = money(rt.chance(50) ? 15000 : 0);
        tf[TEN_BASERENT] = money(t.rent);
        tf[TEN_OTHERFEE] = money(t.other);
        tf[TEN_OTHERCHG] = "0.00";
        tf[TEN_LATEFEE] = money(2500 + 500 * rt.range(0, 5));
        // The balance, the delinquency date and, together with late, the flag and late fee due all
        // hang on this one draw, so they do not contradict each other.
        const bool behind = rt.chance(10);
        tf[TEN_BALANCE] = money(behind ? t.rent : 0);
        tf[TEN_MAINT] = rt.chance(10) ? "Leaky faucet" : "";
        tf[TEN_CPI] = rt.chance(30) ? "CPI-U" : "";
        if (rt.chance(40)) {
          tf[TEN_ALTNAME] = person(rt);
          tf[TEN_ALTADDR] = street(rt);
          tf[TEN_ALTCITYST] = city.name;
          tf[TEN_ALTZIP] = city.zip;
          tf[TEN_ALTPHONE] = phone(rt, city.area);
        }
        tf[TEN_FLAGS] = behind && late > 0 ? "YL" : "Y";
        // The earlier of due day and today: with rent due on the 5th and a system date on the 3rd
        // it gives the 3rd, so the date never lies ahead.
        if (behind) tf[TEN_DELINQ] = mmddyy(cal_.month, std::min(t.due, cal_.day), cal_.yy);
        tf[TEN_LATEDUE] = money(behind && late > 0 ? 2500 : 0);
        tf[TEN_MULTI(1)] = "/";
        tf[TEN_MULTI(2)] = "15.00";
        if (rt.chance(30)) tf[TEN_MULTI(3)] = "100%";
        tf[TEN_SQFT] = num(sizes[static_cast<size_t>(u)]);
        // Paid this year: what the tenant checks below add up to.
        int64_t ytd = 0, mtd = 0;
        // The break must stay the same as the one in checks(), or the year-to-date figure would no
        // longer equal the sum of the checks. On March 3, a tenant due on the 5th with 825.00 a
        // month has paid January and February: 1650.00 for the year, 0.00 for the month.
        for (int m = 1; m <= cal_.month; m++) {
          if (m == cal_.month && cal_.day < t.due) break;
          ytd += t.rent + t.other;
          if (m == cal_.month) mtd = t.rent + t.other;
        }
        tf[TEN_YTDRENT] = money(ytd);
        tf[TEN_RECVMTD] = money(mtd);
        RECLINE e[2];
        // One tenant yields two entries, and both go into the tenant file.
        TENENTS(id, t.name, t.unit, t.number, PACKFLDS(tf), e);
        ten_.push_back(std::move(e[0]));
        ten_.push_back(std::move(e[1]));
      }

      // Owners, each under a surname of its own.
      const int owners = ro.range(1, 2);
      const size_t first = ro.below(sizeof SURNAMES / sizeof SURNAMES[0]);
      for (int k = 0; k < owners; k++) {
        std::vector<std::string> of(OWNFLDS + 1);
        // A second owner is taken seven places further in the list of 60, wrapping around, so the
        // two surnames differ: a start at 55 gives places 55 and 2.
        of[OWN_NAME] = std::string(SURNAMES[(first + static_cast<size_t>(k) * 7) % (sizeof SURNAMES / sizeof SURNAMES[0])]) +
                       ", " + ro.pick(GIVEN);
        of[OWN_ADDR1] = street(ro);
        of[OWN_CITYST] = city.name;
        of[OWN_ZIP] = city.zip;
        of[OWN_PHONE] = phone(ro, city.area);
        of[OWN_CONTACT] = ro.chance(50) ? std::string(ro.pick(GIVEN)) + " " + ro.pick(SURNAMES) : "";
        // The shares of a property's owners add up to 100.
        of[OWN_INTEREST] = owners == 1 ? "100" : "50";
        of[OWN_TAXID] = num(ro.range(10, 99)) + "-" + num(ro.range(1000000, 9999999));
        own_.push_back(OWNENT(id, of[OWN_NAME], PACKFLDS(of)));
      }
    }
    if (o_.tenants > 0) {
      std::vector<std::string> lines = {"Rent is due on the first of the month.",
                                        "Please include your unit number with your payment."};
      ten_.push_back(MSGENT(lines));
    }
  }

  void vendors() {
    const int count = 100;
    for (int v = 0; v < count; v++) {
      // The trade changes with each vendor and the firm word after every 14, so 14 * 12 = 168
      // distinct names are possible, enough for 100. Vendor 15 is V1016, "Allied Electric".
      const Trade& tr = TRADES[static_cast<size_t>(v) % (sizeof TRADES / sizeof TRADES[0])];
      Vendor vd;
      vd.id = "V" + num(1001 + v);
      vd.name = std::string(FIRMWORD[static_cast<size_t>(v) / (sizeof TRADES / sizeof TRADES[0]) %
                                     (sizeof FIRMWORD / sizeof FIRMWORD[0])]) +
                " " + tr.name;
      vendors_.push_back(vd);
      // Runs parallel to vendors_: the same index gives the trade when the vendor records are
      // built in postings().
      trades_.push_back(&tr);
    }
  }

  // Balanced postings: rent received (cash against income), bills paid
  // (expense against cash) and journal entries, two legs each; an odd
  // count ends with one three-leg entry.
  void postings() {
    RNG r(o_.seed, S_TRANS, static_cast<uint64_t>(g_));
    const uint16_t cash = pool_[0][0];
    const uint16_t rent = pool_[3][0];
    uint32_t checkno = 1000, journal = 0;
    long left = ntrans_;
    legs_.reserve(static_cast<size_t>(left));
    // A posting account of the class, other than not_this when there is another.
    auto other = [&](int cls, uint16_t not_this) {
      // The class must have at least one posting account. 0xFFFF as not_this means that no account
      // is excluded.
      const auto& pool = pool_[cls];
      const uint32_t n = static_cast<uint32_t>(pool.size());
      uint32_t i = r.below(n);
      // Moves on by 1 to n - 1 places, which can never lead back to the same account: with n = 5,
      // i = 3 and a draw of 2 the result is (3 + 1 + 2) % 5 = 1.
      if (pool[i] == not_this && n > 1) i = (i + 1 + r.below(n - 1)) % n;
      return pool[i];
    };
    while (left > 0) {
      const int32_t day = static_cast<int32_t>(r.below(static_cast<uint32_t>(cal_.doy + 1)));
      const uint16_t prop = static_cast<uint16_t>(r.below(static_cast<uint32_t>(o_.properties)));
      const uint32_t pick = r.below(100);
      // Leg a is the debit and b the credit; the branches below fill in the pair and keep both
      // amounts equal.
      Leg a{day, 0, 0, prop, 0, 0, 1, 0}, b = a;
      b.debit = 0;
      // Of 100 postings about 55 are rent, 30 are bills and 15 are journal entries.
      if (pick < 55) {  // rent received
        a.kind = b.kind = 0;
        int64_t amount;
        if (!tenants_.empty()) {
          // Picks one of the property's own tenants: for property 2 with 18 tenants each, an index
          // from 36 to 53.
          const uint32_t t = static_cast<uint32_t>(prop) * static_cast<uint32_t>(o_.tenants) +
                             r.below(static_cast<uint32_t>(o_.tenants));
          a.party = b.party = t;
          amount = tenants_[t].rent;
        } else {
          amount = r.range(300, 2000) * 100;
        }
        a.cents = b.cents = amount;
        a.ref = b.ref = static_cast<uint32_t>(r.range(1000, 9999));
        a.acct = cash;
        b.acct = r.chance(80) ? rent : other(3, 0xFFFF);
      } else if (pick < 85) {  // bill paid
        a.kind = b.kind = 1;
        const uint32_t v = r.below(static_cast<uint32_t>(vendors_.size()));
        a.party = b.party = v;
        a.cents = b.cents = static_cast<int64_t>(r.range(25, 2500)) * 100 + r.range(0, 99);
        a.ref = b.ref = ++checkno;
        a.acct = other(4, 0xFFFF);
        b.acct = cash;
        vendors_[v].paid += a.cents;
        vchk_.push_back(VCHKENT(vendors_[v].id, cal_.of(day), 0, ""));  // data filled below
        // Remembers where leg a is about to be stored. That leg carries the full amount of the
        // bill even if the credit is later split in two.
        vchkleg_.push_back(legs_.size());
      } else {  // journal entry
        a.kind = b.kind = 2;
        a.party = b.party = r.below(sizeof GJTEXT / sizeof GJTEXT[0]);
        a.cents = b.cents = static_cast<int64_t>(r.range(50, 5000)) * 100;
        a.ref = b.ref = ++journal;
        // The debit is mostly an expense, otherwise an asset other than cash; the credit below
        // comes from assets, liabilities or capital and avoids the debited account where it can.
        a.acct = r.chance(70) ? other(4, 0xFFFF) : other(0, cash);
        b.acct = other(static_cast<int>(r.range(0, 2)), a.acct);
      }
      if (left == 1) {
        legs_.push_back(a);  // a single leg cannot balance; only when one is asked for
        left = 0;
      } else if (left == 3) {
        // Two credits share the debit, the second taking the remainder so that no cent is lost:
        // 12345 splits into 6172 and 6173.
        Leg c = b;
        b.cents = a.cents / 2;
        c.cents = a.cents - b.cents;
        c.acct = other(static_cast<int>(r.range(0, 2)), b.acct);
        legs_.push_back(a);
        legs_.push_back(b);
        legs_.push_back(c);
        left = 0;
      } else {
        legs_.push_back(a);
        legs_.push_back(b);
        left -= 2;
      }
    }
    // Vendor checks: one per bill paid; two on one day are told apart by number.
    std::map<std::string, int32_t> seen;
    // Has to run before the sort below, because vchkleg_ holds positions in the unsorted legs_.
    for (size_t k = 0; k < vchk_.size(); k++) {
      RECLINE& c = vchk_[k];
      const Leg& l = legs_[vchkleg_[k]];
      // Counts from 0 for each key, so the first check of a vendor on a day has number 0 and the
      // next one 1.
      c.number = seen[c.key]++;
      std::vector<std::string> f(VCHKFLDS + 1);
      f[VCHK_DATE] = cal_.of(l.day);
      f[VCHK_AMOUNT] = money(l.cents);
      f[VCHK_NUMBER] = num(l.ref);
      // A check counts as cleared once 20 days have gone by: with the system date at day 60, one
      // from day 40 is cleared and one from day 41 is not.
      f[VCHK_CLEARED] = l.day + 20 <= cal_.doy ? "C" : "";
      c.data = PACKFLDS(f);
    }
    // The positions mean nothing once the legs are sorted.
    vchkleg_.clear();

    // Transactions are numbered in date order; the legs of a posting stay together.
    std::stable_sort(legs_.begin(), legs_.end(), [](const Leg& x, const Leg& y) { return x.day < y.day; });
    for (const Vendor& v : vendors_) {
      const Trade& tr = *trades_[&v - vendors_.data()];
      // Every vendor gets a generator of its own. The factor 1000 keeps the vendors of different
      // groups apart as long as a group has no more than 1000. The index comes from the address of
      // v, so v has to stay a reference.
      RNG rv(o_.seed, S_VENDOR, static_cast<uint64_t>(g_) * 1000 + static_cast<uint64_t>(&v - vendors_.data()));
      const City& city = CITIES[rv.below(sizeof CITIES / sizeof CITIES[0])];
      std::vector<std::string> f(VENFLDS + 1);
      f[VEN_ID] = v.id;
      f[VEN_NAME] = v.name;
      f[VEN_ADDRESS] = street(rv);
      f[VEN_CITYST] = city.name;
      f[VEN_ZIP] = city.zip;
      f[VEN_PHONE] = phone(rv, city.area);
      f[VEN_TAXID] = num(rv.range(10, 99)) + "-" + num(rv.range(1000000, 9999999));
      f[VEN_YTDPAID] = money(v.paid);
      f[VEN_TYPE] = tr.type;
      ven_.push_back(VENENT(v.id, PACKFLDS(f)));
    }
  }

  std::string trans_data(size_t i) const {
    const Leg& l = legs_[i];
    std::vector<std::string> f(TRNFLDS + 1);
    // The meaning of l.party depends on l.kind: an index into tenants_, vendors_ or GJTEXT, as
    // postings() set it.
    f[TRN_ACCOUNT] = chart_[l.acct].number;
    static const char* const journals[] = {"CR", "CD", "GJ"};
    f[TRN_JOURNAL] = journals[l.kind];
    f[TRN_DRCR] = l.debit ? "D" : "C";
    f[TRN_DATE] = cal_.of(l.day);
    f[TRN_AMOUNT] = money(l.cents);
    switch (l.kind) {
      case 0:
        // Without tenants l.party stays 0 and refers to nobody, so the text must not look one up.
        f[TRN_DESC] = tenants_.empty() ? "Rent received" : "Rent " + tenants_[l.party].unit;
        f[TRN_REF] = num(l.ref);
        break;
      case 1:
        f[TRN_VENDOR] = vendors_[l.party].id;
        f[TRN_DESC] = vendors_[l.party].name.substr(0, 25);
        f[TRN_REF] = num(l.ref);
        break;
      default:
        f[TRN_DESC] = GJTEXT[l.party];
        f[TRN_REF] = "JE" + num(l.ref);
        break;
    }
    return PACKFLDS(f);
  }

  void trans_entries(size_t i, RECLINE out[2]) const {
    const Leg& l = legs_[i];
    // transactions() builds its index entries with the same property, account, date and number; a
    // change here has to be made there too.
    TRNENTS(pid(l.prop), chart_[l.acct].number, cal_.of(l.day), static_cast<int32_t>(i + 1), trans_data(i), out);
  }

  // A check from every tenant for every month up to the system date.
  void checks() {
    RNG r(o_.seed, S_CHECK, static_cast<uint64_t>(g_));
    for (const Tenant& t : tenants_) {
      for (int m = 1; m <= cal_.month; m++) {
        // Months run in order and just the current one can be incomplete, so ending the loop here
        // is the same as leaving out that month.
        if (m == cal_.month && cal_.day < t.due) break;
        int day = std::min(t.due + r.range(0, 4), mdays(m, cal_.year));
        // In the current month the check may be dated today at the latest; the break above has
        // made sure that the due day has come.
        if (m == cal_.month) day = std::min(day, cal_.day);
        const std::string date = mmddyy(m, day, cal_.yy);
        std::vector<std::string> f(TCHKFLDS + 1);
        f[TCHK_DATE] = date;
        f[TCHK_AMOUNT] = money(t.rent + t.other);
        f[TCHK_NUMBER] = num(r.range(100, 9999));
        // The number can stay 0 because a tenant has at most one check a month, so the dates of
        // one tenant never repeat.
        tchk_.push_back(TCHKENT(pid(t.prop), t.name, t.number, date, 0, PACKFLDS(f)));
      }
    }
  }

  // The ledger: definition, settings, labels, the chart and a total record
  // for every property and chart entry, made from the postings.
  void ledger() {
    std::vector<std::string> d(LDEFFLDS + 1);
    // Writes the lead digit range of each class from the same tables that make_chart() used, so
    // definition and chart cannot drift apart.
    for (int c = 0; c < 5; c++) {
      d[static_cast<size_t>(LDEF_LOW(c))] = std::string(1, LEADLO[c]);
      d[static_cast<size_t>(LDEF_HIGH(c))] = std::string(1, LEADHI[c]);
    }
    d[LDEF_DIGITS] = "4";
    led_.push_back(LDEFENT(PACKFLDS(d)));
    led_.push_back(LSETENT("FISCAL", "1"));
    led_.push_back(LSETENT("CASH", chart_[pool_[0][0]].number));
    const uint16_t earn = pool_[2].back();
    // The last capital account becomes the earnings account. It is renamed before the loop that
    // writes the chart, or its record would keep the old name.
    chart_[earn].name = "Current Earnings";
    led_.push_back(LSETENT("EARN", chart_[earn].number));
    led_.push_back(LSETENT("OS1", chart_[pool_[1][0]].number));
    // A small chart may have a single asset or income account, so the second settings are written
    // only when there is another account to name.
    if (pool_[0].size() > 1) led_.push_back(LSETENT("OS2", chart_[pool_[0].back()].number));
    led_.push_back(LSETENT("PM1", chart_[pool_[3][0]].number));
    if (pool_[3].size() > 1) led_.push_back(LSETENT("PM2", chart_[pool_[3][1]].number));
    for (int i = 0; i < 5; i++) led_.push_back(LABELENT("MULTI" + num(i + 1), MULTILABELS[i]));
    for (const Account& a : chart_) {
      std::vector<std::string> f(ACCFLDS + 1);
      f[ACC_NUMBER] = a.number;
      f[ACC_NAME] = a.name;
      led_.push_back(ACCENT(a.number, PACKFLDS(f)));
    }

    // Activity per property, account and month, positive where it raises
    // the account's normal balance (debits for assets and expenses).
    const size_t na = chart_.size();
    // A flat table indexed by property, account and month: with 100 chart entries, property 2,
    // account 5 and March lie at (2 * 100 + 5) * 12 + 2 = 2462. Its size grows with the product of
    // properties and chart entries.
    std::vector<int64_t> act(static_cast<size_t>(o_.properties) * na * 12, 0);
    for (const Leg& l : legs_) {
      int m, dd;
      cal_.split(l.day, &m, &dd);
      const int cls = chart_[l.acct].cls;
      const bool debit_normal = cls == 0 || cls == 4;
      // A debit to an asset or expense and a credit to the other classes count as positive; the
      // opposite side is subtracted.
      const int64_t v = (l.debit != 0) == debit_normal ? l.cents : -l.cents;
      act[(static_cast<size_t>(l.prop) * na + l.acct) * 12 + static_cast<size_t>(m - 1)] += v;
    }
    RNG r(o_.seed, S_TOTAL, static_cast<uint64_t>(g_));
    const int M = cal_.month;
    for (int p = 0; p < o_.properties; p++) {
      for (size_t a = 0; a < na; a++) {
        const Account& acc = chart_[a];
        if (!acc.posting) {
          // Headings and totals have no postings of their own, but still get a record, so each
          // property has one for every chart entry.
          led_.push_back(TOTENT(pid(p), acc.number, EMPTYTOT()));
          continue;
        }
        const int64_t* mon = &act[(static_cast<size_t>(p) * na + a) * 12];
        const bool flow = acc.cls >= 3;  // income and expenses: activity; else balances
        std::vector<std::string> f(TOTFLDS + 1);
        int64_t sum = 0;
        for (int m = 1; m <= 12; m++) {
          // Balances are brought forward into the month; activity is the month's.
          f[static_cast<size_t>(TOT_MONTH(m))] = money(flow ? mon[m - 1] : sum);
          sum += mon[m - 1];
        }
        f[TOT_CURRENT] = money(sum);
        f[TOT_MTD] = money(mon[M - 1]);
        // The average over the months elapsed so far, not over twelve; it is the basis for the
        // invented budget and last year's activity.
        const int64_t avg = sum / M;
        int64_t last = 0;
        for (int m = 1; m <= 12; m++) {
          // The closing division and multiplication by 100 cut the budget to whole dollars: an
          // average of 12345 cents at 95 percent gives 11727 and is stored as "117.00".
          if (flow) f[static_cast<size_t>(TOT_BUDGET(m))] = money(avg * r.range(90, 110) / 100 / 100 * 100);
          // Activity varies around the average, while a balance grows towards the year's end: with
          // a sum of 120000 and a draw of 90 percent, June gets 108000 * 6 / 12 = 54000.
          const int64_t lm = flow ? avg * r.range(85, 105) / 100 : sum * r.range(80, 100) / 100 * m / 12;
          f[static_cast<size_t>(TOT_LASTMON(m))] = money(lm);
          // Last year's closing figure is the total of the twelve months for activity, but the
          // December value alone for balances.
          last = flow ? last + lm : lm;
        }
        f[TOT_LASTCUR] = money(last);
        led_.push_back(TOTENT(pid(p), acc.number, PACKFLDS(f)));
      }
    }
  }

  const SYNTHOPT& o_;
  int g_;
  char letter_, type_;
  long ntrans_;
  Calendar cal_;
  std::vector<Account> chart_;
  std::vector<uint16_t> pool_[5];  // posting accounts of each class
  std::vector<std::string> props_;
  std::vector<Tenant> tenants_;
  std::vector<Vendor> vendors_;
  std::vector<const Trade*> trades_;
  std::vector<Leg> legs_;
  // For each entry of vchk_, the position of its leg in legs_; valid only until the legs are
  // sorted.
  std::vector<size_t> vchkleg_;
  std::vector<RECLINE> prop_, led_, ten_, unit_, own_, ven_, tchk_, vchk_;
};

// ---- Writing ------------------------------------------------------------------
struct Writer {
  const SYNTHPROG* progress;
  std::vector<SYNTHFILE>* files;
  double base = 0, span = 1;  // share of the whole work this part covers
  long done = 0, total = 1;   // entries of this part written and to write

  void tick(const std::string& what) {
    // Reports once per 4096 entries to keep the callback cheap, and not at all when no callback is
    // set. total must not be 0, as it is the divisor.
    if (*progress && (done & 4095) == 0) (*progress)(base + span * static_cast<double>(done) / static_cast<double>(total), what);
  }

  // Writes a file from entries in ascending order, given by each(emit).
  template <typename F>
  bool write(const std::string& name, const std::string& shown, F each, std::string* why) {
    DATAWRITER w;
    if (!w.create(name, 0, why)) return false;
    // The producer receives a callback and has to stop and return false as soon as that returns
    // false; why has been handed to add() by then.
    bool ok = each([&](const RECLINE& r) {
      if (!w.add(r, why)) return false;
      ++done;
      tick(shown);
      return true;
    });
    // The counts are read while the writer is still open, before close() ends its work.
    const long nodes = w.nodes();
    const long entries = w.entries();
    if (!ok || !w.close(why)) return false;
    // The size in bytes is not known yet; SYNTHESIZE fills it in after the staging area has been
    // left.
    files->push_back(SYNTHFILE{shown, entries, nodes, 0});
    return true;
  }

  bool write(const std::string& name, const std::string& shown, const std::vector<RECLINE>& recs,
             std::string* why) {
    // Wraps the vector as a producer, so both forms share the same counting, progress and error
    // handling.
    return write(name, shown, [&](auto emit) {
      for (const RECLINE& r : recs)
        if (!emit(r)) return false;
      return true;
    }, why);
  }
};

// The node estimate for entries in ascending order; why says what is too big.
bool fits(const std::string& name, const std::vector<RECLINE>& recs, std::string* why) {
  // The entries must already be sorted, since the estimate follows the order in which they will be
  // loaded.
  LOADEST est;
  for (const RECLINE& r : recs) est.add(static_cast<int>(r.key.size()), static_cast<int>(r.data.size()));
  if (est.nodes() <= FILENODES) return true;
  *why = name + " would take about " + std::to_string(est.nodes()) + " nodes of 1024 bytes; a data file holds at most " +
         std::to_string(FILENODES) + " (use fewer properties or chart entries per group, or more groups)";
  return false;
}

}  // namespace

int SYNTHESIZE(const std::string& dir, const SYNTHOPT& opt, const SYNTHPROG& progress,
               std::vector<SYNTHFILE>* files, std::string* why) {
  files->clear();
  // The cache size is a global, so the guard puts the old value back on every return. It is
  // declared before the staging area and the groups, and is therefore destroyed after them.
  const int saved_cache = BCBNUM;
  struct Restore {
    int v;
    ~Restore() { BCBNUM = v; }
  } restore{saved_cache};
  // Ascending loads touch few nodes: the path from the root to the last leaf.
  // A small cache serves them as well as the whole-file default and is
  // quicker, with about 40 MB less memory at the default sizes.
  BCBNUM = 64;

  // A quick bound first: index entries of 34 bytes, 29 to a node, and
  // records of at least 18 bytes (ten empty fields), 55 to a node.
  const long most = opt.transactions / opt.groups + (opt.transactions % opt.groups != 0 ? 1 : 0);
  // Both quotients are rounded up: 100000 transactions need 3449 index nodes and 1819 record
  // nodes, 5268 together. Being a lower bound, it can reject hopeless requests before any group is
  // made, but passing it does not replace the estimate below.
  const long least = (most + 28) / 29 + (most + 54) / 55;
  if (least > FILENODES) {
    *why = std::to_string(most) + " transactions in one group's transaction file take at least " +
           std::to_string(least) + " nodes (a 34-byte index entry each, 29 to a node, and a record of 8 bytes + " +
           "its data); a data file holds at most " + std::to_string(FILENODES) +
           " nodes, about 350000 transactions: use more groups or fewer transactions";
    return 2;
  }

  STAGING stage;
  if (!stage.begin(dir, why)) return 1;
  Writer w{&progress, files};
  const std::string datadir = "data";

  // Settings files.
  std::vector<RECLINE> sys = TERMENTS();
  sys.push_back(SYSSETENT("DRIVE", datadir));
  std::vector<Group> groups;
  for (int g = 0; g < opt.groups; g++) {
    // The remainder goes to the first groups, one each: 10 transactions in 3 groups become 4, 3
    // and 3.
    const long share = opt.transactions / opt.groups + (g < opt.transactions % opt.groups ? 1 : 0);
    groups.emplace_back(opt, g, share);
  }
  for (const Group& g : groups) {
    static const char* const desc[] = {"Residential", "Condominium", "Mini-Storage", "Commercial"};
    // The descriptions follow the order of the type letters in Group's constructor, so the two
    // lists have to be changed together.
    sys.push_back(GROUPENT(std::string(1, g.letter()), std::string(1, g.type()), desc[(g.letter() - 'A') % 4]));
  }
  std::sort(sys.begin(), sys.end(), entry_less);

  const double per_group = 1.0 / opt.groups;
  for (size_t gi = 0; gi < groups.size(); gi++) {
    Group& g = groups[gi];
    if (progress) progress(static_cast<double>(gi) * per_group, std::string("making group ") + g.letter());
    g.generate();
    auto parts = g.files();
    // Every leg is written twice, as a record and as an index entry.
    long total = static_cast<long>(2 * g.legs());
    for (auto& [base, recs] : parts) {
      // Both the estimate and the writer need ascending entries, so the sort comes before either
      // of them.
      std::sort(recs->begin(), recs->end(), entry_less);
      if (!fits(base + g.letter() + ".fle", *recs, why)) return 2;
      total += static_cast<long>(recs->size());
    }
    LOADEST est;
    // Feeds the lengths in the order transactions() emits them, first the records with an empty
    // key, then the index entries without data. No index has to be built or sorted for this.
    g.transaction_sizes([&](int len) { est.add(0, len); });
    for (size_t i = 0; i < g.legs(); i++) est.add(TRNKLEN, 0);
    if (est.nodes() > FILENODES) {
      *why = std::string("trans") + g.letter() + ".fle would take about " + std::to_string(est.nodes()) +
             " nodes for its " + std::to_string(g.legs()) +
             " transactions; a data file holds at most " + std::to_string(FILENODES) +
             " (each transaction takes a 34-byte index entry, 29 to a node, and a record of 8 bytes + its data; "
             "use more groups or fewer transactions)";
      return 2;
    }

    // The settings files wait until the first group is made, because first_property() has no value
    // before generate(). With a span of 0 their entries do not move the progress.
    if (gi == 0) {
      w.base = 0;
      w.span = 0;
      w.done = 0;
      w.total = 1;
      std::vector<RECLINE> chain = {CHAINENT("GROUP", std::string(1, g.letter())),
                                    CHAINENT("CURPROP", g.first_property()), CHAINENT("DATE", opt.date)};
      std::sort(chain.begin(), chain.end(), entry_less);
      if (!w.write("system.fle", "system.fle", sys, why) || !w.write("chain.fle", "chain.fle", chain, why))
        return 1;
    }
    w.base = static_cast<double>(gi) * per_group;
    w.span = per_group;
    w.done = 0;
    // Kept at 1 or more, as tick() divides by it.
    w.total = std::max(1L, total);
    const std::string L(1, g.letter());
    for (auto& [base, recs] : parts) {
      const std::string name = base + L + ".fle";
      if (!w.write(name, datadir + "/" + name, *recs, why)) return 1;
      // Memory is given back file by file, so a group's records shrink away while its transactions
      // are being written.
      recs->clear();
      recs->shrink_to_fit();
      if (base == "ledger") {
        const std::string tname = "trans" + L + ".fle";
        if (!w.write(tname, datadir + "/" + tname, [&](auto emit) { return g.transactions(emit); }, why)) return 1;
      }
    }
    // Done before the next group is generated, so the large lists of two groups do not exist side
    // by side.
    g.release();
  }
  if (progress) progress(1.0, "moving files into place");
  if (!stage.leave(why)) return 1;
  // Sizes are taken from the staging area before the files are moved out of it. Files there have
  // no directory part, so "data/ledgerA.fle" is looked up as "ledgerA.fle".
  for (SYNTHFILE& f : *files) {
    const size_t slash = f.name.find('/');
    f.bytes = stage.size(slash == std::string::npos ? f.name : f.name.substr(slash + 1));
  }
  std::string data = dir + "/" + datadir;
  // The target directories are made after every file has been written, so a request that proves
  // too big returns before reaching this point.
  if (!make_dirs(data, why)) return 1;
  for (const SYNTHFILE& f : *files) {
    const size_t slash = f.name.find('/');
    // A name without a slash belongs directly in dir, as system.fle and chain.fle do; the group
    // files go into the data directory.
    if (slash == std::string::npos) {
      if (!stage.place(f.name, dir, why)) return 1;
    } else if (!stage.place(f.name.substr(slash + 1), data, why)) {
      return 1;
    }
  }
  return 0;
}
