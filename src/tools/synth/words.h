// The words `zuldata synth` makes its names, addresses and charts from.
#pragma once

#include <vector>

namespace synth {

// person() draws from this table and from GIVEN, so adding, removing or reordering entries can
// change what a given seed yields. The inline keyword makes all source files that include the
// header share one array instead of each holding a copy.
inline const char* const SURNAMES[] = {
    "Smith",   "Johnson", "Williams", "Brown",    "Jones",    "Miller",  "Davis",   "Garcia",  "Rodriguez",
    "Wilson",  "Martinez", "Anderson", "Taylor",  "Thomas",   "Hernandez", "Moore", "Martin",  "Jackson",
    "Thompson", "White",  "Lopez",    "Lee",      "Gonzalez", "Harris",  "Clark",   "Lewis",   "Robinson",
    "Walker",  "Perez",   "Hall",     "Young",    "Allen",    "Sanchez", "Wright",  "King",    "Scott",
    "Green",   "Baker",   "Adams",    "Nelson",   "Hill",     "Ramirez", "Campbell", "Mitchell", "Roberts",
    "Carter",  "Phillips", "Evans",   "Turner",   "Torres",   "Parker",  "Collins", "Edwards", "Stewart",
    "Flores",  "Morris",  "Nguyen",   "Murphy",   "Rivera",   "Cook"};
// With 60 surnames and these 40 given names, person() can form 2400 different names. A larger set
// of people must repeat some, so a name alone cannot identify a person.
inline const char* const GIVEN[] = {
    "James",   "Mary",    "John",    "Patricia", "Robert",  "Jennifer", "Michael", "Linda",    "William",
    "Elizabeth", "David", "Barbara", "Richard",  "Susan",   "Joseph",   "Jessica", "Thomas",   "Sarah",
    "Charles", "Karen",   "Daniel",  "Nancy",    "Matthew", "Lisa",     "Anthony", "Betty",    "Mark",
    "Margaret", "Donald", "Sandra",  "Steven",   "Ashley",  "Paul",     "Kimberly", "Andrew",  "Emily",
    "Joshua",  "Donna",   "Kenneth", "Michelle"};
// street() puts a house number before one of these and an entry of STREETSUF after it, with single
// spaces between, so entries carry no spaces of their own at either end.
inline const char* const STREETS[] = {"Maple",  "Oak",     "Pine",    "Cedar",   "Elm",      "Walnut",  "Willow",
                                      "Birch",  "Spruce",  "Chestnut", "Hickory", "Aspen",   "Magnolia", "Poplar",
                                      "Sycamore", "Laurel", "Juniper", "Cypress", "Dogwood", "Hawthorn", "Linden",
                                      "Redwood", "Alder",   "Beech",   "Holly",   "Locust",  "Mulberry", "Olive"};
inline const char* const STREETSUF[] = {"St", "Ave", "Rd", "Blvd", "Ln", "Dr", "Ct", "Way"};
inline const char* const PROPSUF[] = {"Court", "Gardens", "Terrace", "Apartments", "Plaza",
                                      "Village", "Manor", "Commons", "Heights", "Place"};
// Keeps a place, its postal code and its telephone area in one entry, so that picking one entry
// gives three values that agree. The codes are text, which would also preserve a leading zero.
struct City {
  const char* name;
  const char* zip;
  const char* area;
};
// City and state share one string, comma included. An area here fits the second argument of
// phone(), which appends "555" and a number: "217" with 1234 gives "2175551234".
inline const City CITIES[] = {{"Springfield, IL", "62701", "217"}, {"Madison, WI", "53703", "608"},
                              {"Columbus, OH", "43215", "614"},    {"Lansing, MI", "48933", "517"},
                              {"Des Moines, IA", "50309", "515"},  {"Topeka, KS", "66603", "785"},
                              {"Lincoln, NE", "68508", "402"},     {"Boise, ID", "83702", "208"},
                              {"Salem, OR", "97301", "503"},       {"Dover, DE", "19901", "302"},
                              {"Albany, NY", "12207", "518"},      {"Austin, TX", "78701", "512"}};
inline const char* const FIRMWORD[] = {"Acme", "Allied", "Best", "City", "Premier", "United", "Metro",
                                       "Valley", "Summit", "Pioneer", "Central", "Eagle"};
// Ties a line of business to its category, so the two cannot disagree when one entry is used for
// both.
struct Trade {
  const char* name;
  const char* type;
};
// Several trades share a type: Plumbing, Electric, Roofing, Painting and Heating & Air are all
// "REPAIR". A type therefore does not lead back to a single trade.
inline const Trade TRADES[] = {{"Plumbing", "REPAIR"}, {"Electric", "REPAIR"},  {"Supply", "SUPPLY"},
                               {"Roofing", "REPAIR"},  {"Landscaping", "SERV"}, {"Painting", "REPAIR"},
                               {"Hardware", "SUPPLY"}, {"Cleaning", "SERV"},    {"Pest Control", "SERV"},
                               {"Heating & Air", "REPAIR"}, {"Waste Services", "UTIL"}, {"Water Co", "UTIL"},
                               {"Power & Light", "UTIL"}, {"Insurance", "INS"}};
inline const char* const INSURERS[] = {"Hartland Mutual", "Prairie Insurance", "Lakeside Casualty", "Keystone Assurance"};
inline const char* const GJTEXT[] = {"Depreciation", "Accrued interest", "Reclassification", "Adjusting entry",
                                     "Prepaid insurance", "Accrued taxes", "Reserve transfer", "Correction"};
// Not every term starts with a count: "MONTHLY" is a bare word, so code reading a number from the
// front must allow for it.
inline const char* const LEASES[] = {"1 YEAR", "6 MONTH", "MONTHLY", "2 YEAR"};

// Chart names by class (0 assets, 1 liabilities, 2 capital, 3 income, 4 expenses).
inline const char* const HEADS[] = {"ASSETS", "LIABILITIES", "CAPITAL", "INCOME", "EXPENSES"};
// Sections of each class and the accounts they hold.
struct Section {
  const char* name;
  // Lengths differ from section to section, from 2 accounts to 8, so loops must take the size from
  // the vector. The pointers refer to string literals, which last for the whole run and are not
  // freed.
  std::vector<const char*> accounts;
};
// The outer index is the class and must stay in step with HEADS: SECTIONS[3] holds the sections
// under "INCOME". SECTIONS[0][0].accounts[3] is "Petty Cash". A section and an account may bear
// the same name, as "Retained Earnings" and "Interest Income" do, so text alone does not tell them
// apart. Being vectors, these tables are built at run time, and initializers of globals in other
// source files must not rely on them being ready.
inline const std::vector<std::vector<Section>> SECTIONS = {
    {{"Cash", {"Cash - Operating", "Cash - Security Deposits", "Cash - Reserve", "Petty Cash"}},
            {"Receivables", {"Tenant Receivables", "Notes Receivable", "Other Receivables"}},
            {"Prepaid Expenses", {"Prepaid Insurance", "Prepaid Taxes", "Prepaid Interest"}},
            {"Fixed Assets", {"Land", "Buildings", "Improvements", "Furniture & Fixtures", "Appliances",
                              "Accumulated Depreciation"}},
            {"Other Assets", {"Escrow Deposits", "Utility Deposits", "Loan Costs"}}},
    {{"Current Liabilities", {"Accounts Payable", "Accrued Payroll", "Accrued Interest", "Sales Tax Payable"}},
            {"Deposits Held", {"Security Deposits Held", "Pet Deposits Held", "Prepaid Rent"}},
            {"Long-Term Debt", {"Mortgage Payable", "Second Mortgage", "Notes Payable"}}},
    {{"Owners Equity", {"Owners Capital", "Partner Capital", "Contributions"}},
            {"Retained Earnings", {"Retained Earnings", "Owner Draws", "Distributions"}}},
    {{"Rental Income", {"Rent Income", "Parking Income", "Storage Income", "Pet Rent"}},
            {"Other Income", {"Late Fees", "Laundry Income", "Vending Income", "Application Fees",
                              "Utility Reimbursement"}},
            {"Interest Income", {"Interest Income", "Dividend Income"}}},
    {{"Payroll", {"Salaries", "Payroll Taxes", "Employee Benefits", "Workers Compensation"}},
            {"Utilities", {"Electricity", "Gas", "Water & Sewer", "Trash Removal", "Telephone"}},
            {"Repairs & Maintenance", {"Plumbing Repairs", "Electrical Repairs", "Painting", "Carpet",
                                       "Appliance Repairs", "Roof Repairs", "Cleaning", "Pest Control"}},
            {"Grounds", {"Landscaping", "Snow Removal", "Pool Service"}},
            {"Administrative", {"Office Supplies", "Postage", "Legal Fees", "Accounting Fees", "Management Fees",
                                "Advertising", "Bank Charges"}},
            {"Taxes & Insurance", {"Property Taxes", "Insurance", "Licenses & Permits"}},
            {"Financial", {"Mortgage Interest", "Loan Fees", "Depreciation Expense", "Amortization"}}}};
// "Water/Sewer" contains a slash itself, so a search for "/" in text that includes this label will
// match the label too.
inline const char* const MULTILABELS[] = {"Water/Sewer", "Trash", "Cable TV", "Parking", "Storage"};

}  // namespace synth
