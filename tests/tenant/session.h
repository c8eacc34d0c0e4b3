// A user's session in zulrep's tenant menu, for the tenant screen tests:
// the shared session (support/session.h) on the fixtures/ and golden/ of
// the tenant tests, the questions every tenant report asks, and the way
// into the tenant menu.
#pragma once

#include <string>

#include "support/session.h"

namespace tenant_session {

using zt::session::ALLQ;
using zt::session::answer;
using zt::session::Answers;
using zt::session::DESTQ;
using zt::session::Edits;
using zt::session::end_report;
using zt::session::leave;
using zt::session::LISTQ;
using zt::session::MAINQ;
using zt::session::MENUQ;
using zt::session::MULTIQ;
using zt::session::RETURN;

inline const std::string FIXTURES = TENANT_FIXTURES;
inline const std::string GOLDEN = TENANT_GOLDEN;
inline const std::string BEGTENQ = "Enter Beginning Tenant or <Return> for first:";
inline const std::string ENDTENQ = "Enter Ending Tenant or <Return> for last:";
// The rent roll's questions.
inline const std::string UNITQ = "Do you want the report in unit order (Y/N):?";
inline const std::string MONTHQ = "Do you want report for the current month (Y/N)?";
inline const std::string BEGUNITQ = "Enter beginning unit number or <Return> for first:";
inline const std::string LASTUNITQ = "Enter ending unit number or <Return> for last:";

// Writes the installation of the fixture, edited before the build.
inline void build(zt::Term& t, const std::string& fixture, const Edits& edits = {}) {
  zt::session::build(t, FIXTURES, fixture, edits);
}

// Starts zulrep on the installation and enters the tenant menu.
inline void enter_menu(zt::Term& t, const std::string& fixture, const Edits& edits = {}) {
  build(t, fixture, edits);
  zt::session::open_menu(t, "B");
}

// The golden file's bytes with each LF turned into the printer's CR LF.
inline std::string golden(const std::string& name) { return zt::session::golden(GOLDEN, name); }

// Sends the report to dest (keys typed with it follow at once) and waits
// until the run is over: the destination question is back.
inline void run_to(zt::Term& t, const std::string& keys) { zt::session::run_to(t, keys); }

}  // namespace tenant_session
