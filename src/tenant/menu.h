// The tenant report menu (the member report menu in condominium groups):
// main-menu choice B.
#pragma once

// Shows the menu and runs the chosen entry until the user answers Return:
//   A Rent Roll / Fee Roll                 I Security Deposits
//   B User Defined Tenant / Member List    J Lease Expiration
//   C Tenant / Member Multiple Item List   K Rent Increases / Fee Adjustments
//   D Ledger Card                          L Billing
//   E Delinquent Tenants / Members         M Billing Register
//   F Exception Report                     N Forms
//   G Rent Recap / Fee Recap               O Tenant / Member File Listing
//   H Labels                               P Set Current Property
// A letter without an entry shows the menu again; an entry whose report is
// not available comes straight back to the menu.
void TREPORTS();
