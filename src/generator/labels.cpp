/*
 * Builds the six lines of a mailing label from the FLD slots the caller names. LABSTYLEOF turns a
 * file's base name into the style, and PRTLABR uses it to decide which slots share a line. Lines
 * and captions are filled side by side, so equal indexes belong together.
 */
#include "generator/labels.h"

#include <cstring>
#include <utility>

#include "data/fields.h"

namespace {

std::string fld(int k) {
  return k >= 0 && k < FLDMAX && FLD[k] != nullptr ? std::string(FLD[k]) : std::string();
}

bool hasnonblank(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

}  // namespace

LABSTYLE LABSTYLEOF(const char* base) {
  if (base != nullptr && std::strcmp(base, "tenant") == 0) return LABTENANT;
  if (base != nullptr && std::strcmp(base, "vendor") == 0) return LABVENDOR;
  return LABOTHER;
}

std::vector<std::string> PRTLABR(const int fields[5], LABSTYLE style, std::vector<std::string>* captions) {
  std::vector<std::string> lines, what;
  lines.push_back(fld(fields[0]));
  what.emplace_back("Name");
  std::string second = fld(fields[1]);
  if (style == LABTENANT) {
    const std::string unit = fld(fields[4]);
    if (!unit.empty() && unit[0] != '*') second += "    Unit " + unit;
  }
  lines.push_back(second);
  what.emplace_back("Address");
  if (style == LABTENANT || style == LABVENDOR) {
    lines.push_back(fld(fields[2]) + " " + fld(fields[3]));
  } else {
    const std::string third = fld(fields[2]);
    // A blank third field gives neither line nor caption, so the city line moves up and the two
    // lists stay in step.
    if (hasnonblank(third)) {
      lines.push_back(third + " ");
      what.emplace_back("Address 2");
    }
    lines.push_back(fld(fields[3]) + " " + fld(fields[4]));
  }
  what.emplace_back("City");
  while (lines.size() < 6) lines.emplace_back();
  // Holds three or four captions against six lines; a caller must check the index before pairing
  // them.
  if (captions != nullptr) *captions = std::move(what);
  return lines;
}
