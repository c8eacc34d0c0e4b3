/*
 * Supplies the income a management fee is based on and computes the fee. GETPMDEF must run before
 * MGTINCOM, which chooses between chosen accounts and total income by PMDEF; FEECALC then applies
 * the terms, with FISCMTHS giving its month count.
 */
#include "property/mgtincome.h"

#include <cstdio>
#include <cstring>

#include "console/found.h"
#include "output/templates.h"
#include "data/convert.h"
#include "console/fatal.h"
#include "data/files.h"
#include "data/records.h"
#include "data/state.h"
#include "engine/cfile.h"
#include "ledger/amounts.h"
#include "data/dates.h"
#include "property/feeterms.h"

char PMACCT[PMSLOTS][PMSLOTLEN];
bool PMDEF = false;

void GETPMDEF() {
  // Reset first, so that a ledger without settings returns to total income after one that had
  // them.
  PMDEF = false;
  for (int k = 0; k < PMSLOTS; ++k) {
    char* slot = PMACCT[k];
    std::memset(slot, 0, PMSLOTLEN);
    if (LEDFILE.status != 'O') continue;
    // Room for "PM" and one digit; a tenth slot would need a larger key.
    char key[4];
    std::snprintf(key, sizeof key, "PM%d", k + 1);
    if (LOOKUP(CFIND(&LEDFILE, LEDSET, key, 0, slot, PMSLOTLEN - 1), "reading management accounts",
               "Key", key))
      slot[PMSLOTLEN - 1] = '\0';
    else
      std::memset(slot, 0, PMSLOTLEN);
    if (slot[0] != '\0') PMDEF = true;
  }
}

void MGTINCOM(const char* property, const char* date, double* mtd, double* ytd) {
  *mtd = 0;
  *ytd = 0;
  if (!PMDEF) {
    *mtd = MTDINCOM(&LEDFILE, &TRANS, property, date);
    *ytd = YTDINCOM(&LEDFILE, &TRANS, property, date);
    return;
  }
  // Empty slots are skipped; an account set in two slots is added twice.
  for (const char* account : PMACCT) {
    if (account[0] == '\0') continue;
    *mtd += MTDAMOUN(&LEDFILE, &TRANS, property, account, date);
    *ytd += YTDAMOUN(&LEDFILE, &TRANS, property, account, date);
  }
}

MGTFEES FEECALC(const char* terms, double mtd, double ytd, int months) {
  MGTFEES f;
  f.percent = GETPERCE(terms);
  f.fixed = GETDOLLA(terms);
  f.mtdfee = mtd * f.percent / 100;
  f.ytdfee = ytd * f.percent / 100;
  char cents[FTOASIZE];
  // Rounds by formatting to money text and reading it back.
  MONEY(f.fixed * months, cents);
  f.ytdfixed = ATOF(cents);
  f.mtdtotal = f.mtdfee + f.fixed;
  f.ytdtotal = f.ytdfee + f.ytdfixed;
  return f;
}

int FISCMTHS(const char* date) {
  const int m = MTHVAL(date);
  // A FISCAL outside 1 to 12 counts as January. With FISCAL 7, March gives (3 - 7 + 12) % 12 + 1 =
  // 9.
  const int f = FISCAL >= 1 && FISCAL <= 12 ? FISCAL : 1;
  if (m < 1 || m > 12) return 0;
  return (m - f + 12) % 12 + 1;
}
