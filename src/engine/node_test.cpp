#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/node.h"

using namespace fmt;

namespace {

// Builds an entry: type, key, number, segment byte, payload.
std::vector<uint8_t> entry(int type, const std::string& key, int32_t num, uint8_t seg,
                           const std::string& data = "") {
  std::vector<uint8_t> e;
  e.push_back(0);
  e.push_back(static_cast<uint8_t>(type));
  for (char c : key) e.push_back(static_cast<uint8_t>(c));
  e.push_back(0);
  uint8_t n[4];
  put32(n, num);
  e.insert(e.end(), n, n + 4);
  e.push_back(seg);
  for (char c : data) e.push_back(static_cast<uint8_t>(c));
  e[0] = static_cast<uint8_t>(e.size() - 1);
  return e;
}

int cmp(const std::vector<uint8_t>& e, int type, const std::string& key, int32_t num, uint8_t seg) {
  std::vector<uint8_t> kb{static_cast<uint8_t>(type)};
  for (char c : key) kb.push_back(static_cast<uint8_t>(c));
  return node::KEYCMP(e.data(), node::Probe{kb.data(), static_cast<int>(kb.size()), num, seg});
}

}  // namespace

TEST(Keycmp, OrderingTable) {
  struct Case {
    int etype;
    std::string ekey;
    int32_t enumb;
    uint8_t eseg;
    int ptype;
    std::string pkey;
    int32_t pnum;
    uint8_t pseg;
    int want;  // sign of entry against probe
  } cases[] = {
      {2, "AB", 0, 0x80, 2, "ABC", 0, 0, -1},          // a prefix sorts first
      {2, "ABC", 0, 0x80, 2, "AB", 0, 0, 1},
      {2, "B", 0, 0x80, 2, "AB", 0, 0, 1},             // a byte decides before the lengths
      {2, "AB", 0, 0x80, 2, "B", 0, 0, -1},
      {2, "KEYS", 7, 0x80, 2, "KEYS", 9, 0, -1},       // the number after a longer key
      {2, "\xC4", 0, 0x80, 2, "zzz", 0, 0, 1},         // bytes above 0x7F after ASCII
      {1, "zzz", 0, 0x80, 2, "", 0, 0, -1},            // type byte first
      {2, "K", 5, 0x80, 2, "K", 0, 0, 1},              // numbers: 0 before 5
      {2, "K", -1, 0x80, 2, "K", 0, 0, -1},            // -1 before 0
      {2, "K", 0, 0x82, 2, "K", 0, 0, 0},              // sequence 0 probe equals any segment
      {2, "K", 0, 0x01, 2, "K", 0, 2, -1},             // probe sequence 2 against segment 1
      {2, "K", 0, 0x81, 2, "K", 0, 2, 1},              // ... and against a shorter record's last
      {2, "K", 0, 0x02, 2, "K", 0, 2, 0},
      {2, "K", INT32_MIN, 0x80, 2, "K", INT32_MAX, 0, 1},  // wrapping difference decides
      // Keys longer than a machine word: the first byte that differs,
      // wherever it lies, and a prefix that ends inside a word.
      {2, "PROPERTY01ACCOUNT001", 3, 0x80, 2, "PROPERTY01ACCOUNT002", 0, 0, -1},
      {2, "PROPERTY02ACCOUNT001", 0, 0x80, 2, "PROPERTY01ACCOUNT999", 0, 0, 1},
      {2, "PROPERTYxx", 0, 0x80, 2, "PROPERTY\xC4x", 0, 0, -1},  // bytes above 0x7F
      {2, "PROPERTY\xC4x", 0, 0x80, 2, "PROPERTYxx", 0, 0, 1},
      {2, "PROPERTY01ACC", 0, 0x80, 2, "PROPERTY01ACCOUNT", 0, 0, -1},
      {2, "PROPERTY01ACCOUNT", 0, 0x80, 2, "PROPERTY01ACC", 0, 0, 1},
      {2, "PROPERTY01ACCOUNT", 4, 0x80, 2, "PROPERTY01ACCOUNT", 4, 0, 0},
      {2, "PROPERTY01ACCOUNT", 5, 0x80, 2, "PROPERTY01ACCOUNT", 4, 0, 1},
      {2, "APROPERTY01ACCOUNT", 0, 0x80, 2, "BPROPERTY01ACCOUNT", 0, 0, -1},
  };
  for (const Case& c : cases) {
    auto e = entry(c.etype, c.ekey, c.enumb, c.eseg);
    EXPECT_EQ(cmp(e, c.ptype, c.pkey, c.pnum, c.pseg), c.want)
        << "entry " << c.ekey << "/" << c.enumb << " probe " << c.pkey << "/" << c.pnum;
  }
}

TEST(NodeCheck, RejectsMalformedAreas) {
  uint8_t buf[WORKSIZE] = {};
  node::init(buf, 0, 0, -1, -1);
  node::Layout lay;
  ASSERT_TRUE(node::check(buf, NODESIZE, lay));
  EXPECT_EQ(lay.n, 0);

  auto e = entry(2, "KEY", 0, 0x80, "data");
  node::insert_at(buf, lay, 0, e.data(), static_cast<int>(e.size()));
  ASSERT_TRUE(node::check(buf, NODESIZE, lay));
  EXPECT_EQ(count(buf), 1);
  EXPECT_EQ(freeb(buf), AREASIZE - static_cast<int>(e.size()));

  uint8_t bad[WORKSIZE];
  std::memcpy(bad, buf, sizeof bad);
  put16(bad + N_COUNT, 151);
  EXPECT_FALSE(node::check(bad, NODESIZE, lay));
  std::memcpy(bad, buf, sizeof bad);
  put16(bad + N_COUNT, 2);  // second entry would start at a zero length byte
  EXPECT_FALSE(node::check(bad, NODESIZE, lay));
  std::memcpy(bad, buf, sizeof bad);
  bad[NODEHDR + 1 + 3 + 1] = 'x';  // key terminator overwritten: the key runs into the number
  bad[NODEHDR + 6] = 'x';
  bad[NODEHDR + 7] = 'x';
  bad[NODEHDR + 8] = 'x';
  bad[NODEHDR + 9] = 'x';
  bad[NODEHDR + 10] = 'x';
  bad[NODEHDR + 11] = 'x';
  bad[NODEHDR + 12] = 'x';
  EXPECT_FALSE(node::check(bad, NODESIZE, lay));
  std::memcpy(bad, buf, sizeof bad);
  bad[NODEHDR] = 255;
  put16(bad + N_COUNT, 4);  // entries running past the node
  EXPECT_FALSE(node::check(bad, NODESIZE, lay));
  std::memcpy(bad, buf, sizeof bad);
  put16(bad + N_LEVEL, 1);  // an index entry needs a 2-byte child
  EXPECT_TRUE(node::check(bad, NODESIZE, lay));  // "data" is 4 bytes: acceptable
  auto nochild = entry(2, "KEY", 0, 0x80);
  node::init(bad, 1, 0, -1, -1);
  node::check(bad, NODESIZE, lay);
  node::insert_at(bad, lay, 0, nochild.data(), static_cast<int>(nochild.size()));
  EXPECT_FALSE(node::check(bad, NODESIZE, lay));
}

TEST(NodeRoute, ChildForProbe) {
  uint8_t buf[WORKSIZE] = {};
  node::init(buf, 1, 7, -1, -1);
  node::Layout lay;
  node::check(buf, NODESIZE, lay);
  auto s1 = entry(2, "F", 0, 0x80, std::string("\x08\x00", 2));
  auto s2 = entry(2, "M", 0, 0x80, std::string("\x09\x00", 2));
  node::insert_at(buf, lay, 0, s1.data(), static_cast<int>(s1.size()));
  node::check(buf, NODESIZE, lay);
  node::insert_at(buf, lay, 1, s2.data(), static_cast<int>(s2.size()));
  node::check(buf, NODESIZE, lay);
  struct {
    const char* key;
    int16_t child;
    bool past;
  } cases[] = {{"A", 7, false}, {"F", 7, false}, {"G", 8, false}, {"M", 8, false}, {"N", 9, true}};
  for (auto& c : cases) {
    uint8_t kb[8] = {2};
    int n = 1 + static_cast<int>(std::strlen(c.key));
    std::memcpy(kb + 1, c.key, std::strlen(c.key));
    bool past;
    EXPECT_EQ(node::route(buf, lay, node::Probe{kb, n, 0, 0}, past), c.child) << c.key;
    EXPECT_EQ(past, c.past) << c.key;
  }
}

// The layout made from the old one after an insert is the one check()
// reads from the node: inserts at the front, the end and between, until
// the node would hold more entries than a node may.
TEST(NodeLayout, InsertedMatchesCheck) {
  uint8_t buf[WORKSIZE] = {};
  node::init(buf, 0, -1, -1, -1);
  node::Layout lay;
  ASSERT_TRUE(node::check(buf, NODESIZE, lay));
  int k = 0;
  for (;;) {
    auto e = entry(1, "K" + std::to_string(k % 7), k, 0, std::string(static_cast<size_t>(k % 5), 'x'));
    const int len = static_cast<int>(e.size());
    if (NODEHDR + lay.used + len > WORKSIZE) break;
    const int pos = k % 3 == 0 ? 0 : k % 3 == 1 ? lay.n : lay.n / 2;
    node::Layout before = lay;
    node::insert_at(buf, lay, pos, e.data(), len);
    node::Layout checked;
    const bool ok = node::check(buf, WORKSIZE, checked);
    if (!node::inserted(lay, pos, len)) {
      EXPECT_FALSE(ok) << "refused only past the entries a node may hold, at " << k;
      EXPECT_EQ(lay.n, before.n);
      break;
    }
    ASSERT_TRUE(ok) << k;
    ASSERT_EQ(lay.n, checked.n) << k;
    EXPECT_EQ(lay.used, checked.used) << k;
    for (int i = 0; i <= lay.n; ++i) ASSERT_EQ(lay.off[i], checked.off[i]) << k << " entry " << i;
    ++k;
  }
  EXPECT_GT(k, 20);
}
