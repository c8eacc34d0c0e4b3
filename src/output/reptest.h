// Test fixture for the report output units: a fresh directory as the working
// directory, the printer sink in a file there, the console's output collected
// and its keys read from a pipe, and a property file in PROP.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tempdir.h"

class RepTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The printer file's bytes / its lines split at CR LF (a last piece
  // without CR LF is kept, so stray bytes show).
  std::string printed() const;
  std::vector<std::string> printed_lines() const;
  // The console output split at CR LF, for screen reports.
  std::vector<std::string> screen_lines() const;
  void keys(const std::string& k);  // keys waiting for the console

  // Property records: id, name, street, city line, zip (fields 1, 2, 3, 5, 6).
  void add_property(const std::string& id, const std::string& name, const std::string& street,
                    const std::string& city, const std::string& zip);

  zt::TempDir tmp{"report"};
  const std::string dir = tmp.path();  // the working directory of the test
  std::string prnfile;  // the printer sink (ZULREP_PRINTER)
  std::string out;      // console output
  int fds[2] = {-1, -1};

 private:
  std::string olddir;
};

std::vector<std::string> split_crlf(const std::string& bytes);
std::string centred(const std::string& text, int cols = 79);  // text centred in cols columns
std::string padded(const std::string& text, int cols = 79);   // text blank-padded to cols
