// The billing register: one line per tenant (member) of each property in
// unit order, with what the tenant is billed and blank columns for writing
// down the payment's reference and date.
//
//   UNIT #     NAME            PHONE          DUE   AMOUNT  REF     DATE    REC
//   =====...
//
//   101        Smith, John     555-0123         1 $1,200.00 _____ __/__/__ ________
//
// The amount is the Current Balance when the month's charges are posted
// (field 41 starts with 'Y'), else the monthly charges + late fees due +
// Current Balance. A tenant with neither base rent nor balance is left out.
// The property's total follows the walk; on the printer a page is broken
// before a tenant, and before the total, when the page holds more than 56
// lines.
#pragma once

void BILLREG();
