// The report generator's entries of the vendor menu, on the vendor
// catalogue (INITVNRS): lists, labels and forms over the whole vendor file.
#pragma once

void VENDOR();   // List of Vendors: every field (REPGEN mode 'A')
void VENDORU();  // User Defined List of Vendors (mode 'S')
void VENLAB();   // labels: name, address, city and state, zip
void VENFORM();  // form letters
