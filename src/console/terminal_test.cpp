#include "console/terminal.h"

#include <gtest/gtest.h>

#include "console/ansitest.h"
#include "console/shadow.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Keys are read from one pipe, output goes to another.
class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    CONATTACH(in[0], out[1]);
  }
  void TearDown() override {
    CONATTACH(0, 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(in[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string written() {
    std::string s;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    return s;
  }
  // Reads keys until the input pipe is drained and the final marker '#' arrives.
  std::vector<int> keys() {
    std::vector<int> k;
    for (int c; (c = INCHAR()) != '#';) k.push_back(c);
    return k;
  }
  int in[2], out[2];
};

TEST_F(TerminalTest, KeysAreDecoded) {
  using V = std::vector<int>;
  const struct { const char* bytes; V keys; } cases[] = {
      {"a", {'a'}},
      {"\r", {13}},
      {"\n", {13}},
      {"\x7f", {8}},
      {"\x08", {8}},
      {"\x03\x1a\x13", {3, 26, 19}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}},
      {"\x1bOA\x1bOD", {0, 72, 0, 75}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {0, 71, 0, 79, 0, 71, 0, 79}},
      {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~", {0, 71, 0, 82, 0, 83, 0, 79, 0, 73, 0, 81}},
      {"\x1b[1;5C\x1b[1;2A\x1b[3;5~", {0, 77, 0, 72, 0, 83}},
      {"\x1bOP\x1bOS\x1b[15~\x1b[17~\x1b[21~\x1b[1;2P", {0, 59, 0, 62, 0, 63, 0, 64, 0, 68, 0, 59}},
      {"\x1b[[A\x1b[[E", {0, 59, 0, 63}},
      {"\x1b[99~\x1b[Zx\x1b[200~y", {'x', 'y'}},  // unknown sequences vanish whole
      {"\x1bx", {27, 'x'}},
      {"\x1b\x1b[A", {27, 0, 72}},
  };
  for (const auto& c : cases) {
    type(std::string(c.bytes) + "#");
    EXPECT_EQ(keys(), c.keys) << "input " << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST_F(TerminalTest, LoneEscapeIsToldByTheWait) {
  type("\x1b");
  EXPECT_EQ(INCHAR(), 27);
  type("[A");  // arrives later: plain keys, not a sequence
  EXPECT_EQ(INCHAR(), '[');
  EXPECT_EQ(INCHAR(), 'A');
}

TEST_F(TerminalTest, ConStsNeverBlocksAndSeesPendingCodes) {
  EXPECT_EQ(CON_STS(), 0);
  type("\x1b[A");
  EXPECT_NE(CON_STS(), 0);
  EXPECT_EQ(INCHAR(), 0);
  EXPECT_NE(CON_STS(), 0) << "the code after the 0 is waiting";
  EXPECT_EQ(INCHAR(), 72);
  EXPECT_EQ(CON_STS(), 0);
}

TEST_F(TerminalTest, OutputIsQueuedUntilAKeyIsRead) {
  ZULCURX = 0;
  OUTSTR("hello");
  OUTCHAR('\r');
  EXPECT_EQ(ZULCURX, 6);
  EXPECT_EQ(written(), "");
  type("#");
  INCHAR();
  EXPECT_EQ(written(), "hello\r");
  OUTSTR("\xc4\xc4");
  CONFLUSH();
  EXPECT_EQ(written(), "\xc4\xc4");
}

TEST_F(TerminalTest, LostTerminalCallsTheHandler) {
  static int calls = 0;
  CONLOST([] { ++calls; });
  close(in[1]);
  in[1] = open("/dev/null", O_WRONLY);
  EXPECT_EQ(INCHAR(), 13);
  EXPECT_EQ(calls, 1);
  CONLOST(nullptr);
}

// Ctrl-L is no key: the screen is drawn again from the shadow, whether it
// comes to INCHAR or waits while CON_STS looks for a key.
TEST_F(TerminalTest, CtrlLRedrawsAndIsNoKey) {
  SCRANSI();
  SHRESET();
  OUTSTR("\x1b[2J\x1b[3;5Hhello\x1b[7m!");
  CONFLUSH();
  written();
  std::string paint;
  ASSERT_TRUE(SHPAINT(paint));

  type("\x0c#");
  EXPECT_EQ(INCHAR(), '#');
  EXPECT_EQ(written(), paint);

  type("\x0c");
  EXPECT_EQ(CON_STS(), 0) << "a Ctrl-L alone is no key waiting";
  EXPECT_EQ(written(), paint);
  type("\x0cx");
  EXPECT_NE(CON_STS(), 0);
  EXPECT_EQ(written(), paint);
  EXPECT_EQ(INCHAR(), 'x');
  EXPECT_EQ(CON_STS(), 0);

  // Without cursor addressing there is nothing to redraw with.
  SCRRESET();
  type("\x0c#");
  EXPECT_EQ(INCHAR(), '#');
  EXPECT_EQ(written(), "");
  SHRESET();
}

}  // namespace
