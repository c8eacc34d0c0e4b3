// What a ledger routine keeps of a file is trusted only while the block
// holds the same open of the same file, unchanged and under its lock.
#include "ledger/kept.h"

#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"

namespace {

// Two files made alike (same header, same update counter), a block open on
// the first with its lock taken, and what was kept of it.
struct Opens {
  zt::TempDir dir{"kept"};
  std::string a = dir.file("a.fle"), b = dir.file("b.fle");
  CFILE f{};
  KEPTFROM kept;

  Opens() {
    for (const std::string& name : {a, b}) {
      CFILE g{};
      EXPECT_EQ(CCREATE(&g, name.c_str()), 0);
      EXPECT_EQ(CSAVE(&g, 1, "K", 0, "x", 2), 0);
      EXPECT_EQ(CCLOSE(&g), 0);
    }
    reopen(a);
    kept.take(&f);
  }
  ~Opens() { CCLOSE(&f); }
  void reopen(const std::string& name) {
    if (f.status == 'O') {
      EXPECT_EQ(CCLOSE(&f), 0);
    }
    EXPECT_EQ(COPEN(&f, name.c_str()), 0);
    KEPTTOUCH(&f);
  }
};

TEST(Kept, TrustedOnlyForTheSameOpenUnchanged) {
  const struct {
    const char* what;
    void (*change)(Opens&);
    bool trusted;
  } cases[] = {
      {"nothing done since", [](Opens&) {}, true},
      {"read through the block", [](Opens& o) { char buf[8]; CFIND(&o.f, 1, "K", 0, buf, sizeof buf); }, true},
      {"written through the block", [](Opens& o) { CSAVE(&o.f, 1, "L", 0, "y", 2); }, false},
      {"closed", [](Opens& o) { CCLOSE(&o.f); }, false},
      {"closed and opened again on the same file", [](Opens& o) { o.reopen(o.a); }, false},
      {"closed and opened on another file", [](Opens& o) { o.reopen(o.b); }, false},
  };
  for (const auto& c : cases) {
    Opens o;
    const int16_t handle = o.f.handle;
    const uint32_t updcount = o.f.updcount, writes = o.f.writes;
    ASSERT_TRUE(o.kept.is(&o.f)) << c.what;
    c.change(o);
    if (o.f.status == 'O' && o.f.writes == writes) {
      // The reopens must look the same but for the open itself.
      ASSERT_EQ(o.f.handle, handle) << c.what << ": the case needs the same descriptor again";
      ASSERT_EQ(o.f.updcount, updcount) << c.what;
    }
    EXPECT_EQ(o.kept.is(&o.f), c.trusted) << c.what;
  }
}

}  // namespace
