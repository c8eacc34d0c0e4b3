// Billing statements: one statement per tenant (member) of a name range who
// owes something, in the installation's layout (system file entry
// "BILLTYPE": "SHORT" or missing the short one, "LONG" the long one, any
// other text the pre-printed form), with a message of up to ten lines that
// can be saved in the tenant file for the next run.
//
// Who is billed: not a tenant whose month is posted (field 41 starts with
// 'Y') with no balance when billing for the current month; with only late
// billings, not a tenant fewer days late than the minimum (late fees
// included in the balance, as the delinquency report counts); otherwise
// everyone whose balance + monthly charges + late fees due is above 0.
//
// The amount block (money in 10 columns from 35):
//                            Past Due:    $120.00   balance > 0 (Adv Pmt: < 0)
//                      Last Month Due:    $650.00   unposted, next month's bill
//                                Rent:    $650.00   unposted or next month
//                          Other Fees: / item Fees: as the rent roll
//                            Late Fee:     $35.00   late fees due > 0
//                                      ----------
//                           Total Due:  ...
//                       *** PAYMENT PAST DUE ! ***  this month with late fees due
//                                                   (else an empty line)
//
//        Please Remit to Above
//
// Layouts (lines from 1, columns from 0; a body longer than its room pushes
// the rest down):
//   short  33 lines: sender at 5 on lines 3-5, "BILLING STATEMENT" on 9, the
//          amounts from 11, an empty line, the message; the recipient at 43
//          on lines 25-27, then 6 empty lines; no form feed
//   long   sender on lines 1-4 ("FROM:", "DATE:", "PROP ID:"), recipient on
//          13-15 ("TO:"), "BILLING STATEMENT" centred on 19, a rule, the
//          amounts from 22, a rule on 42, the message from 44; a form feed
//          (screen: four empty lines)
//   form   42 lines: date and unit at 46 on lines 1 and 4, recipient at 8 on
//          9-11, amounts from 20, message from 31, filled to 42 on the
//          printer (screen: four empty lines); no form feed
// The recipient's address line gets " Unit " and the unit number when it
// is the property's first address line. Lines holding text at a column are
// 79 columns wide.
#pragma once

void TENBILL();
