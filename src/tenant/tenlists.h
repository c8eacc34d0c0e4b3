// The report generator's entries of the tenant (member) menu: the file
// listing, the user-defined list, the multiple-item list, labels and forms,
// each on the tenant catalogue (generator/catalog.h).
#pragma once

void TENLIST();   // every captioned field (REPGEN mode 'A')
void TENLISTU();  // the fields the user picks (mode 'S')
void TENMLIST();  // the multiple-item catalogue, mode 'A'; stops when the ledger is missing
void TENLAB();    // labels: name, address, city and state, zip, unit
void TENFORM();   // form letters
