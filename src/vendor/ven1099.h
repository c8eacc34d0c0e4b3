// The year-end 1099 forms: the vendor form letter (the generator's form run
// over the vendor file) with the payer's data beside each vendor's own
// fields.
//
// The payer is the management company: its name, address, city-state-zip
// and tax id, offered to the form as catalogue entries 11-14 ("MGRNAME",
// "MGRADDR", "MGRCITY", "MGRID", fields 11-14 of every vendor record, which
// the form run leaves alone since it unpacks only the vendor's 10 fields).
// They are typed, or taken from the current property's record; the tax id
// is always typed. After the run fields 11-14 are emptied again and the
// four entries lose their captions.
#pragma once

// Sets catalogue entries 11-14 and asks for the management data:
//   "Enter Management Tax ID Number: "            always
//   "Use current management information (Y/N)? "
//   N: "Enter Management Name: ", "Enter Management Address: ",
//      "Enter Management City,State,Zip: "
//   Y: the current property's record: management company (field 26),
//      address (27), city-state (28), a blank and zip (29), as stored.
// Without a current property the answer Y asks for the typed data instead
// (with a message); a current property without its record gives empty
// management data, and an engine failure reading it ends the program
// ("Error in Getting Management Data. Error = <code>").
// The values land in FLD[11] ... FLD[14].
void INITMGR();

void VEN99();
