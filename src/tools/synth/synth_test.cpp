#include "tools/synth/synth.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/fields.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "engine/check.h"
#include "tools/zuldata/capacity.h"
#include "tools/zuldata/commands.h"
#include "tools/zuldata/entries.h"
#include "tools/zuldata/install.h"
#include "support/tempdir.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Every record of one type of a file, in key order.
std::vector<RECLINE> records(const std::string& path, int type) {
  std::vector<RECLINE> out;
  CFILE f{};
  if (COPEN(&f, path.c_str()) != COK) {
    ADD_FAILURE() << "cannot open " << path;
    return out;
  }
  std::vector<char> buf(CMAXDATA + 1);
  const int size = static_cast<int>(buf.size());
  for (int rc = CFIRST(&f, type, buf.data(), size); rc == COK; rc = CNEXT(&f, type, buf.data(), size))
    out.push_back(RECLINE{type, f.keyp, f.number, std::string(buf.data(), static_cast<size_t>(f.datalen))});
  CCLOSE(&f);
  return out;
}

std::string field(const RECLINE& r, int n) { return GETFIELD(r.data.data(), n, static_cast<int>(r.data.size())); }

// Amount text in cents ("-12.50" -> -1250).
long long cents(const std::string& s) {
  if (s.empty()) return 0;
  const bool neg = s[0] == '-';
  const size_t dot = s.find('.');
  EXPECT_NE(dot, std::string::npos) << s;
  const long long whole = std::atoll(s.substr(neg ? 1 : 0, dot - (neg ? 1 : 0)).c_str());
  const long long frac = std::atoll(s.substr(dot + 1).c_str());
  return (neg ? -1 : 1) * (whole * 100 + frac);
}

class Synth : public ::testing::Test {
 protected:
  void SetUp() override {
    small.groups = 2;
    small.properties = 3;
    small.units = 6;
    small.tenants = 4;
    small.accounts = 40;
    small.transactions = 51;  // an odd count: one entry of three legs
    small.seed = 7;
  }

  // Writes an installation into top/name; the file names written.
  std::vector<std::string> make(const std::string& name, const SYNTHOPT& o) {
    std::vector<SYNTHFILE> files;
    std::string why;
    EXPECT_EQ(SYNTHESIZE(top + "/" + name, o, nullptr, &files, &why), 0) << why;
    std::vector<std::string> names;
    for (const SYNTHFILE& f : files) names.push_back(f.name);
    return names;
  }

  zt::TempDir tmp{"synth-test"};
  std::string top = tmp.path();
  SYNTHOPT small;
};

TEST_F(Synth, EveryFileIsThereAndPassesTheCheck) {
  const std::vector<std::string> names = make("a", small);
  std::set<std::string> want = {"system.fle", "chain.fle"};
  for (char g : {'A', 'B'})
    for (const char* base : {"proprty", "ledger", "trans", "tenant", "unit", "owner", "vendor", "tchecks", "vchecks"})
      want.insert(std::string("data/") + base + g + ".fle");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), want);
  for (const std::string& n : want) {
    std::vector<CheckFault> faults;
    ASSERT_EQ(CHKFILE((top + "/a/" + n).c_str(), faults), 0) << n;
    for (const CheckFault& f : faults) ADD_FAILURE() << n << " node " << f.node << ": " << f.message;
  }
  // Nothing left behind but the files: no staging directory.
  if (DIR* d = opendir((top + "/a").c_str())) {
    while (dirent* e = readdir(d)) EXPECT_NE(std::string(e->d_name).rfind(".zuldata", 0), 0u) << e->d_name;
    closedir(d);
  }
  EXPECT_EQ(records(top + "/a/system.fle", SYSSET)[0].data, std::string("data\0", 5));
  EXPECT_EQ(records(top + "/a/system.fle", SYSGROUP).size(), 2u);
  const auto chain = records(top + "/a/chain.fle", CHAINREC);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0].key, "CURPROP");
  EXPECT_EQ(chain[0].data, std::string("100\0", 4));
}

TEST_F(Synth, SameSeedSameBytesOtherSeedOtherBytes) {
  const std::vector<std::string> names = make("a", small);
  make("b", small);
  SYNTHOPT other = small;
  other.seed = 8;
  make("c", other);
  bool differs = false;
  for (const std::string& n : names) {
    const std::string a = slurp(top + "/a/" + n);
    EXPECT_EQ(a, slurp(top + "/b/" + n)) << n;
    differs = differs || a != slurp(top + "/c/" + n);
  }
  EXPECT_TRUE(differs);
  EXPECT_NE(slurp(top + "/a/data/transA.fle"), slurp(top + "/c/data/transA.fle"));
}

// The totals are the sums of the transactions; debits equal credits; each
// index entry points at its record; each tenant's unit entry at its tenant.
TEST_F(Synth, TotalsAreTheSumsOfTheTransactions) {
  small.date = "041588";
  make("a", small);
  for (const std::string g : {"A", "B"}) {
    const std::string dir = top + "/a/data/";
    const auto trans = records(dir + "trans" + g + ".fle", TRNREC);
    const auto index = records(dir + "trans" + g + ".fle", TRNINDEX);
    const auto chart = records(dir + "ledger" + g + ".fle", LEDACCT);
    const auto totals = records(dir + "ledger" + g + ".fle", LEDTOTAL);
    const auto def = records(dir + "ledger" + g + ".fle", LEDDEF);
    ASSERT_EQ(def.size(), 1u);
    EXPECT_EQ(field(def[0], LDEF_DIGITS), "4");
    EXPECT_EQ(trans.size() + (g == "A" ? 0 : 1), 26u);  // 51 shared out: 26 and 25
    ASSERT_EQ(index.size(), trans.size());
    ASSERT_EQ(totals.size(), 3 * chart.size());
    EXPECT_EQ(chart.size(), 40u);

    // Class of an account by its leading character, as the definition says.
    auto cls = [&](const std::string& acct) {
      for (int c = 0; c < 5; c++)
        if (acct[0] >= field(def[0], LDEF_LOW(c))[0] && acct[0] <= field(def[0], LDEF_HIGH(c))[0]) return c;
      ADD_FAILURE() << "account " << acct << " of no class";
      return 0;
    };
    std::map<std::string, std::array<long long, 12>> act;  // MAKKEY2 key -> activity by month
    long long debits = 0, credits = 0;
    for (const RECLINE& ix : index) {
      ASSERT_GE(ix.number, 1);
      ASSERT_LE(ix.number, static_cast<int32_t>(trans.size()));
      const RECLINE& t = trans[static_cast<size_t>(ix.number - 1)];
      ASSERT_EQ(t.number, ix.number);
      const std::string acct = field(t, TRN_ACCOUNT), date = field(t, TRN_DATE);
      ASSERT_EQ(ix.key.size(), 26u);
      EXPECT_EQ(ix.key.substr(10), (acct + std::string(10 - acct.size(), ' ')) + date.substr(4, 2) + date.substr(0, 4));
      EXPECT_LE(date.substr(0, 4), "0415");
      const bool debit = field(t, TRN_DRCR) == "D";
      const long long amount = cents(field(t, TRN_AMOUNT));
      EXPECT_GT(amount, 0);
      (debit ? debits : credits) += amount;
      const int c = cls(acct);
      const long long v = debit == (c == 0 || c == 4) ? amount : -amount;
      act[ix.key.substr(0, 10) + acct][std::stoi(date.substr(0, 2)) - 1] += v;
    }
    EXPECT_EQ(debits, credits);

    std::set<std::string> chart_numbers;
    for (const RECLINE& a : chart) chart_numbers.insert(a.key);
    for (const RECLINE& t : totals) {
      const std::string acct = t.key.substr(10);
      ASSERT_TRUE(chart_numbers.count(acct)) << t.key;
      if (acct[3] >= 'A' && acct[3] <= 'Z') {  // a format line: nothing posted
        EXPECT_EQ(t.data, std::string(TOTFLDS, '\0')) << t.key;
        continue;
      }
      long long zero[12] = {};
      auto it = act.find(t.key);
      const long long* m = it == act.end() ? zero : it->second.data();
      const bool flow = cls(acct) >= 3;
      long long sum = 0;
      for (int k = 1; k <= 12; k++) {
        EXPECT_EQ(cents(field(t, TOT_MONTH(k))), flow ? m[k - 1] : sum) << t.key << " month " << k;
        sum += m[k - 1];
      }
      EXPECT_EQ(cents(field(t, TOT_CURRENT)), sum) << t.key;
      EXPECT_EQ(cents(field(t, TOT_MTD)), m[3]) << t.key;
      if (it != act.end()) act.erase(it);
    }
    EXPECT_TRUE(act.empty()) << "postings to " << act.size() << " accounts without a total";

    // Tenants: each unit-order entry holds the name key of a tenant with its number.
    const auto names = records(dir + "tenant" + g + ".fle", TENNAME);
    const auto units = records(dir + "tenant" + g + ".fle", TENUNIT);
    EXPECT_EQ(names.size(), 12u);
    ASSERT_EQ(units.size(), names.size());
    for (const RECLINE& u : units) {
      bool found = false;
      for (const RECLINE& n : names)
        found = found || (n.number == u.number && std::string(n.key) + '\0' == u.data &&
                          u.key.substr(10, 3) == field(n, TEN_UNIT).substr(0, 3));
      EXPECT_TRUE(found) << u.key;
    }
  }
}

// The tenants run the reports' real paths: some behind (a balance, the
// delinquent date of the first month not paid, a late fee with its mark),
// a few paid ahead, some not yet posted this month, items of each kind;
// and what each has paid this year is what its checks add up to, with the
// balance making up the rent of every month due by the system date.
TEST_F(Synth, TenantsOweWhatTheirChecksLeaveUnpaid) {
  SYNTHOPT o = small;
  o.groups = 1;
  o.properties = 5;
  o.units = 40;
  o.tenants = 40;  // 200 tenants: every kind shows
  make("t", o);
  const std::string dir = top + "/t/data/";
  std::map<std::string, long long> paid;  // tenant key and number -> checks' sum
  for (const RECLINE& c : records(dir + "tchecksA.fle", CHKREC))
    paid[c.key.substr(0, c.key.size() - DATKEY("063088").size())] += cents(field(c, TCHK_AMOUNT));
  int behind = 0, ahead = 0, charged = 0, unposted = 0;
  std::set<char> items;
  for (const RECLINE& t : records(dir + "tenantA.fle", TENNAME)) {
    const long long monthly = cents(field(t, TEN_BASERENT)) + cents(field(t, TEN_OTHERFEE));
    const long long balance = cents(field(t, TEN_BALANCE));
    const long long ytd = cents(field(t, TEN_YTDRENT));
    EXPECT_EQ(paid[t.key + RECKEY(t.number)], ytd) << t.key;
    EXPECT_EQ(ytd + balance, 6 * monthly) << t.key << ": six months are due by 06/30";
    const std::string flags = field(t, TEN_FLAGS);
    if (balance > 0) {
      ++behind;
      const long long months = balance / monthly;
      EXPECT_EQ(balance, months * monthly) << t.key;
      EXPECT_EQ(field(t, TEN_DELINQ), "0" + std::to_string(7 - months) + "0" + field(t, TEN_DUEDAY) + "88") << t.key;
    } else {
      EXPECT_EQ(field(t, TEN_DELINQ), "") << t.key;
    }
    if (balance < 0) ++ahead;
    if (flags.find('L') != std::string::npos) {
      ++charged;
      EXPECT_GT(balance, 0) << t.key << ": a late fee for a tenant who owes nothing";
      EXPECT_GT(cents(field(t, TEN_LATEDUE)), 0) << t.key;
    } else {
      EXPECT_EQ(cents(field(t, TEN_LATEDUE)), 0) << t.key;
    }
    if (flags[0] == 'N') ++unposted;
    for (int i = 1; i <= 5; i++) {
      const std::string s = field(t, TEN_MULTI(i));
      if (!s.empty()) items.insert(s.find('/') != std::string::npos ? '/' : s.find('%') != std::string::npos ? '%' : '$');
    }
  }
  EXPECT_GT(behind, 10);
  EXPECT_GT(ahead, 2);
  EXPECT_GT(charged, 2);
  EXPECT_GT(unposted, 20);
  EXPECT_EQ(items, (std::set<char>{'/', '%', '$'}));
}

TEST_F(Synth, ProgressRisesToTheEnd) {
  std::vector<double> seen;
  std::vector<SYNTHFILE> files;
  std::string why;
  ASSERT_EQ(SYNTHESIZE(top + "/a", small, [&](double d, const std::string&) { seen.push_back(d); }, &files, &why), 0);
  ASSERT_FALSE(seen.empty());
  for (size_t i = 1; i < seen.size(); i++) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.back(), 1.0);
  for (const SYNTHFILE& f : files) EXPECT_EQ(f.bytes, static_cast<long long>(slurp(top + "/a/" + f.name).size()));
}

// An odd count of transactions ends with one entry of three legs, one debit
// split over two credits. With an odd number of cents the split cannot be
// even: the credits must still add up to the debit to the cent. Each seed
// here gives such an entry (the test says so when one no longer does).
TEST_F(Synth, AThreeLegEntryOfOddCentsBalances) {
  for (uint64_t seed : {11, 42}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SYNTHOPT o;
    o.groups = 1;
    o.properties = 1;
    o.units = 2;
    o.tenants = 1;
    o.accounts = 21;
    o.transactions = 5;
    o.seed = seed;
    const std::string name = "s" + std::to_string(seed);
    make(name, o);
    // The legs of one posting share journal, reference and date.
    struct Posting {
      int legs = 0;
      long long debits = 0, credits = 0;
    };
    std::map<std::string, Posting> postings;
    for (const RECLINE& t : records(top + "/" + name + "/data/transA.fle", TRNREC)) {
      Posting& p = postings[field(t, TRN_JOURNAL) + "/" + field(t, TRN_REF) + "/" + field(t, TRN_DATE)];
      p.legs++;
      (field(t, TRN_DRCR) == "D" ? p.debits : p.credits) += cents(field(t, TRN_AMOUNT));
    }
    int odd_three = 0;
    for (const auto& [key, p] : postings) {
      EXPECT_EQ(p.debits, p.credits) << key;
      if (p.legs == 3 && p.debits % 2 != 0) odd_three++;
    }
    EXPECT_EQ(odd_three, 1) << "no three-leg entry of an odd number of cents";
  }
}

// Bad options: a message that names the fault, exit status 2, nothing written.
TEST_F(Synth, BadOptionsAreRefused) {
  const std::string dir = top + "/x";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no directory given"},
      {{dir, "--groups", "0"}, "--groups \"0\" is not a number from 1 to 26"},
      {{dir, "--groups=27"}, "--groups \"27\" is not a number from 1 to 26"},
      {{dir, "--properties", "ten"}, "--properties \"ten\" is not a number"},
      {{dir, "--accounts", "20"}, "--accounts \"20\" is not a number from 21 to 3000"},
      {{dir, "--tenants", "50"}, "--tenants 50 is more than --units 44"},
      {{dir, "--date", "023088"}, "--date \"023088\" is not a date MMDDYY"},
      {{dir, "--seed"}, "option --seed needs a value"},
      {{dir, "--colour", "1"}, "unknown option \"--colour\""},
      {{dir, "other"}, "more than one directory given"},
      {{dir, "--groups", "1"}, "1000000 transactions in one group's transaction file take at least"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    testing::internal::CaptureStderr();
    const int rc = cmd_synth(static_cast<int>(argv.size()), argv.data());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, 2) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_FALSE(exists(dir + "/system.fle")) << c.message;
  }
}

// The estimate that refuses too big a file follows the engine: an
// ascending load of transaction entries takes the nodes it says.
TEST_F(Synth, NodeEstimateMatchesTheEngine) {
  STAGING stage;
  std::string why;
  ASSERT_TRUE(stage.begin(top + "/est", &why)) << why;
  for (int datalen : {12, 47, 300}) {
    DATAWRITER w;
    const std::string name = "f" + std::to_string(datalen) + ".fle";
    ASSERT_TRUE(w.create(name, 0, &why)) << why;
    LOADEST est;
    for (int32_t n = 1; n <= 6000; n++) {
      const std::string data(static_cast<size_t>(datalen + n % 7), 'd');
      ASSERT_TRUE(w.add(RECLINE{1, "", n, data}, &why)) << why;
      est.add(0, static_cast<int>(data.size()));
    }
    for (int32_t n = 1; n <= 6000; n++) {
      char key[27];
      std::snprintf(key, sizeof key, "%010d%-10s%06d", n / 100, "4010", n);
      ASSERT_TRUE(w.add(RECLINE{3, key, n, ""}, &why)) << why;
      est.add(26, 0);
    }
    // The estimate counts the nodes kept ahead of a split as well (levels + 1).
    EXPECT_GE(est.nodes(), w.nodes()) << datalen;
    EXPECT_LE(est.nodes(), w.nodes() + 4) << datalen;
    ASSERT_TRUE(w.close(&why)) << why;
  }
}

}  // namespace
