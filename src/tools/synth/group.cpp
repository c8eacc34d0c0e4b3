/*
 * Makes up the records of one group in memory from seeded random streams and word tables. The
 * chart and its pools of posting accounts come first, then the properties with their tenants, then
 * the vendors, whose records wait until the postings have added up what each was paid. Checks
 * follow from the tenants' payment state, and the ledger sums the finished postings. Transactions
 * stay compact legs that trans_entries() turns into entries one at a time, while files() hands out
 * the other record lists.
 */
#include "tools/synth/group.h"

#include <algorithm>
#include <map>
#include <utility>

#include "data/dates.h"
#include "data/keys.h"
#include "data/records.h"
#include "tools/zuldata/entries.h"
#include "tools/synth/words.h"

namespace synth {

// The order matters: postings() draws on the account pools, tenants and vendors, checks() needs
// the tenants, and ledger() needs the legs.
void Group::generate() {
  // Each step seeds its own stream from the seed, a step constant and the group. An extra draw in
  // one step therefore shifts later values of that stream only, not the other steps.
  RNG cr(o_.seed, S_CHART, static_cast<uint64_t>(g_));
  chart_ = make_chart(o_.accounts, cr);
  for (size_t i = 0; i < chart_.size(); i++) {
    const Account& a = chart_[i];
    if (!a.posting) continue;
    // The pools hold indexes into chart_, not copies, so the chart must keep its order from here
    // on.
    pool_[a.cls].push_back(static_cast<uint16_t>(i));
  }
  properties();
  vendors();
  postings();
  checks();
  ledger();
}

// The pointers lead to the group's own lists, so they are good only as long as the group itself.
// Transactions are not among them, because they are built singly from the legs.
std::vector<std::pair<std::string, std::vector<RECLINE>*>> Group::files() {
  return {{"proprty", &prop_}, {"ledger", &led_}, {"tenant", &ten_}, {"unit", &unit_},
          {"owner", &own_},    {"vendor", &ven_}, {"tchecks", &tchk_}, {"vchecks", &vchk_}};
}

// Swapping with an empty vector gives the memory back, which clear() need not do. Afterwards the
// legs and tenants are gone, so trans_data() and trans_entries() must not be called any more.
void Group::release() {
  Group empty(o_, g_, 0);
  std::swap(legs_, empty.legs_);
  for (std::vector<RECLINE>* v : {&prop_, &led_, &ten_, &unit_, &own_, &ven_, &tchk_, &vchk_}) std::vector<RECLINE>().swap(*v);
  std::vector<Tenant>().swap(tenants_);
}

// The properties, their units, tenants and owners. Each concern draws from
// a stream of its own, in the order the properties come.
void Group::properties() {
  RNG r(o_.seed, S_PROP, static_cast<uint64_t>(g_));
  RNG ru(o_.seed, S_UNIT, static_cast<uint64_t>(g_));
  RNG rt(o_.seed, S_TENANT, static_cast<uint64_t>(g_));
  RNG ro(o_.seed, S_OWNER, static_cast<uint64_t>(g_));
  // All ids of a group have the same length: up to 900 properties run from 100 to 999, while 901
  // or more start at 1000, where 9000 properties end at 9999.
  const int width = o_.properties <= 900 ? 3 : 4;
  const int base = width == 3 ? 100 : 1000;
  int32_t tenant_no = 0;
  for (int p = 0; p < o_.properties; p++) props_.push_back(num(base + p));
  for (int p = 0; p < o_.properties; p++) {
    Site site;
    site.id = pid(p);
    site.city = &CITIES[r.below(sizeof CITIES / sizeof CITIES[0])];
    site.addr = street(r);
    const Units us = let_units(site, ru);
    property_record(site, us, r);
    tenants_of(site, p, us, rt, &tenant_no);
    owners_of(site, ro);
  }
  if (o_.tenants > 0) {
    std::vector<std::string> lines = {"Rent is due on the first of the month.",
                                      "Please include your unit number with your payment."};
    ten_.push_back(MSGENT(lines));
  }
}

// The units of one property and which of them are let; their unit records.
Group::Units Group::let_units(const Site& site, RNG& ru) {
  Units us;
  us.let.assign(static_cast<size_t>(o_.units), 0);
  us.sizes.resize(static_cast<size_t>(o_.units));
  us.rents.resize(static_cast<size_t>(o_.units));
  us.number.resize(static_cast<size_t>(o_.units));
  std::vector<int> order(static_cast<size_t>(o_.units));
  for (int u = 0; u < o_.units; u++) order[static_cast<size_t>(u)] = u;
  // A partial shuffle: after these swaps the first o_.tenants places of order hold different units
  // chosen at random. With 44 units and 40 tenants the first step chooses among 44 and the last
  // among 5. More tenants than units would run past the end.
  for (int u = 0; u < o_.tenants; u++) std::swap(order[static_cast<size_t>(u)], order[u + ru.below(static_cast<uint32_t>(o_.units - u))]);
  for (int u = 0; u < o_.tenants; u++) us.let[static_cast<size_t>(order[static_cast<size_t>(u)])] = 1;
  for (int u = 0; u < o_.units; u++) {
    const int br = ru.range(1, 3);
    const int size = 450 + 300 * br + ru.range(0, 30) * 5;
    // Rents are in cents and grow with the bedrooms: one bedroom starts at 750 square feet and
    // 575.00, three at 1350 and 1025.00.
    const int64_t rent = (350 + 225 * br + ru.range(0, 20) * 5) * 100;
    // Twenty units to a hundred: unit 0 is 101, unit 19 is 120, unit 20 is 201 and unit 43 is 304.
    us.number[static_cast<size_t>(u)] = num((u / 20 + 1) * 100 + u % 20 + 1);
    us.sizes[static_cast<size_t>(u)] = size;
    us.rents[static_cast<size_t>(u)] = rent;
    us.rentable += size;
    std::vector<std::string> f(UNITFLDS + 1);
    f[UNIT_NUMBER] = us.number[static_cast<size_t>(u)];
    f[UNIT_SIZE] = num(size);
    f[UNIT_DESC] = num(br) + " BR " + num(br > 1 ? 2 : 1) + " BA";
    const bool vacant = !us.let[static_cast<size_t>(u)];
    f[UNIT_STATUS] = vacant ? "V" : "O";
    f[UNIT_USER1] = ru.chance(30) ? "Balcony" : "";
    f[UNIT_USER2] = ru.chance(20) ? "Garage" : "";
    f[UNIT_UPDATED] = o_.date;
    if (vacant) {
      f[UNIT_AVAIL] = o_.date;
      f[UNIT_VACATED] = cal_.of(static_cast<int>(ru.below(static_cast<uint32_t>(cal_.doy + 1))));
    }
    f[UNIT_POTRENT] = money(rent);
    unit_.push_back(UNITENT(site.id, f[UNIT_NUMBER], PACKFLDS(f)));
  }
  return us;
}

// The property's record.
void Group::property_record(const Site& site, const Units& us, RNG& r) {
  std::vector<std::string> f(PRPFLDS + 1);
  f[PRP_ID] = site.id;
  f[PRP_NAME] = std::string(r.pick(STREETS)) + " " + r.pick(PROPSUF);
  f[PRP_ADDR1] = site.addr;
  f[PRP_CITYST] = site.city->name;
  f[PRP_ZIP] = site.city->zip;
  f[PRP_MANAGER] = std::string(r.pick(GIVEN)) + " " + r.pick(SURNAMES);
  f[PRP_MGRPHONE] = phone(r, site.city->area);
  f[PRP_FISCAL] = "1";
  f[PRP_INSCO] = r.pick(INSURERS);
  f[PRP_INSPHONE] = phone(r, "800");
  f[PRP_POLICY] = "PL-" + num(100000 + r.range(0, 899999));
  // Years have two digits, so a system year of 99 stays at 99 instead of becoming 100.
  f[PRP_INSEXP] = mmddyy(r.range(1, 12), r.range(1, 28), std::min(cal_.yy + 1, 99));
  // Widened before multiplying: 999 units of 1500 square feet at 90.00 come to about 13.5 billion
  // cents, more than 32 bits hold.
  f[PRP_INSVALUE] = money(static_cast<int64_t>(us.rentable) * r.range(40, 90) * 100);
  f[PRP_TYPE] = std::string(1, type_);
  f[PRP_UNITS] = num(o_.units);
  f[PRP_BLDGSQFT] = num(us.rentable * 115 / 100);
  f[PRP_LANDSQFT] = num(us.rentable * 3);
  f[PRP_RENTSQFT] = num(us.rentable);
  f[PRP_LEGAL] = "Lot " + num(r.range(1, 99)) + " Block " + num(r.range(1, 40));
  f[PRP_COST] = money(static_cast<int64_t>(us.rentable) * r.range(30, 60) * 100);
  f[PRP_MARKET] = money(static_cast<int64_t>(us.rentable) * r.range(50, 110) * 100);
  f[PRP_AGENT] = std::string(r.pick(GIVEN)) + " " + r.pick(SURNAMES);
  f[PRP_AGENTPH] = phone(r, site.city->area);
  f[PRP_PARKING] = num(o_.units + r.range(0, o_.units / 2 + 1));
  f[PRP_MGTCO] = "Corvelle Property Management";
  f[PRP_MGTADDR] = "400 Main St";
  f[PRP_MGTCITY] = "Springfield, IL";
  f[PRP_MGTZIP] = "62701";
  f[PRP_MGTPHONE] = "2175550100";
  f[PRP_MGTFEES] = num(r.range(4, 8));
  f[PRP_MULTI(1)] = money(static_cast<int64_t>(o_.units) * r.range(2000, 4000));
  // This is 15.00 for each unit, the same figure tenant_record() writes as the tenant's fixed
  // amount for item 2, so the two belong together.
  f[PRP_MULTI(2)] = money(static_cast<int64_t>(o_.units) * 1500);
  f[PRP_MULTI(3)] = money(static_cast<int64_t>(o_.units) * 2500);
  f[PRP_MULTI(4)] = money(static_cast<int64_t>(r.range(30, 60)) * 100);
  f[PRP_MULTI(5)] = money(static_cast<int64_t>(r.range(20, 40)) * 100);
  prop_.push_back(PROPENT(site.id, PACKFLDS(f)));
}

// The tenants of the let units, numbered on from *tenant_no.
void Group::tenants_of(const Site& site, int p, const Units& us, RNG& rt, int32_t* tenant_no) {
  for (int u = 0; u < o_.units; u++) {
    if (!us.let[static_cast<size_t>(u)]) continue;
    // Values in braces are evaluated left to right, which fixes the order of the draws; the same
    // calls as function arguments would have no such guarantee.
    Tenant t{p, ++*tenant_no, person(rt), us.number[static_cast<size_t>(u)], us.rents[static_cast<size_t>(u)],
             rt.chance(20) ? 2500 : 0, rt.chance(80) ? 1 : 5, 0};
    // Most pay on time; some are one to three months behind, a few a month ahead.
    if (rt.chance(15))
      t.behind = std::min(rt.range(1, 3), cal_.month);
    else if (rt.chance(5))
      t.behind = -1;
    // Each property adds exactly o_.tenants entries, in property order. postings() counts on this
    // to find a property's tenants by arithmetic.
    tenants_.push_back(t);
    tenant_record(site, t, us.sizes[static_cast<size_t>(u)], rt);
  }
}

// One tenant's record and its unit-order entry.
void Group::tenant_record(const Site& site, const Tenant& t, int sqft, RNG& rt) {
  std::vector<std::string> tf(TENFLDS + 1);
  tf[TEN_UNIT] = t.unit;
  tf[TEN_NAME] = t.name;
  tf[TEN_ADDRESS] = site.addr;
  tf[TEN_CITYST] = site.city->name;
  tf[TEN_ZIP] = site.city->zip;
  tf[TEN_PHONE] = phone(rt, site.city->area);
  tf[TEN_SSNUM] = num(rt.range(100, 899)) + "-" + two(rt.range(1, 99)) + "-" + num(rt.range(1000, 9999));
  tf[TEN_LICENSE] = std::string(1, static_cast<char>('A' + rt.below(26))) + num(rt.range(1000000, 9999999));
  if (rt.chance(70)) {
    const Trade& tr = TRADES[rt.below(sizeof TRADES / sizeof TRADES[0])];
    tf[TEN_2NAME] = std::string(rt.pick(FIRMWORD)) + " " + tr.name;
    tf[TEN_2ADDR] = street(rt);
    tf[TEN_2CITYST] = site.city->name;
    tf[TEN_2ZIP] = site.city->zip;
    tf[TEN_2PHONE] = phone(rt, site.city->area);
  }
  const int start_yy = std::max(0, cal_.yy - rt.range(0, 2));
  const int start_m = rt.range(1, 12);
  tf[TEN_LEASETYP] = rt.pick(LEASES);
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
  const bool behind = t.behind > 0;
  const int64_t monthly = t.rent + t.other;
  // Two months behind at 575.00 rent and 25.00 other charges gives 1200.00; a tenant one month
  // ahead has a credit of 600.00, shown as negative.
  tf[TEN_BALANCE] = money(behind ? monthly * t.behind : t.behind < 0 ? -monthly : 0);
  tf[TEN_MAINT] = rt.chance(10) ? "Leaky faucet" : "";
  tf[TEN_CPI] = rt.chance(30) ? "CPI-U" : "";
  if (rt.chance(40)) {
    tf[TEN_ALTNAME] = person(rt);
    tf[TEN_ALTADDR] = street(rt);
    tf[TEN_ALTCITYST] = site.city->name;
    tf[TEN_ALTZIP] = site.city->zip;
    tf[TEN_ALTPHONE] = phone(rt, site.city->area);
  }
  // Posted ('Y': this month's charges are in the balance) or not yet ('N').
  // A late fee is charged once ('L') to some of those behind.
  const bool posted = !rt.chance(30);
  // The chance is drawn only for a tenant who is behind and has no late payments on record; one
  // with late payments is charged without a draw.
  const bool charged = behind && (late > 0 || rt.chance(50));
  tf[TEN_FLAGS] = std::string(posted ? "Y" : "N") + (charged ? "L" : "");
  if (behind) {
    // Delinquent since the due day of the first month not paid.
    const int m = std::min(paid_through(t) + 1, cal_.month);
    tf[TEN_DELINQ] = mmddyy(m, std::min(t.due, m == cal_.month ? cal_.day : month_days(m, cal_.year)), cal_.yy);
  }
  tf[TEN_LATEDUE] = money(charged ? 2500 * t.behind : 0);
  // Items of each kind: a share of the property's amount by floor area, a
  // fixed amount and a percentage of the property's amount.
  tf[TEN_MULTI(1)] = "/";
  tf[TEN_MULTI(2)] = "15.00";
  if (rt.chance(30)) tf[TEN_MULTI(3)] = "100%";
  if (rt.chance(25)) tf[TEN_MULTI(4)] = rt.chance(50) ? "50%" : "1/1";
  if (rt.chance(15)) tf[TEN_MULTI(5)] = "12.50";
  tf[TEN_SQFT] = num(sqft);
  // Paid this year: what the tenant checks below add up to.
  int64_t ytd = 0, mtd = 0;
  // These are the same months the loop in checks() writes checks for, at the same monthly amount,
  // so a change to one has to be made to the other.
  for (int m = 1; m <= paid_through(t); m++) {
    ytd += monthly;
    if (m == cal_.month) mtd = monthly;
  }
  if (t.behind < 0 && cal_.month < 12) {  // next month's rent paid with this one's
    ytd += monthly;
    mtd += monthly;
  }
  tf[TEN_YTDRENT] = money(ytd);
  tf[TEN_RECVMTD] = money(mtd);
  RECLINE e[2];
  TENENTS(site.id, t.name, t.unit, t.number, PACKFLDS(tf), e);
  ten_.push_back(std::move(e[0]));
  ten_.push_back(std::move(e[1]));
}

// The owners of one property, each under a surname of its own.
void Group::owners_of(const Site& site, RNG& ro) {
  const int owners = ro.range(1, 2);
  const size_t first = ro.below(sizeof SURNAMES / sizeof SURNAMES[0]);
  for (int k = 0; k < owners; k++) {
    std::vector<std::string> of(OWNFLDS + 1);
    // The second owner's surname lies seven places further on, wrapping round at the end of the
    // list. The names differ unless the list's length divides seven.
    of[OWN_NAME] = std::string(SURNAMES[(first + static_cast<size_t>(k) * 7) % (sizeof SURNAMES / sizeof SURNAMES[0])]) +
                   ", " + ro.pick(GIVEN);
    of[OWN_ADDR1] = street(ro);
    of[OWN_CITYST] = site.city->name;
    of[OWN_ZIP] = site.city->zip;
    of[OWN_PHONE] = phone(ro, site.city->area);
    of[OWN_CONTACT] = ro.chance(50) ? std::string(ro.pick(GIVEN)) + " " + ro.pick(SURNAMES) : "";
    of[OWN_INTEREST] = owners == 1 ? "100" : "50";
    of[OWN_TAXID] = num(ro.range(10, 99)) + "-" + num(ro.range(1000000, 9999999));
    own_.push_back(OWNENT(site.id, of[OWN_NAME], PACKFLDS(of)));
  }
}

// Sets up only id, name and trade, without random draws. The trade changes with every vendor and
// the firm word after each full round of trades, which keeps the names varied. trades_ runs
// parallel to vendors_ by index.
void Group::vendors() {
  const int count = 100;
  for (int v = 0; v < count; v++) {
    const Trade& tr = TRADES[static_cast<size_t>(v) % (sizeof TRADES / sizeof TRADES[0])];
    Vendor vd;
    vd.id = "V" + num(1001 + v);
    vd.name = std::string(FIRMWORD[static_cast<size_t>(v) / (sizeof TRADES / sizeof TRADES[0]) %
                                   (sizeof FIRMWORD / sizeof FIRMWORD[0])]) +
              " " + tr.name;
    vendors_.push_back(vd);
    trades_.push_back(&tr);
  }
}

// Balanced postings: rent received (cash against income), bills paid
// (expense against cash) and journal entries, two legs each; an odd
// count ends with one three-leg entry.
void Group::postings() {
  RNG r(o_.seed, S_TRANS, static_cast<uint64_t>(g_));
  // The first posting account of the class serves as cash and as rent income; ledger() names the
  // same two in its settings. Both pools must have at least one entry.
  const uint16_t cash = pool_[0][0];
  const uint16_t rent = pool_[3][0];
  uint32_t checkno = 1000, journal = 0;
  long left = ntrans_;
  legs_.reserve(static_cast<size_t>(left));
  // A posting account of the class, other than not_this when there is another.
  auto other = [&](int cls, uint16_t not_this) {
    const auto& pool = pool_[cls];
    const uint32_t n = static_cast<uint32_t>(pool.size());
    uint32_t i = r.below(n);
    // Steps on by 1 to n - 1 places, so the excluded account cannot come up again and the others
    // are equally likely. With n = 5 and i = 3 the result is 4, 0, 1 or 2.
    if (pool[i] == not_this && n > 1) i = (i + 1 + r.below(n - 1)) % n;
    return pool[i];
  };
  while (left > 0) {
    const int32_t day = static_cast<int32_t>(r.below(static_cast<uint32_t>(cal_.doy + 1)));
    const uint16_t prop = static_cast<uint16_t>(r.below(static_cast<uint32_t>(o_.properties)));
    const uint32_t pick = r.below(100);
    // Leg a is the debit and b the credit; the branches below fill in accounts, party and amount
    // for both.
    Leg a{day, 0, 0, prop, 0, 0, 1, 0}, b = a;
    b.debit = 0;
    if (pick < 55) {  // rent received
      a.kind = b.kind = 0;
      int64_t amount;
      if (!tenants_.empty()) {
        // With 40 tenants per property, property 3 owns the indexes 120 to 159.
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
      // No chart index reaches 0xFFFF, so passing it excludes nothing.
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
      // Remembers where leg a is about to be stored, since the check takes its date, amount and
      // number from it once all postings are made.
      vchkleg_.push_back(legs_.size());
    } else {  // journal entry
      a.kind = b.kind = 2;
      a.party = b.party = r.below(sizeof GJTEXT / sizeof GJTEXT[0]);
      a.cents = b.cents = static_cast<int64_t>(r.range(50, 5000)) * 100;
      a.ref = b.ref = ++journal;
      a.acct = r.chance(70) ? other(4, 0xFFFF) : other(0, cash);
      b.acct = other(static_cast<int>(r.range(0, 2)), a.acct);
    }
    if (left == 1) {
      legs_.push_back(a);  // a single leg cannot balance; only when one is asked for
      left = 0;
    } else if (left == 3) {
      Leg c = b;
      // The credit is split over two accounts and the odd cent goes to the third leg: 50.01
      // becomes 25.00 and 25.01, so the entry still balances.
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
  for (size_t k = 0; k < vchk_.size(); k++) {
    RECLINE& c = vchk_[k];
    const Leg& l = legs_[vchkleg_[k]];
    c.number = seen[c.key]++;
    std::vector<std::string> f(VCHKFLDS + 1);
    f[VCHK_DATE] = cal_.of(l.day);
    f[VCHK_AMOUNT] = money(l.cents);
    f[VCHK_NUMBER] = num(l.ref);
    // A check counts as cleared once it is at least 20 days old at the system date.
    f[VCHK_CLEARED] = l.day + 20 <= cal_.doy ? "C" : "";
    c.data = PACKFLDS(f);
  }
  // The stored positions hold only until the sort below moves the legs, so the checks had to be
  // filled in before it.
  vchkleg_.clear();

  // Transactions are numbered in date order; the legs of a posting stay together.
  std::stable_sort(legs_.begin(), legs_.end(), [](const Leg& x, const Leg& y) { return x.day < y.day; });
  for (const Vendor& v : vendors_) {
    const Trade& tr = *trades_[&v - vendors_.data()];
    // Each vendor has a stream of its own: group 2, vendor 5 uses 2005. Fewer than 1000 vendors
    // per group keep the numbers of different groups apart.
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

std::string Group::trans_data(size_t i) const {
  const Leg& l = legs_[i];
  std::vector<std::string> f(TRNFLDS + 1);
  f[TRN_ACCOUNT] = chart_[l.acct].number;
  // Indexed by the leg's kind as set in postings(): 0 for rent, 1 for bills, 2 for journal
  // entries.
  static const char* const journals[] = {"CR", "CD", "GJ"};
  f[TRN_JOURNAL] = journals[l.kind];
  f[TRN_DRCR] = l.debit ? "D" : "C";
  f[TRN_DATE] = cal_.of(l.day);
  f[TRN_AMOUNT] = money(l.cents);
  // The meaning of party depends on the kind: an index into tenants_, vendors_ or GJTEXT.
  switch (l.kind) {
    case 0:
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

// The transaction number is the leg's place after sorting, counted from 1, so this is valid only
// between generate() and release().
void Group::trans_entries(size_t i, RECLINE out[2]) const {
  const Leg& l = legs_[i];
  TRNENTS(pid(l.prop), chart_[l.acct].number, cal_.of(l.day), static_cast<int32_t>(i + 1), trans_data(i), out);
}

// The last month a tenant has paid for by the system date: this month once
// its due day has come, less the months the tenant is behind.
int Group::paid_through(const Tenant& t) const {
  // With the due day on the 5th and a system date of June 3, a tenant who is not behind has paid
  // through May. A month paid ahead is not counted here; the callers add it. The result is 0 when
  // nothing is paid yet this year.
  const int due = cal_.day < t.due ? cal_.month - 1 : cal_.month;
  return std::max(0, due - std::max(0, t.behind));
}

// A check from every tenant for every month paid up to the system date.
void Group::checks() {
  RNG r(o_.seed, S_CHECK, static_cast<uint64_t>(g_));
  for (const Tenant& t : tenants_) {
    const int through = paid_through(t);
    for (int m = 1; m <= through; m++) {
      int day = std::min(t.due + r.range(0, 4), month_days(m, cal_.year));
      // A check for the current month must not be dated after the system date.
      if (m == cal_.month) day = std::min(day, cal_.day);
      const std::string date = mmddyy(m, day, cal_.yy);
      std::vector<std::string> f(TCHKFLDS + 1);
      f[TCHK_DATE] = date;
      // A month paid ahead comes with the last check.
      const bool ahead = t.behind < 0 && m == through && cal_.month < 12;
      f[TCHK_AMOUNT] = money((t.rent + t.other) * (ahead ? 2 : 1));
      f[TCHK_NUMBER] = num(r.range(100, 9999));
      tchk_.push_back(TCHKENT(pid(t.prop), t.name, t.number, date, 0, PACKFLDS(f)));
    }
  }
}

// The ledger: definition, settings, labels, the chart and a total record
// for every property and chart entry, made from the postings.
void Group::ledger() {
  std::vector<std::string> d(LDEFFLDS + 1);
  for (int c = 0; c < 5; c++) {
    d[static_cast<size_t>(LDEF_LOW(c))] = std::string(1, LEADLO[c]);
    d[static_cast<size_t>(LDEF_HIGH(c))] = std::string(1, LEADHI[c]);
  }
  d[LDEF_DIGITS] = "4";
  led_.push_back(LDEFENT(PACKFLDS(d)));
  led_.push_back(LSETENT("FISCAL", "1"));
  led_.push_back(LSETENT("CASH", chart_[pool_[0][0]].number));
  const uint16_t earn = pool_[2].back();
  // Renamed before the chart is written out below, so that the account's record carries the new
  // name.
  chart_[earn].name = "Current Earnings";
  led_.push_back(LSETENT("EARN", chart_[earn].number));
  led_.push_back(LSETENT("OS1", chart_[pool_[1][0]].number));
  // With a single asset account the last one would be cash again, so the setting is left out.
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
  // One flat array, ordered by property, then account, then month. With 300 chart entries,
  // property 2, account 5 in March is at (2 * 300 + 5) * 12 + 2 = 7262.
  std::vector<int64_t> act(static_cast<size_t>(o_.properties) * na * 12, 0);
  for (const Leg& l : legs_) {
    int m, dd;
    cal_.split(l.day, &m, &dd);
    const int cls = chart_[l.acct].cls;
    const bool debit_normal = cls == 0 || cls == 4;
    // Rent of 575.00 adds 57500 to cash through its debit and 57500 to income through its credit;
    // a bill's credit to cash subtracts.
    const int64_t v = (l.debit != 0) == debit_normal ? l.cents : -l.cents;
    act[(static_cast<size_t>(l.prop) * na + l.acct) * 12 + static_cast<size_t>(m - 1)] += v;
  }
  RNG r(o_.seed, S_TOTAL, static_cast<uint64_t>(g_));
  const int M = cal_.month;
  for (int p = 0; p < o_.properties; p++) {
    for (size_t a = 0; a < na; a++) {
      const Account& acc = chart_[a];
      // Headings, subtotals and class totals receive no postings, but still get an empty record so
      // that each property has one for every chart entry.
      if (!acc.posting) {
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
        // An asset that gains 100.00 in January and 50.00 in February shows 0, 100.00 and 150.00
        // for the first three months; an income account shows 100.00, 50.00 and 0. Both end with
        // 150.00 as the current figure.
        sum += mon[m - 1];
      }
      f[TOT_CURRENT] = money(sum);
      f[TOT_MTD] = money(mon[M - 1]);
      const int64_t avg = sum / M;
      int64_t last = 0;
      for (int m = 1; m <= 12; m++) {
        // Dividing by 100 and multiplying again drops the cents: 123.45 at 100 percent becomes
        // 123.00.
        if (flow) f[static_cast<size_t>(TOT_BUDGET(m))] = money(avg * r.range(90, 110) / 100 / 100 * 100);
        // Last year's balances climb evenly to the drawn share of today's: 1200.00 at 90 percent
        // gives 270.00 in March. The percentage is drawn anew for each month.
        const int64_t lm = flow ? avg * r.range(85, 105) / 100 : sum * r.range(80, 100) / 100 * m / 12;
        f[static_cast<size_t>(TOT_LASTMON(m))] = money(lm);
        // Activity adds up over the year, while for a balance the December figure stands.
        last = flow ? last + lm : lm;
      }
      f[TOT_LASTCUR] = money(last);
      led_.push_back(TOTENT(pid(p), acc.number, PACKFLDS(f)));
    }
  }
}

}  // namespace synth
