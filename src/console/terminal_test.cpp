#include "console/terminal.h"

#include <gtest/gtest.h>

#include "console/ansitest.h"
#include "console/charset.h"
#include "console/screen.h"
#include "console/shadow.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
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
    TERMCS = CSCP437;
    SCRRESET();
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

// ---- A terminal that speaks UTF-8 ------------------------------------------

int bells(const std::string& out) { return static_cast<int>(std::count(out.begin(), out.end(), '\x07')); }

// Keys typed as UTF-8 are one key each, the PC byte; what the PC set has no
// byte for, and what is malformed, is no key and rings the bell once. On a
// PC-byte terminal the same bytes are keys as they come.
TEST_F(TerminalTest, Utf8KeysAreOneKeyOrRefusedWithOneBell) {
  using V = std::vector<int>;
  const struct {
    bool utf8;
    const char* bytes;
    V keys;
    int bells;
  } cases[] = {
      {true, "\xc3\xa9", {0x82}, 0},                       // e acute
      {true, "\xe2\x94\x80\xe2\x95\x90", {0xC4, 0xCD}, 0},  // single and double rule
      {true, "\xc3\x87\xc3\xbc", {0x80, 0x81}, 0},
      {true, "\xc2\xa0\xce\xb1", {0xFF, 0xE0}, 0},           // no-break space, alpha
      {true, "a\xc3\xa9" "b", {'a', 0x82, 'b'}, 0},
      {true, "\x1b[A\xc3\xa9\x7f", {0, 72, 0x82, 8}, 0},
      {true, "\xe2\x82\xac", {}, 1},                        // euro sign: no PC byte
      {true, "\xf0\x9f\x98\x80x", {'x'}, 1},               // four bytes, no PC byte
      {true, "\xe2\x98\xba", {}, 1},                        // smiley: only a control byte
      {true, "\x80\x80\x80", {}, 1},                        // continuations alone: one key
      {true, "\xe0\x80\x80x", {'x'}, 1},                    // overlong
      {true, "\xed\xa0\x80", {}, 1},                        // surrogate
      {true, "\xff\xfe", {}, 2},                             // two bytes that begin nothing
      {true, "\xc3x", {'x'}, 1},                              // broken by an ASCII key
      {true, "\xc3\x1b[A", {0, 72}, 1},                      // ... by a cursor key
      {true, "\xe2\x94\xc3\xa9", {0x82}, 1},               // ... by a new character
      {false, "\xc3\xa9", {0xC3, 0xA9}, 0},
      {false, "\x82\xc4\xff", {0x82, 0xC4, 0xFF}, 0},
  };
  SCRANSI();
  for (const auto& c : cases) {
    TERMCS = c.utf8 ? CSUTF8 : CSCP437;
    type(std::string(c.bytes) + "#");
    const std::string what = (c.utf8 ? "UTF-8 " : "PC bytes ") + ::testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(keys(), c.keys) << what;
    EXPECT_EQ(bells(written()), c.bells) << what;
  }
}

// A character whose rest comes later, within the wait, is still one key;
// one whose rest does not come is refused once the wait is over, and the
// next key is read as usual; one cut short by the end of input is refused.
TEST_F(TerminalTest, Utf8KeysAcrossReads) {
  SCRANSI();
  TERMCS = CSUTF8;
  type("\xe2");
  std::thread later([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    type("\x94\x80#");
  });
  EXPECT_EQ(keys(), std::vector<int>{0xC4});
  later.join();
  EXPECT_EQ(bells(written()), 0);

  // The rest never comes: the bell, then 'x' is read as a key of its own.
  type("\xc3");
  bool rang = false;
  std::thread after_bell([this, &rang] {
    std::string out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(rang = bells(out) > 0) && std::chrono::steady_clock::now() < end) {
      struct pollfd p = {this->out[0], POLLIN, 0};
      poll(&p, 1, 20);
      out += written();
    }
    type("x#");
  });
  EXPECT_EQ(keys(), std::vector<int>{'x'});
  after_bell.join();
  EXPECT_TRUE(rang) << "the bell rang for the lone lead byte before the next key came";

  static int lost = 0;
  CONLOST([] { ++lost; });
  type("\xc3");
  close(in[1]);
  in[1] = open("/dev/null", O_WRONLY);
  EXPECT_EQ(INCHAR(), 13);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(bells(written()), 1);
  CONLOST(nullptr);
}

// CON_STS takes a key typed as UTF-8 whole: a refused one is no key waiting.
TEST_F(TerminalTest, ConStsSeesUtf8KeysWhole) {
  SCRANSI();
  TERMCS = CSUTF8;
  type("\xe2\x82\xac");
  EXPECT_EQ(CON_STS(), 0);
  EXPECT_EQ(bells(written()), 1);
  type("\xc3\xa9");
  EXPECT_NE(CON_STS(), 0);
  EXPECT_NE(CON_STS(), 0) << "asked again, the key is still waiting";
  EXPECT_EQ(INCHAR(), 0x82);
  EXPECT_EQ(CON_STS(), 0);
  type("\xc3#");  // broken by the next key, which waits
  EXPECT_NE(CON_STS(), 0);
  EXPECT_EQ(INCHAR(), '#');
  EXPECT_EQ(bells(written()), 1);
  type("\xff\xc3\xa9");  // a refused byte, then a whole key read again
  EXPECT_NE(CON_STS(), 0);
  EXPECT_EQ(INCHAR(), 0x82);
}

// Only the bytes of cells are translated: the control sequences pass as
// they are, even a cursor address whose bytes are 0x80 and above, and the
// shadow keeps the PC bytes. A redraw sends the cells translated too.
TEST_F(TerminalTest, Utf8OutputTranslatesCellsOnly) {
  SCRANSI();
  SCRSET("tertype", nullptr, 1);
  SCRSET("leadin", "\x1b=", 0);
  SCRSET("offcol", nullptr, 0x80);
  SCRSET("offrow", nullptr, 0x80);
  SHRESET();
  TERMCS = CSUTF8;
  OUTSTR("\x1b[2J\xc4\xc4" "A\x82\r\n");
  EN_PSCR(5, 3);
  OUTSTR("\xc9\xcd\x1b[7m\xbb");
  CONFLUSH();
  EXPECT_EQ(written(),
            "\x1b[2J\xe2\x94\x80\xe2\x94\x80" "A\xc3\xa9\r\n"
            "\x1b=\x85\x83\xe2\x95\x94\xe2\x95\x90\x1b[7m\xe2\x95\x97");
  EXPECT_EQ(SHGET(0, 0).ch, 0xC4);
  EXPECT_EQ(SHGET(3, 0).ch, 0x82);
  EXPECT_EQ(SHGET(5, 3).ch, 0xC9);
  EXPECT_EQ(SHGET(7, 3).ch, 0xBB);

  // The redraw: NORMAL, CLR, each row from its start, the cursor back.
  type("\x0c#");
  EXPECT_EQ(INCHAR(), '#');
  EXPECT_EQ(written(),
            "\x1b[0m\x1b[2J"
            "\x1b=\x80\x80\xe2\x94\x80\xe2\x94\x80" "A\xc3\xa9"
            "\x1b=\x80\x83     \xe2\x95\x94\xe2\x95\x90\x1b[0m\x1b[7m\xe2\x95\x97\x1b[0m"
            "\x1b[0m\x1b[7m\x1b=\x88\x83");

  // The same on a PC-byte terminal: every byte as it is.
  TERMCS = CSCP437;
  SHRESET();
  OUTSTR("\xc4\x82");
  CONFLUSH();
  EXPECT_EQ(written(), "\xc4\x82");
  SHRESET();
}

}  // namespace
