#include "tenant/rentroll.h"

#include <cstring>

#include "generator/catalog.h"
#include "data/convert.h"
#include "console/entry.h"
#include "console/fatal.h"
#include "console/messages.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "data/state.h"
#include "tenant/tenrange.h"
#include "output/destination.h"
#include "output/heading.h"
#include "output/templates.h"
#include "report/headings.h"
#include "tenant/charges.h"
#include "tenant/tenrun.h"
#include "tenant/tenwalk.h"

namespace {

constexpr int UNITMAX = 10;   // characters of a unit number answer
constexpr char LAST = 127;    // fills the ending answer that means "last"

// The run's options.
bool UNITORD = false;              // unit order, else name order
char BEGIN[TENRANGE + 1] = "";     // beginning unit or tenant, "" for the first
char END[TENRANGE + 1] = "";       // ending one; LAST characters for the last
bool CURMONTH = false;             // report for the current month
char CAPS[MLABCNT][MLABLEN];    // the multiple items' captions
char SUBTITLE[LINESIZE] = "";      // the centred range line of the heading

TENWALK WALK;

bool islast(const char* s) { return s[0] == LAST; }

// The subtitle: "All Units" / "All Tenants" / "All Members" for the whole
// range, else "Unit 101 to Unit 120" with "First" and "Last" for open ends.
void subtitle() {
  const bool condo = PROPTYPE == 1;
  const char* word = UNITORD ? "Unit " : condo ? "Member " : "Tenant ";
  char text[LINESIZE * 2];
  if (BEGIN[0] == '\0' && islast(END)) {
    std::strcpy(text, UNITORD ? "All Units" : condo ? "All Members" : "All Tenants");
  } else {
    std::strcpy(text, word);
    std::strcat(text, BEGIN[0] != '\0' ? BEGIN : "First");
    std::strcat(text, " to ");
    std::strcat(text, word);
    std::strcat(text, islast(END) ? "Last" : END);
  }
  CENTER(SUBTITLE, text);
}

// The unit range: the ending unit defaults to the last unit after an empty
// beginning, else to the beginning.
void unitrange() {
  MENTER("Enter beginning unit number or <Return> for first: ", "", BEGIN, UNITMAX);
  if (BEGIN[0] == '\0') {
    MENTER("Enter ending unit number or <Return> for last: ", "", END, UNITMAX);
    if (END[0] == '\0') {
      std::memset(END, LAST, 9);
      END[9] = '\0';
    }
  } else {
    MENTER("Enter ending unit number or <Return> for same as first: ", "", END, UNITMAX);
    if (END[0] == '\0') std::strcpy(END, BEGIN);
  }
}

bool options() {
  TENTITLE("RENT ROLL", "FEES ROLL");
  if (TENOPEN() != 0) return false;
  if (!TENCAPS(CAPS)) return false;
  UNITORD = YESNO("Do you want the report in unit order (Y/N):? ") == 'Y';
  if (UNITORD) {
    unitrange();
  } else {
    GETBEGTE(BEGIN);
    GETENDTE(END);
  }
  CURMONTH = YESNO("Do you want report for the current month (Y/N)? ") == 'Y';
  subtitle();
  return true;
}

void entry(REPOUT& o) {
  char name[FLDLEN];
  MAKENEWN(name, FLD[TEN_NAME], FLDLEN);
  FLDDESC head[3] = {{'A', FLD[TEN_UNIT], 0, 0}, {'A', name, 0, 0, "Name"}, {'P', FLD[TEN_PHONE], 0, 0}};
  o.line("Unit @        @                       Phone @", head);
  o.print("");
  bool any = false;
  auto line = [&](const char* tmpl, double value) {
    AMTLINE(o, tmpl, value);
    any = true;
  };

  const double balance = ATOF(FLD[TEN_BALANCE]);
  double total = balance;
  if (balance > 0)
    line("                         Past Due: @", balance);
  else if (balance < 0)
    line("                          Adv Pmt: @", -balance);

  if (FLD[TEN_FLAGS][0] == 'N' || !CURMONTH) {
    const double rent = ATOF(FLD[TEN_BASERENT]);
    line(PROPTYPE == 1 ? "                     Monthly Fees: @" : "                             Rent: @",
         rent);
    total += rent;
    const double other = ATOF(FLD[TEN_OTHERFEE]);
    if (other > 0) {
      line("                       Other Fees: @", other);
      total += other;
    }
    for (int i = 0; i < MULTICNT; ++i) {
      const char* s = FLD[TEN_MULTI(i + 1)];
      if (s[0] == '\0') continue;
      const double due = ITEMAMT(s, i);
      ITEMOUT(o, CAPS[i], due);
      any = true;
      total += due;
    }
  }
  if (CURMONTH) {
    const double late = ATOF(FLD[TEN_LATEDUE]);
    if (late > 0) {
      line("                         Late Fee: @", late);
      total += late;
    }
  }
  if (any) o.print("                                   ----------");
  AMTLINE(o, "                        Total Due: @", total);
  o.print(DASHES);
}

}  // namespace

void RENTROLL() {
  REPFRAME r;
  r.threshold = PAGELINES - 14;
  // The page check is made before each tenant only; the end block follows
  // the last tenant on its page.
  r.endthreshold = NOENDBREAK;
  r.options = options;
  r.heading = [](REPOUT& o) {
    REPHEAD(o, PROPTYPE == 1 ? "F E E   R O L L" : "R E N T   R O L L", SUBTITLE);
  };
  r.block = entry;
  r.close = TENCLOSE;
  TENRUN(r, {.walk = &WALK, .begin = BEGIN, .end = END, .askedorder = &UNITORD});
}
