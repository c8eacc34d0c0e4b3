// One made-up group of `zuldata synth`: its properties, units, tenants,
// owners, vendors and checks, a chart of accounts, balanced postings and
// the ledger's totals made from them, as the entries of its files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/zuldata/entries.h"
#include "tools/zuldata/recline.h"
#include "tools/synth/synth.h"
#include "tools/synth/chart.h"
#include "tools/synth/rng.h"
#include "tools/synth/util.h"

namespace synth {

struct City;
struct Trade;

struct Tenant {
  int prop;
  int32_t number;
  std::string name, unit;
  int64_t rent;  // monthly base rent, cents
  int64_t other; // other fees, cents
  int due;       // day rent is due
  int behind;    // months of rent unpaid up to the system date (-1: a month paid ahead)
};

struct Vendor {
  std::string id, name;
  int64_t paid = 0;
};

// One leg of a posting.
struct Leg {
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
  Group(const SYNTHOPT& o, int index, long transactions)
      : o_(o), g_(index), letter_(static_cast<char>('A' + index)), type_("RCMB"[index % 4]),
        ntrans_(transactions), cal_(o.date) {}

  char letter() const { return letter_; }
  char type() const { return type_; }
  const std::string& first_property() const { return props_[0]; }

  // Makes every record of the group; the transactions stay as legs.
  void generate();

  // The files of the group but the transactions, each sorted for an
  // ascending load, and their bases.
  std::vector<std::pair<std::string, std::vector<RECLINE>*>> files();
  size_t legs() const { return legs_.size(); }

  // Frees what generate() made, once the files are written.
  void release();

  // The transaction entries: type 1 in number order, then type 3 sorted.
  // emit returns false to stop.
  template <typename F>
  bool transactions(F emit) const {
    for (size_t i = 0; i < legs_.size(); i++) {
      RECLINE e[2];
      trans_entries(i, e);
      if (!emit(e[0])) return false;
    }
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
    for (size_t i = 0; i < legs_.size(); i++) each(static_cast<int>(trans_data(i).size()));
  }

 private:
  // One property's place: its number, city and street address.
  struct Site {
    std::string id;
    const City* city = nullptr;
    std::string addr;
  };
  // The units of one property: which are let, their sizes, rents and numbers.
  struct Units {
    std::vector<char> let;
    std::vector<int> sizes;
    std::vector<int64_t> rents;
    std::vector<std::string> number;
    long rentable = 0;
  };

  std::string pid(int p) const { return props_[static_cast<size_t>(p)]; }
  void properties();
  Units let_units(const Site& site, RNG& ru);
  void property_record(const Site& site, const Units& us, RNG& r);
  void tenants_of(const Site& site, int p, const Units& us, RNG& rt, int32_t* tenant_no);
  void tenant_record(const Site& site, const Tenant& t, int sqft, RNG& rt);
  void owners_of(const Site& site, RNG& ro);
  void vendors();
  void postings();
  std::string trans_data(size_t i) const;
  void trans_entries(size_t i, RECLINE out[2]) const;
  int paid_through(const Tenant& t) const;
  void checks();
  void ledger();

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
  std::vector<size_t> vchkleg_;
  std::vector<RECLINE> prop_, led_, ten_, unit_, own_, ven_, tchk_, vchk_;
};

}  // namespace synth
