#include "data/convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <cstring>
#include <string>

namespace {

TEST(Convert, AtoinTakesAtMostNDigits) {
  struct Case { const char* text; int n; int16_t want; } cases[] = {
      {"123456", 2, 12},   {"  \t\n-42x", 5, -42}, {"+7", 3, 7},
      {"0815", 2, 8},      {"", 2, 0},            {"ab", 2, 0},
      {"- 5", 2, 0},       {"99999", 5, static_cast<int16_t>(99999 - 65536)},
      {"12", 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ATOIN(c.text, c.n), c.want) << c.text << " n=" << c.n;
}

TEST(Convert, AtolAndAtoiWrapLikeFixedWidthIntegers) {
  EXPECT_EQ(ATOL(" -2147483648"), INT32_MIN);
  EXPECT_EQ(ATOL("2147483648"), INT32_MIN);  // wraps, no overflow trap
  EXPECT_EQ(ATOL("123456789012"), static_cast<int32_t>(123456789012LL & 0xffffffffLL));
  EXPECT_EQ(ATOL("\t+315 rest"), 315);
  EXPECT_EQ(ATOI("70000"), static_cast<int16_t>(70000 - 65536));
  EXPECT_EQ(ATOI("-12"), -12);
  EXPECT_EQ(ATOL(nullptr), 0);
}

TEST(Convert, AtofDigitLimits) {
  struct Case { const char* text; double want; } cases[] = {
      {"1234.5", 1234.5},
      {"  -12.34", -12.34},
      {"+.5", 0.5},
      {"1.23456", 1.2345},            // fifth decimal dropped, not rounded
      {"0.99999", 0.9999},
      {"12345678.99", 12345678.9},    // ninth significant digit is the last
      {"123456789.99", 123456789.0},
      {"1234567890", 1234567890.0},   // tenth integer digit keeps its place
      {"12345678901.5", 12345678900.0},
      {"0000000000012.5", 12.5},      // leading zeros are not significant
      {"0.0012", 0.0012},
      {"0.00001", 0.0},               // decimals past the fourth dropped after zeros too
      {"999999999", 999999999.0},     // nine digits, all counted
      {"12345.6789", 12345.6789},
      {"123456.7891", 123456.789},    // ten digits: the last decimal dropped
      {"-00012.3456", -12.3456},      // zeros before the first digit do not count
      {"1234.", 1234.0},
      {"12abc", 12.0},
      {"", 0.0},
      {"-", 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ATOF(c.text), c.want) << c.text;
}

TEST(Convert, NumbersToText) {
  char b[FTOASIZE];
  ITOA(-32768, b);
  EXPECT_STREQ(b, "-32768");
  LTOA(INT32_MIN, b);
  EXPECT_STREQ(b, "-2147483648");
  char ref[16];
  for (int32_t v : {0, 7, -1, 1441, 32767, -32767, 100000, INT32_MAX}) {
    LTOA(v, b);
    std::snprintf(ref, sizeof ref, "%ld", static_cast<long>(v));
    EXPECT_STREQ(b, ref) << v;
    if (v >= INT16_MIN && v <= INT16_MAX) {
      ITOA(static_cast<int16_t>(v), b);
      EXPECT_STREQ(b, ref) << v;
    }
  }

  struct Case { double v; int d; const char* want; } cases[] = {
      {1234.5, 2, "1234.50"},  {0.125, 2, "0.12"},   // binary 0.125 is exact: ties to even
      {0.375, 2, "0.38"},      {2.5, 0, "2"},        {-3.14159, 4, "-3.1416"},
      {0.0, 2, "0.00"},        {-0.001, 2, "0.00"},  // a rounded-away negative is plain zero
      {-0.0, 0, "0"},          {7.0, 12, "7.000000000"},  // at most 9 decimals
      {5.0, -1, "5"},
  };
  for (const auto& c : cases) {
    FTOA(c.v, b, c.d);
    EXPECT_STREQ(b, c.want) << c.v << " d=" << c.d;
  }
}

TEST(Convert, FtoaRoundsHalfCentByTheStandardConversion) {
  // 0.005 is slightly above or below the half in binary; whatever the
  // conversion decides, it must agree with printf itself.
  char b[FTOASIZE], ref[32];
  for (double v : {0.005, 0.015, 1.005, 2.675, -0.005}) {
    FTOA(v, b, 2);
    std::snprintf(ref, sizeof ref, "%.2f", v);
    std::string want = ref;
    if (want == "-0.00") want = "0.00";
    EXPECT_EQ(b, want) << v;
  }
}

TEST(Convert, FtoaWritesWhatPrintfWrites) {
  // Amounts of every size, halves and near-halves, at every precision,
  // and the values printf spells in letters.
  std::vector<double> values = {1e15 + 0.5, 123456789012.345, 0.045, 1e22, 9.995, -9.995,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                // around 2^53, where the exact conversion gives way to the general one
                                9007199254740991.0, 9007199254740992.0, 9007199254740994.0,
                                4503599627370495.5, -4503599627370495.5, 0.0, -0.0, 0.5, -0.5,
                                1.5, 2.5, 0.0625, -0.0625, 0.1875, 1e-20, -4e-3, 4e-4, -5e-4};
  uint64_t x = 88172645463325252u;
  for (int k = 0; k < 2000; ++k) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const double cents = static_cast<double>(static_cast<int64_t>(x % 2000000001) - 1000000000);
    values.push_back(cents / 100.0);
    values.push_back(cents / 1000.0 * static_cast<double>(1 + k % 7));
    // Exact halves and quarters of every decimal place: the ties.
    values.push_back(std::ldexp(static_cast<double>(static_cast<int64_t>(x % 200001) - 100000), -(1 + k % 12)));
    // Sums of cents with their binary remainders, as a running balance has.
    values.push_back(cents / 100.0 + 0.1 + 0.2);
  }
  char b[FTOASIZE], ref[400];
  for (double v : values) {
    for (int d = 0; d <= 9; ++d) {
      FTOA(v, b, d);
      std::snprintf(ref, sizeof ref, "%.*f", d, v);
      std::string want = ref;
      if (want[0] == '-' && want.find_first_not_of("0.", 1) == std::string::npos) want.erase(0, 1);
      want.resize(std::min(want.size(), sizeof b - 1));
      EXPECT_EQ(b, want) << v << " d=" << d;
    }
  }
}

TEST(Convert, FtoaNeverWritesPastItsBuffer) {
  char b[8];
  std::memset(b, 'x', sizeof b);
  FTOA(1e30, b, 2, 6);
  EXPECT_EQ(std::strlen(b), 5u);
  EXPECT_EQ(b[6], 'x');
  FTOA(-1.0e308, b, 9, 1);
  EXPECT_STREQ(b, "");
}

TEST(Convert, CopiesAndSearch) {
  char d[8];
  std::memset(d, '#', sizeof d);
  EXPECT_EQ(STRN0CPY(d, "abcdef", 3), 3);
  EXPECT_EQ(std::string(d, 4), "abc#");  // no terminator written
  EXPECT_EQ(STRN0CPY(d, "xy", 5), 2);
  EXPECT_EQ(std::string(d, 4), "xyc#");
  EXPECT_EQ(STRN0CPY(d, "xy", -1), 0);
  PSTRNCPY(d, "QRSTUVWXYZ", 8);
  EXPECT_EQ(std::string(d, 8), "QRSTUVWX");

  CLEAR(d, 3, '-');
  EXPECT_EQ(std::string(d, 4), "---T");
  CLEAR(d, 0, '*');
  EXPECT_EQ(d[0], '-');

  EXPECT_EQ(CHRINDEX("a.b.c", '.', 0), 1);
  EXPECT_EQ(CHRINDEX("a.b.c", '.', 2), 3);
  EXPECT_EQ(CHRINDEX("a.b.c", '.', 4), -1);
  EXPECT_EQ(CHRINDEX("abc", 'a', 10), -1);  // start past the end
  EXPECT_EQ(CHRINDEX("abc", 'a', -3), 0);

  const char* t = "12.50";
  EXPECT_EQ(DECIN(t), t + 2);
  EXPECT_EQ(DECIN("1250"), nullptr);
}

std::string num(const char* text, int width, int decimals, char flag) {
  std::string out(static_cast<std::size_t>(width) + 2, '#');
  ATONUM(out.data(), text, width, decimals, flag);
  EXPECT_EQ(out.substr(static_cast<std::size_t>(width)), "##") << "wrote past the width";
  return out.substr(0, static_cast<std::size_t>(width));
}

TEST(Convert, AtonumFormatsNumbers) {
  struct Case { const char* text; int width, decimals; char flag; const char* want; } cases[] = {
      {"1234567.891", 14, 2, ' ', "  1,234,567.89"},
      {"1234567.891", 14, 2, '$', " $1,234,567.89"},
      {"1234567.891", 12, 2, ' ', "1,234,567.89"},
      {"1234567.891", 12, 2, '$', "1,234,567.89"},  // no room for the '$'
      {"-1234.5", 12, 2, '$', "  -$1,234.50"},
      {"-1234.5", 12, 2, ' ', "   -1,234.50"},
      {"0", 12, 2, ' ', "        0.00"},
      {"0", 12, 2, '$', "       $0.00"},
      {"1.239", 8, 2, ' ', "    1.23"},           // decimals cut, not rounded
      {"12", 6, 0, ' ', "    12"},
      {"1234.99", 8, 0, ' ', "   1,234"},          // decimals dropped
      {"-123", 6, 0, ' ', "  -123"},               // no ',' before a lone '-'
      {"-123456", 9, 0, '$', "-$123,456"},
      {"123456", 8, 0, '$', "$123,456"},
      {"123456", 7, 0, '$', "123,456"},
      {"1234567", 7, 0, ' ', "234,567"},           // overflow keeps the right end
      {"1234567", 8, 0, ' ', " 234,567"},          // a ',' left at the edge is blanked
      {"1234567", 8, 0, '$', "$234,567"},
      {"123456789.00", 10, 2, ' ', "456,789.00"},
      {"1234567.89", 11, 2, '$', "$234,567.89"},
      {"5.", 6, 3, ' ', " 5.000"},
      {".5", 6, 2, ' ', "   .50"},
      {"", 5, 2, ' ', "  .00"},                    // no integer part: only decimals
      {"1", 1, 3, ' ', "0"},                       // width too small for the decimals
      {"1", 2, 2, ' ', "00"},
      // Exactly as wide as the width, and one column too wide.
      {"-1234.5", 10, 2, '$', "-$1,234.50"},
      {"-1234.5", 9, 2, '$', "-1,234.50"},         // no room for the '$'
      {"-1234.5", 8, 2, ' ', "1,234.50"},          // nor for the '-'
      {"1000", 5, 0, ' ', "1,000"},
      {"1000", 4, 0, ' ', " 000"},
      {"999", 3, 0, ' ', "999"},
      {"-0.50", 6, 2, '$', "-$0.50"},
      {"12.3x", 6, 2, ' ', " 12.3x"},              // the decimals as they are
      {"1-2", 5, 0, ' ', "  1-2"},
      {"0012", 6, 0, '$', "$0,012"},               // leading zeros kept
  };
  for (const auto& c : cases)
    EXPECT_EQ(num(c.text, c.width, c.decimals, c.flag), c.want)
        << c.text << " w=" << c.width << " d=" << c.decimals << " " << c.flag;
}

TEST(Convert, AtonumGroupsEveryAmountThatFits) {
  // Amounts as FTOA writes them, against commas put in by hand, right
  // aligned, wherever the whole number fits the width.
  uint64_t x = 2463534242u;
  for (int k = 0; k < 3000; ++k) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const int64_t cents = static_cast<int64_t>(x % 2000000000001ull) - 1000000000000ll;
    const int scale = k % 4;  // also amounts of few digits
    const int64_t v = scale == 0 ? cents : cents % (scale == 1 ? 100 : scale == 2 ? 100000 : 10000000);
    char text[FTOASIZE];
    FTOA(static_cast<double>(v) / 100.0, text, 2);
    std::string digits = std::to_string(v < 0 ? -v : v);
    while (digits.size() < 3) digits.insert(0, "0");
    std::string whole = digits.substr(0, digits.size() - 2);
    const std::string cent = digits.substr(digits.size() - 2);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
    for (const char flag : {'$', 'N'}) {
      const std::string want = (v < 0 ? "-" : "") + std::string(flag == '$' ? "$" : "") + whole + "." + cent;
      for (int width = 4; width <= 20; ++width) {
        if (static_cast<int>(want.size()) > width) continue;
        EXPECT_EQ(num(text, width, 2, flag), std::string(static_cast<std::size_t>(width) - want.size(), ' ') + want)
            << text << " w=" << width << " " << flag;
      }
    }
  }
}

TEST(Convert, AtonumWithNothingToDo) {
  char d[4] = {'x', 'x', 'x', 'x'};
  ATONUM(d, "12", 0, 0, '$');
  EXPECT_EQ(d[0], 'x');
  ATONUM(d, nullptr, 3, 0, ' ');
  EXPECT_EQ(std::string(d, 4), "   x");
}

}  // namespace
