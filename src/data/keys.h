// Key builders of the business files. Every key has a fixed width so that
// keys of one kind sort field by field; the destination must hold the
// width plus a terminator (the *LEN constants).
#pragma once

#include <cstdint>

constexpr int RECKLEN = 10;   // MAKRECKE
constexpr int PRPKLEN = 10;   // MAKPRPKE
constexpr int VENKLEN = 5;    // MAKVENKE
constexpr int TENKLEN = 9;    // MAKTENKE
constexpr int DATKLEN = 6;    // MAKDATKE
constexpr int ACCTLEN = 10;   // longest account number
constexpr int KEY2LEN = PRPKLEN + ACCTLEN;        // MAKKEY2, at most
constexpr int TRNKLEN = PRPKLEN + ACCTLEN + DATKLEN;  // MAKTRNKE

// The number in decimal, ending at position 10, '0' before it: "0000000042".
void MAKRECKE(char* dest, int32_t number);
// The property id cut or padded on the right with blanks to 10 characters.
void MAKPRPKE(char* dest, const char* id);
// The vendor id cut or padded on the right with blanks to 5 characters.
void MAKVENKE(char* dest, const char* id);
// 9 characters from a name written "Last, First": the surname (at most 8,
// or the first 9 characters of a name without a comma or with a surname
// longer than 8), blanks, and the first letter of the given name at
// position 9: "Smith, John" -> "Smith   J", "Acme Supply" -> "Acme Supp".
void MAKTENKE(char* dest, const char* name);
// The sortable form YYMMDD of a date MMDDYY; positions of a date shorter
// than 6 characters come out blank, so the key keeps its width.
void MAKDATKE(char* dest, const char* date);
// "Last, First" -> "First Last"; a name without a comma, or with nothing
// but blanks after it, is copied unchanged. At most size - 1 characters.
void MAKENEWN(char* dest, const char* name, int size = 80);
// Key of an account total: the property id padded to 10, then the account
// number (at most 10 characters).
void MAKKEY2(char* key, const char* property, const char* account);
// 26-character transaction index key: property id padded to 10, account
// number padded to 10, date in YYMMDD form.
void MAKTRNKE(char* key, const char* property, const char* account, const char* date);
