#include "tenant/tenlate.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "data/dates.h"
#include "tenant/charges.h"
#include "support/fatal.h"
#include "support/files.h"
#include "support/powercut.h"
#include "support/tempdir.h"

namespace {

using Fields = std::map<int, std::string>;

void setfields(const Fields& f) {
  FLDRESET();
  for (const auto& [k, v] : f) std::snprintf(FLD[k], FLDLEN, "%s", v.c_str());
}

// A tenant owing 1200.00, charges posted, due on the 1st, Late Fee 25.00.
Fields owing(Fields more = {}) {
  Fields f = {{TEN_NAME, "Smith, John"}, {TEN_BALANCE, "1200.00"}, {TEN_FLAGS, "Y"},
              {TEN_DUEDAY, "1"},         {TEN_LATEFEE, "25.00"}};
  for (const auto& [k, v] : more) f[k] = v;
  return f;
}

struct EvalCase {
  const char* name;
  const char* today;
  Fields tenant;
  LATEOPTS opts;
  int days;      // the result: 0 not listed
  bool rewrite;  // the record is to be written back
  Fields after;  // fields 19, 41, 42, 43 afterwards (unlisted: as before)
};

void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.name; }

class Evaluation : public ::testing::TestWithParam<EvalCase> {
 protected:
  void TearDown() override {
    FLDRESET();
    SYSDATE[0] = '\0';
  }
};

TEST_P(Evaluation, ListsChargesAndStampsByTheRules) {
  const EvalCase& c = GetParam();
  std::snprintf(SYSDATE, DATESIZE, "%s", c.today);
  setfields(c.tenant);
  bool rewrite = !c.rewrite;
  EXPECT_EQ(LATEEVAL(c.opts, &rewrite), c.days);
  EXPECT_EQ(rewrite, c.rewrite);
  Fields want = {{TEN_TIMESLATE, ""}, {TEN_FLAGS, ""}, {TEN_DELINQ, ""}, {TEN_LATEDUE, ""}};
  for (auto& [k, v] : want) {
    auto in = c.tenant.find(k);
    if (in != c.tenant.end()) v = in->second;
  }
  for (const auto& [k, v] : c.after) want[k] = v;
  for (const auto& [k, v] : want) EXPECT_EQ(std::string(FLD[k]), v) << "field " << k;
  // Nothing else of the tenant changes.
  for (const auto& [k, v] : c.tenant) {
    if (want.count(k) == 0) {
      EXPECT_EQ(std::string(FLD[k]), v) << "field " << k;
    }
  }
}

const LATEOPTS LIST10{10, false, false};
const LATEOPTS FEES10{10, true, false};
const LATEOPTS ACCUM10{10, true, true};

INSTANTIATE_TEST_SUITE_P(
    Tenants, Evaluation,
    ::testing::Values(
        EvalCase{"ListedWithoutLateFees", "061288", owing(), LIST10, 11, false, {}},
        EvalCase{"FeeChargedCountedMarkedAndStamped",
                 "061288",
                 owing(),
                 FEES10,
                 11,
                 true,
                 {{TEN_LATEDUE, "25.00"}, {TEN_TIMESLATE, "1"}, {TEN_FLAGS, "YL"},
                  {TEN_DELINQ, "060188"}}},
        // The second run of the same day finds the mark: nothing more.
        EvalCase{"SecondRunSameDayChargesNothing",
                 "061288",
                 owing({{TEN_LATEDUE, "25.00"}, {TEN_TIMESLATE, "1"}, {TEN_FLAGS, "YL"},
                        {TEN_DELINQ, "060188"}}),
                 ACCUM10,
                 11,
                 false,
                 {}},
        EvalCase{"OnTheFifthNotListedNotChanged", "060588", owing(), FEES10, 0, false, {}},
        // The data-entry programs cleared the mark, field 42 stays: a new
        // fee only with accumulate Y; the days count from field 42.
        EvalCase{"StampedUnmarkedAccumulateNo",
                 "061288",
                 owing({{TEN_LATEDUE, "25.00"}, {TEN_TIMESLATE, "3"}, {TEN_DELINQ, "051588"}}),
                 FEES10,
                 28,
                 false,
                 {}},
        EvalCase{"StampedUnmarkedAccumulateYes",
                 "061288",
                 owing({{TEN_LATEDUE, "25.00"}, {TEN_TIMESLATE, "3"}, {TEN_DELINQ, "051588"}}),
                 ACCUM10,
                 28,
                 true,
                 {{TEN_LATEDUE, "50.00"}, {TEN_TIMESLATE, "4"}, {TEN_FLAGS, "YL"}}},
        // An 'L' blocks any fee, and an unstamped marked tenant is not
        // stamped either.
        EvalCase{"MarkBlocksEveryFee", "061288", owing({{TEN_FLAGS, "NL"}}), ACCUM10, 11, false,
                 {}},
        // The mark goes in as the second character; a longer field keeps
        // the rest, an empty one gets a blank first.
        EvalCase{"MarkAfterLongFlags", "061288", owing({{TEN_FLAGS, "YXZ"}}), FEES10, 11, true,
                 {{TEN_LATEDUE, "25.00"}, {TEN_TIMESLATE, "1"}, {TEN_FLAGS, "YLZ"},
                  {TEN_DELINQ, "060188"}}},
        EvalCase{"MarkInEmptyFlags", "061288", owing({{TEN_FLAGS, ""}}), FEES10, 11, true,
                 {{TEN_LATEDUE, "25.00"}, {TEN_TIMESLATE, "1"}, {TEN_FLAGS, " L"},
                  {TEN_DELINQ, "060188"}}},
        // Unposted charges count in the balance; a two-digit due day is
        // stamped as it is.
        EvalCase{"UnpostedChargesMakeTheBalance", "062588",
                 owing({{TEN_BALANCE, "0"}, {TEN_FLAGS, "N"}, {TEN_BASERENT, "650.00"},
                        {TEN_DUEDAY, "15"}}),
                 FEES10, 10, true,
                 {{TEN_LATEDUE, "25.00"}, {TEN_TIMESLATE, "1"}, {TEN_FLAGS, "NL"},
                  {TEN_DELINQ, "061588"}}},
        // Late fees due alone make a balance only when they are included;
        // they are never charged on themselves, but the start is stamped.
        EvalCase{"OnlyLateFeesDueWithoutThem", "061288",
                 owing({{TEN_BALANCE, "0"}, {TEN_LATEDUE, "25.00"}}), LIST10, 0, false, {}},
        EvalCase{"OnlyLateFeesDueWithThem", "061288",
                 owing({{TEN_BALANCE, "0"}, {TEN_LATEDUE, "25.00"}}), ACCUM10, 11, true,
                 {{TEN_DELINQ, "060188"}}},
        // Paid up: never listed; with a minimum of 0 and late fees not
        // stamped either.
        EvalCase{"ZeroBalanceMinimumZero", "061288", owing({{TEN_BALANCE, "0.00"}}),
                 LATEOPTS{0, true, true}, 0, false, {}},
        EvalCase{"AdvancePayment", "061288", owing({{TEN_BALANCE, "-50.00"}}),
                 LATEOPTS{0, true, true}, 0, false, {}},
        EvalCase{"DueTodayMinimumZero", "061288", owing({{TEN_DUEDAY, "12"}}),
                 LATEOPTS{0, false, false}, 0, false, {}},
        // Listed by the days since field 42, but the days since this month's
        // due day are below the minimum: no fee.
        EvalCase{"LateByStampNotByDueDay", "061288",
                 owing({{TEN_DUEDAY, "20"}, {TEN_DELINQ, "052088"}}), ACCUM10, 23, false, {}}));

// ---- Packing the record back ---------------------------------------------

std::string pack(const std::vector<std::string>& fields) {
  std::string r;
  for (const std::string& f : fields) r += f + '\0';
  return r;
}

TEST(LatePack, OnlyTheFourFieldsChange) {
  FLDRESET();
  std::snprintf(FLD[TEN_TIMESLATE], FLDLEN, "4");
  std::snprintf(FLD[TEN_FLAGS], FLDLEN, "YL");
  std::snprintf(FLD[TEN_DELINQ], FLDLEN, "060188");
  std::snprintf(FLD[TEN_LATEDUE], FLDLEN, "50.00");
  std::snprintf(FLD[TEN_NAME], FLDLEN, "changed in FLD only");
  char out[CMAXDATA];

  // A full record with a field longer than a field buffer and a field
  // beyond the 57th: both stay as stored.
  std::vector<std::string> f(58);
  for (int k = 1; k <= 58; ++k) f[k - 1] = "f" + std::to_string(k);
  f[TEN_SSNUM - 1] = std::string(120, 'x');
  std::vector<std::string> want = f;
  want[TEN_TIMESLATE - 1] = "4";
  want[TEN_FLAGS - 1] = "YL";
  want[TEN_DELINQ - 1] = "060188";
  want[TEN_LATEDUE - 1] = "50.00";
  std::string rec = pack(f);
  int n = LATEPACK(rec.data(), static_cast<int>(rec.size()), out, CMAXDATA);
  EXPECT_EQ(std::string(out, n > 0 ? n : 0), pack(want));

  // A short record is filled up to 57 fields.
  std::vector<std::string> s = {"101", "Smith, John", "1 Elm"};
  rec = pack(s);
  std::vector<std::string> full(57);
  for (size_t k = 0; k < s.size(); ++k) full[k] = s[k];
  full[TEN_TIMESLATE - 1] = "4";
  full[TEN_FLAGS - 1] = "YL";
  full[TEN_DELINQ - 1] = "060188";
  full[TEN_LATEDUE - 1] = "50.00";
  n = LATEPACK(rec.data(), static_cast<int>(rec.size()), out, CMAXDATA);
  EXPECT_EQ(std::string(out, n > 0 ? n : 0), pack(full));

  // No room: -1, never a record cut short.
  EXPECT_EQ(LATEPACK(rec.data(), static_cast<int>(rec.size()), out, 40), -1);
  FLDRESET();
}

// A rewrite the engine refuses ends the program naming the tenant, so no
// fee is reported that was not stored; a full disk is named as the cause.
TEST(LateSave, FailedRewriteIsFatal) {
  struct Case {
    const char* what;
    std::string (*target)(const std::string& name);  // what the file's handle is turned into
    int flags;
    const char* row22;  // what the line below the error says
  } cases[] = {
      {"read-only", [](const std::string& name) { return name; }, O_RDONLY,
       "Please copy error message and call Corvelle immediately!!"},
      {"full disk", [](const std::string&) { return std::string("/dev/full"); }, O_RDWR,
       "Cause: the disk is full. Make room there, then start again."},
  };
  for (const Case& c : cases) {
    zt::TempDir tmp("tenlate");
    const std::string dir = tmp.path();
    const std::string out = tmp.file("console.txt");
    const std::string text = zt::fatal_console(out, [&] {
      DATARESET();
      const std::string name = dir + "/tenantA.fle";
      if (CCREATE(&TENFILE, name.c_str()) != COK) std::exit(2);
      CSETFILE(&TENFILE, 3);
      const std::string rec = pack({"101", "Smith, John"});
      if (CSAVE(&TENFILE, TENNAME, "10        Smith   J", 1, rec.data(),
                static_cast<int>(rec.size())) != COK)
        std::exit(3);
      char buf[256];
      if (CFIND(&TENFILE, TENNAME, "10        Smith   J", 1, buf, sizeof buf) != COK)
        std::exit(4);
      FLDRESET();
      PUTDATA(buf, TENFLDS, TENFILE.datalen);
      std::snprintf(FLD[TEN_LATEDUE], FLDLEN, "25.00");
      // The file can no longer be written.
      const int fd = open(c.target(name).c_str(), c.flags);
      dup2(fd, TENFILE.handle);
      LATESAVE(buf, TENFILE.datalen);
    });
    EXPECT_NE(text.find("Error in rewriting tenant record. Tenant = Smith, John. Error = -"),
              std::string::npos)
        << c.what << ": " << text;
    EXPECT_NE(text.find(c.row22), std::string::npos) << c.what << ": " << text;
  }
}

// The write-back of a run that charges late fees, cut by a power cut after
// each of its disk operations: after the next open every tenant is as
// before the run or every one is charged, and every one is once the commit
// has returned.
TEST(LateFees, APowerCutLeavesTheRunWholeOrUndone) {
  const std::string SIM = "sim/tenantA.fle";
  const LATEOPTS fees{10, true, false};
  // 36 tenants, two of three owing; the long seventh field makes the
  // records 150 to 450 bytes, so the grown ones split their leaves.
  const zt::FileSet files = zt::RUNON({}, [&] {
    CFILE f{};
    ASSERT_EQ(CCREATE(&f, SIM.c_str()), COK);
    for (int i = 0; i < 36; ++i) {
      std::vector<std::string> fld(57);
      fld[TEN_UNIT - 1] = std::to_string(100 + i);
      fld[TEN_NAME - 1] = "Tenant " + std::to_string(i);
      fld[TEN_SSNUM - 1] = std::string(static_cast<size_t>(100 + (i * 71) % 300), static_cast<char>('a' + i % 26));
      fld[TEN_BALANCE - 1] = i % 3 == 2 ? "0.00" : "1200.00";
      fld[TEN_FLAGS - 1] = "Y";
      fld[TEN_DUEDAY - 1] = "1";
      fld[TEN_LATEFEE - 1] = "25.00";
      const std::string rec = pack(fld);
      const std::string key = "10        T" + std::to_string(1000 + i);
      ASSERT_EQ(CSAVE(&f, TENNAME, key.c_str(), i, rec.data(), static_cast<int>(rec.size())), COK);
    }
    ASSERT_EQ(CCLOSE(&f), COK);
  });
  // The run as the report makes it: the batch, each tenant weighed and
  // written back, the commit.
  auto run = [&](const std::function<void(const std::string&)>& done) {
    DATARESET();
    std::snprintf(SYSDATE, DATESIZE, "061288");
    ASSERT_EQ(COPENSET(&TENFILE, SIM.c_str(), 3), COK);
    LATEBATCH();
    static char buf[CMAXDATA + 1];
    for (int rc = CFIRST(&TENFILE, TENNAME, buf, sizeof buf); rc == COK;
         rc = CNEXT(&TENFILE, TENNAME, buf, sizeof buf)) {
      FLDRESET();
      PUTDATA(buf, TENFLDS, TENFILE.datalen);
      bool rewrite = false;
      LATEEVAL(fees, &rewrite);
      if (rewrite) LATESAVE(buf, TENFILE.datalen);
    }
    LATECOMMIT();
    done("all");
    ASSERT_EQ(CCLOSE(&TENFILE), COK);
    FLDRESET();
    SYSDATE[0] = '\0';
  };
  auto records = [&](const zt::FileSet& fs) {
    zt::TempDir dir("tenants");
    zt::PUTFILES(dir.path(), fs);
    return zt::RECORDS(dir.file("tenantA.fle"));
  };
  const zt::RecordSet before = records(files);
  const zt::RecordSet after = records(zt::RUNON(files, [&] { run([](const std::string&) {}); }));
  int charged = 0;
  for (const auto& [k, v] : after) charged += before.at(k) != v;
  ASSERT_EQ(charged, 24);

  zt::PowerCutCase pc;
  pc.files = files;
  pc.run = run;
  pc.check = [&](const std::string& dir, const std::vector<std::string>& done) {
    const std::string name = dir + "/tenantA.fle";
    zt::EXPECT_OLD_OR_NEW(name, before, after, !done.empty());
    const zt::RecordSet got = zt::RECORDS(name);
    EXPECT_TRUE(got == before || got == after) << "a run is charged whole or not at all";
  };
  EXPECT_GT(zt::POWERCUT(pc), 10u);
}

}  // namespace
