// Helpers for the engine's tests: whole-file reads and writes, a zeroed
// control block, and a fixture on a fresh file in a directory of its own
// (zt::TempDir, support/tempdir.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "support/tempdir.h"

std::vector<uint8_t> read_all(const std::string& name);
void write_all(const std::string& name, const std::vector<uint8_t>& bytes);
CFILE fresh_block();
// A test that starts on a freshly created, open file `name` (block `f`) in a
// directory of its own, and closes it at the end if it is still open.
class NewFileTest : public ::testing::Test {
 protected:
  zt::TempDir dir;
  CFILE f = fresh_block();
  std::string name = dir.file("t.fle");
  void SetUp() override { ASSERT_EQ(CCREATE(&f, name.c_str()), 0); }
  void TearDown() override {
    if (f.status == 'O') CCLOSE(&f);
  }
};

// Record data of `n` bytes that differ by position and seed.
std::string pattern(int n, int seed);

// The seventeen entries of a fresh "system.fle", in the order sysinit adds them.
struct SysEntry {
  int type;
  const char* key;
  int32_t num;
  std::string data;
};
extern const SysEntry SYSTEM_ENTRIES[17];
