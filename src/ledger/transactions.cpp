#include "ledger/transactions.h"

#include <cstring>

#include "console/convert.h"
#include "console/fatal.h"
#include "data/fields.h"
#include "data/files.h"
#include "data/keys.h"
#include "data/records.h"
#include "engine/cfile.h"
#include "ledger/accounts.h"
#include "console/found.h"
#include "data/dates.h"

namespace {

// Whether the index entry key belongs to the walk of (property, account)
// up to the date end (YYMMDD).
bool in_walk(const char* key, const char* property, const char* account, const char* end) {
  if (strnlen(key, TRNKLEN + 1) < static_cast<size_t>(TRNKLEN)) return false;
  const size_t plen = strnlen(property, PRPKLEN);
  if (std::memcmp(key, property, plen) != 0) return false;
  if (plen < static_cast<size_t>(PRPKLEN) && key[plen] != ' ') return false;
  const size_t alen = strnlen(account, ACCTLEN);
  if (std::memcmp(key + PRPKLEN, account, alen) != 0) return false;
  // A shorter account number must not take in the transactions of the
  // longer numbers it begins ("400" against "4000").
  if (alen < static_cast<size_t>(ACCTLEN) && key[PRPKLEN + alen] != ' ') return false;
  return std::memcmp(key + PRPKLEN + ACCTLEN, end, DATKLEN) <= 0;
}

// Checks the entry the cursor of type 3 stands on and reads its data record.
int take(CFILE* trans, const char* property, const char* account, const char* to, char* buffer) {
  char end[DATESIZE];
  REALDATE(end, to);
  if (!in_walk(trans->keyp, property, account, end)) return -1;
  const int32_t number = trans->number;
  std::memset(buffer, 0, TRANBUFLEN);
  int rc = CFIND(trans, TRNREC, "", number, buffer, TRANREADLEN);
  if (rc != COK) {
    DSPCERR("finding tran data", "Account", account, rc);
    return -1;
  }
  return 0;
}

}  // namespace

int GETFTRAN(CFILE* trans, const char* property, const char* account, const char* from,
             const char* to, char* buffer) {
  char key[TRNKLEN + 1];
  MAKTRNKE(key, property, account, from);
  if (!LANDED(CFOUND(trans, TRNINDEX, key, 0, nullptr, 0), "finding tran", "Account", account))
    return -1;
  return take(trans, property, account, to, buffer);
}

int GETNTRAN(CFILE* trans, const char* property, const char* account, const char* to,
             char* buffer) {
  if (!LANDED(CNEXT(trans, TRNINDEX, nullptr, 0), "finding tran", "Account", account)) return -1;
  return take(trans, property, account, to, buffer);
}

double GETTRANS(CFILE* ledger, CFILE* trans, const char* property, const char* account,
                const char* from, const char* to) {
  char buf[TRANBUFLEN];
  double sum = 0;
  const int sign = ACTVAL(TYPEACT(ledger, account[0]));
  for (int rc = GETFTRAN(trans, property, account, from, to, buf); rc == 0;
       rc = GETNTRAN(trans, property, account, to, buf)) {
    const int len = trans->datalen;
    sum += ATOF(GETFIELD(buf, TRN_AMOUNT, len)) * sign * TRANVAL(GETFIELD(buf, TRN_DRCR, len)[0]);
  }
  return sum;
}
