#!/usr/bin/env python3
"""Writes demo.json, the demo installation in the `zuldata build` format.

Two groups: A (Residential, properties 10, 100, 200 and 300) and B
(Condominium, properties 400 and 410). The year is 1988 and the chain
file's date is 15 December 1988. Every property has units (some vacant),
tenants or members in every posting state, owners and a year of ledger
activity: the transactions of the three journals (cash receipts, cash
disbursements, general journal) and, computed from them, the account
totals for each month, with budgets and last year's figures beside them.

The output is the same on every run (no randomness); run it again after
changing this script:  python3 demo/generate.py > demo/demo.json
"""
import json
import sys

YEAR = 88
TODAY = (12, 15)  # the chain file's date: 121588


def date(month, day):
    return "%02d%02d%02d" % (month, day, YEAR)


def money(x):
    return "%.2f" % x


MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"]

DEFINITION = {
    "asset_low": "1", "asset_high": "1", "liability_low": "2", "liability_high": "2",
    "capital_low": "3", "capital_high": "3", "income_low": "4", "income_high": "4",
    "expense_low": "5", "expense_high": "9", "digits": 4,
}

# The chart: posting accounts end in a digit; format lines end in H
# (heading), S (subtotal), T (total), P (page break), Z (the operating
# statement's net income, income less expenses) or N (the budget analyses'
# net income) and are placed by key order.
CHART = [
    ("100H", "ASSETS"),
    ("1010", "Cash - Operating"),
    ("1020", "Cash - Security Deposits"),
    ("1100", "Accounts Receivable"),
    ("119S", "Total Current Assets"),
    ("1500", "Buildings"),
    ("1510", "Accumulated Depreciation"),
    ("199T", "TOTAL ASSETS"),
    ("200H", "LIABILITIES"),
    ("2010", "Security Deposits Held"),
    ("2100", "Accounts Payable"),
    ("2500", "Mortgage Payable"),
    ("299T", "TOTAL LIABILITIES"),
    ("300H", "CAPITAL"),
    ("3010", "Owner Capital"),
    ("3900", "Current Earnings"),
    ("398T", "TOTAL CAPITAL"),
    ("399P", "PAGE BREAK"),
    ("400H", "INCOME"),
    ("4010", "Rent Income"),
    ("4100", "Late Fees"),
    ("4200", "Laundry Income"),
    ("4300", "Management Income"),
    ("499T", "TOTAL INCOME"),
    ("500H", "EXPENSES"),
    ("5010", "Repairs and Maintenance"),
    ("5020", "Utilities"),
    ("5030", "Insurance"),
    ("5040", "Property Taxes"),
    ("5050", "Management Fees"),
    ("5060", "Mortgage Interest"),
    ("599S", "Total Operating Expenses"),
    ("6000", "Depreciation"),
    ("699T", "TOTAL EXPENSES"),
    ("998Z", "NET INCOME"),
    ("999N", "NET INCOME"),
]

# Debit-normal classes count debits as increases (assets, expenses).
def debit_normal(account):
    return account[0] in "156789"


def balance_sheet(account):
    return account[0] in "123"


VENDORS = [
    {"id": "ACME", "name": "Acme Plumbing", "address": "14 Water St", "city_state": "Springfield, IL",
     "zip": "62701", "phone": "2175550140", "tax_id": "37-1234567", "type": "REPAIR"},
    {"id": "CITYU", "name": "City Utilities", "address": "300 Main St", "city_state": "Springfield, IL",
     "zip": "62701", "phone": "2175550100", "tax_id": "37-7654321", "type": "UTIL"},
    {"id": "STATE", "name": "State Farm Insurance", "address": "1 State Farm Plz",
     "city_state": "Bloomington, IL", "zip": "61710", "phone": "3095550199", "tax_id": "37-0533100",
     "type": "INSUR"},
    {"id": "COUNT", "name": "Sangamon County Treasurer", "address": "200 S 9th St",
     "city_state": "Springfield, IL", "zip": "62701", "phone": "2175550177", "type": "TAX"},
    {"id": "FIRST", "name": "First National Bank", "address": "1 Old Capitol Plz",
     "city_state": "Springfield, IL", "zip": "62701", "phone": "2175550111", "tax_id": "37-0111111",
     "type": "BANK"},
    {"id": "HANDY", "name": "Handyman Hal", "address": "77 Elm St", "city_state": "Chatham, IL",
     "zip": "62629", "phone": "4835550123", "tax_id": "351-22-4567", "type": "REPAIR"},
]

# Management terms, one of each form the fee report reads: a percentage, a
# percentage with a fixed monthly fee, a fixed fee alone, and text without
# either (no fee).
FEES = ["6% of collections", "4.5% of gross plus $75", "$250 flat", "per contract",
        "5% + $1,000"]

# Properties: id, name, street, units (number, size, rent), opening figures.
GROUPS = [
    {
        "id": "A", "type": "R", "description": "Residential properties",
        "multi": ["Water", "Trash", "Parking", "Cable", "Storage"],
        "properties": [
            ("10", "Elm Terrace", "10 Elm St", 4, 520.0),
            ("100", "Oak Court Apartments", "100 Oak Ave", 6, 610.0),
            ("200", "Pine Ridge", "200 Pine Rd", 5, 575.0),
            ("300", "Birchwood Manor", "300 Birch Ln", 4, 690.0),
        ],
    },
    {
        "id": "B", "type": "C", "description": "Lakeside condominiums",
        "multi": ["Water", "Pool", "Parking", "Cable", "Storage"],
        "properties": [
            ("400", "Lakeside Towers", "400 Shore Dr", 5, 210.0),
            ("410", "Harbor Point", "410 Harbor Dr", 4, 185.0),
        ],
    },
]

SURNAMES = ["Smith", "Johnson", "Williams", "Brown", "Jones", "Miller", "Davis", "Garcia",
            "Wilson", "Anderson", "Taylor", "Thomas", "Moore", "Martin", "Jackson", "Thompson",
            "White", "Harris", "Clark", "Lewis", "Robinson", "Walker", "Young", "Allen",
            "King", "Wright", "Scott", "Green"]
GIVEN = ["John", "Mary", "Robert", "Linda", "James", "Susan", "David", "Karen", "Paul",
         "Nancy", "Mark", "Betty", "Steven", "Helen", "Brian", "Sandra"]

# Posting states, cycled over the occupied units: (flags, balance as a
# multiple of the monthly charge, late fees due, times late, delinquent since).
STATES = [
    ("N", 0.0, "", 0, ""),            # charges of this month not yet posted, nothing owed
    ("Y", 1.0, "", 0, ""),            # this month posted and unpaid
    ("YL", 2.0, "25.00", 2, date(11, 1)),  # two months behind, late fee charged
    ("Y", -1.0, "", 0, ""),           # paid one month in advance
    ("N", 0.5, "", 1, date(12, 1)),   # part of last month still owed
    ("NL", 1.5, "50.00", 3, date(10, 1)),  # behind, two late fees not yet paid
]

# Multiple items of the three kinds: an area share ("/"), a percentage
# ("%") and a fixed amount; cycled over the tenants.
ITEMS = [
    ["1/1", "", "", "", ""],
    ["", "12.5%", "25.00", "", ""],
    ["1/1", "10%", "", "15.00", ""],
    ["", "", "", "", ""],
    ["", "", "30.00", "", "20%"],
]


def build_group(g, name_at):
    props, units, tenants, owners, tchecks = [], [], [], [], []
    txns = []  # (property, account, journal, vendor, D/C, description, date, reference, amount)
    vchecks = []
    condo = g["type"] == "C"
    opening = {}
    for pi, (pid, pname, street, nunits, rent) in enumerate(g["properties"]):
        sqft_unit = 850 if not condo else 1200
        props.append({
            "id": pid, "name": pname, "address_1": street, "city_state": "Springfield, IL",
            "zip": "62704", "manager": "Pat Lee", "manager_phone": "2175550150",
            "fiscal_begins": "1", "insurance_company": "State Farm Insurance",
            "insurance_phone": "3095550199", "policy_number": "PL-88-%03d" % (pi + 1),
            "insurance_expiration": date(3, 31), "insured_value": money(250000 + 50000 * pi),
            "property_type": g["type"], "number_of_units": nunits,
            "building_sq_ft": nunits * sqft_unit + 600, "land_sq_ft": 20000 + 2500 * pi,
            "rentable_sq_ft": nunits * sqft_unit, "legal_description": "Lot %d Block 4" % (pi + 3),
            "property_cost": money(300000 + 40000 * pi), "market_value": money(360000 + 45000 * pi),
            "leasing_agent": "Sam Ortiz", "leasing_agent_phone": "2175550160",
            "parking_spaces": nunits * 2, "management_company": "Prairie Property Management",
            "management_address": "55 Capitol Ave", "management_city_state": "Springfield, IL",
            "management_zip": "62701", "management_phone": "2175550155",
            "management_fees": FEES[pi % len(FEES)],
            "multi_1": "60.00", "multi_2": "40.00", "multi_3": "35.00", "multi_4": "25.00",
            "multi_5": "30.00",
        })
        owners.append({"property": pid, "name": "%s, %s" % (SURNAMES[-1 - pi], GIVEN[pi]),
                       "address_1": "%d Lake Shore Dr" % (900 + pi), "city_state": "Chicago, IL",
                       "zip": "60611", "phone": "3125550%03d" % (100 + pi),
                       "contact": "Attorney of record", "interest": "60",
                       "tax_id": "3%02d-44-55%02d" % (pi, pi)})
        owners.append({"property": pid, "name": "%s, %s" % (SURNAMES[-5 - pi], GIVEN[-1 - pi]),
                       "address_1": "%d Wabash Ave" % (120 + pi), "city_state": "Chicago, IL",
                       "zip": "60603", "phone": "3125551%03d" % (100 + pi), "interest": "40",
                       "tax_id": "4%02d-66-77%02d" % (pi, pi)})
        # Units: the last one of every property is vacant, and one more in 100.
        monthly_rents = 0.0
        occupied = []
        for u in range(1, nunits + 1):
            number = "%d%s" % ((u + 1) // 2, "AB"[(u + 1) % 2])
            vacant = u == nunits or (pid == "100" and u == 2)
            urent = rent + 15.0 * (u % 3)
            units.append({
                "property": pid, "unit_number": number, "size": sqft_unit,
                "description": "%d bedroom" % (1 + u % 3), "status": "V" if vacant else "O",
                # Vacant units are available in January; every third occupied
                # unit falls vacant in the first months of next year.
                "when_available": date(1, 1 + u) if vacant else (
                    "%02d01%02d" % (1 + u % 4, YEAR + 1) if u % 3 == 0 else ""),
                "date_vacated": date(10 + u % 2, 28) if vacant else "",
                "last_update": date(11, 30), "potential_rent": money(urent),
                "user_defined_1": "Carpet %d" % (1983 + u % 5),
            })
            if not vacant:
                occupied.append((number, urent))
                monthly_rents += urent
        for ti, (number, urent) in enumerate(occupied):
            k = name_at[0]
            name_at[0] += 1
            flags, owed, late_due, late_times, since = STATES[k % len(STATES)]
            items = ITEMS[k % len(ITEMS)]
            monthly = urent + (10.0 if k % 4 == 0 else 0.0)
            tenant = {
                "property": pid, "unit_number": number,
                "name": "%s, %s" % (SURNAMES[k % len(SURNAMES)], GIVEN[k % len(GIVEN)]),
                "address": street, "city_state": "Springfield, IL", "zip": "62704",
                "phone": "217555%04d" % (2000 + k), "ss_number": "3%02d-%02d-%04d" % (k, k + 10, 1000 + k),
                "drivers_license": "S%03d-%04d-%04d" % (k, 5000 + k, 88),
                "second_name": "Springfield Clinic" if not condo else "%s, %s" % (SURNAMES[(k + 7) % len(SURNAMES)], GIVEN[(k + 3) % len(GIVEN)]),
                "second_address": "1025 S 6th St", "second_city_state": "Springfield, IL",
                "second_zip": "62703", "second_phone": "2175550%03d" % (300 + k),
                "lease_type": "Annual" if not condo else "Owner",
                "lease_start": date(1 + k % 12, 1), "lease_adjustment": date(1 + (k + 6) % 12, 1),
                "lease_expiration": "%02d%02d%02d" % (1 + k % 12, 1, YEAR + 1 if k % 3 else YEAR),
                "day_due": 1 if k % 5 else 15, "times_late": late_times, "nsf_count": 1 if k % 7 == 3 else 0,
                "last_notice": since,
                "security_deposit": money(urent), "deposit_date": date(1 + k % 12, 1),
                "last_months_rent": money(urent if k % 2 else 0), "cleaning_fee": "75.00",
                "base_rent": money(urent), "other_fees": money(monthly - urent),
                "other_charges": "0.00", "late_fee": "25.00",
                "ytd_rent": money(urent * 11.5), "balance": money(owed * monthly),
                "maintenance": "Furnace 1986", "user_defined": "Pet: %s" % ("none", "cat", "dog")[k % 3],
                "cpi": "4.1", "alt_name": "%s, %s" % (SURNAMES[(k + 11) % len(SURNAMES)], GIVEN[(k + 5) % len(GIVEN)]),
                "alt_address": "%d Walnut St" % (10 + k), "alt_city_state": "Decatur, IL",
                "alt_zip": "62521", "alt_phone": "2175550%03d" % (500 + k),
                "received_mtd": money(monthly if owed <= 0 else 0), "posting_flags": flags,
                "delinquent_since": since, "late_fees_due": late_due,
                "sq_ft": sqft_unit,
            }
            for i, text in enumerate(items):
                if text:
                    tenant["multi_%d" % (i + 1)] = text
            tenants.append(tenant)
            # A check for every month paid so far (the tenants behind skip the last ones).
            paid_to = 12 - int(owed + 0.5) if owed > 0 else 12
            for m in range(1, paid_to + 1):
                if (m, 1) > TODAY:
                    break
                tchecks.append({"property": pid, "tenant": tenant["name"], "date": date(m, 3),
                                "amount": money(monthly), "check_number": str(1000 + 13 * k + m)})
        # A year of activity: rents, late fees and laundry in cash receipts;
        # bills paid in cash disbursements; depreciation and the management
        # fee accrual in the general journal.
        for m in range(1, 13):
            day = 3 if (m, 3) <= TODAY else None
            if day is None:
                continue
            collected = monthly_rents * (0.96 if m % 4 == 0 else 1.0)
            txns.append((pid, "4010", "CR", "", "C", "Rents collected", date(m, 5), "DEP%02d" % m, collected))
            txns.append((pid, "1010", "CR", "", "D", "Rents deposited", date(m, 5), "DEP%02d" % m, collected))
            if m % 3 == 2:
                txns.append((pid, "4100", "CR", "", "C", "Late fees", date(m, 12), "DEP%02dL" % m, 50.0))
                txns.append((pid, "1010", "CR", "", "D", "Late fees deposited", date(m, 12), "DEP%02dL" % m, 50.0))
            if not condo:
                laundry = 80.0 + 5 * (m % 4)
                txns.append((pid, "4200", "CR", "", "C", "Laundry machines", date(m, 20), "LAU%02d" % m, laundry))
                txns.append((pid, "1010", "CR", "", "D", "Laundry deposit", date(m, 20), "LAU%02d" % m, laundry))
            bills = [("5020", "CITYU", "Water and electric", 180.0 + 20 * (m % 5) + 10 * pi)]
            if m % 2 == 1:
                bills.append(("5010", "ACME" if m % 4 == 1 else "HANDY", "Repairs", 120.0 + 35 * (m % 3)))
            if m in (3, 9):
                bills.append(("5030", "STATE", "Insurance premium", 900.0 + 100 * pi))
            if m in (6, 12):
                bills.append(("5040", "COUNT", "Property tax installment", 1400.0 + 150 * pi))
            bills.append(("5060", "FIRST", "Mortgage interest", 1250.0 - 5 * m))
            for bi, (acct, ven, desc, amt) in enumerate(bills):
                check = "%d%02d%d" % (pi + 1, m, bi)
                txns.append((pid, acct, "CD", ven, "D", desc, date(m, 15), check, amt))
                txns.append((pid, "1010", "CD", ven, "C", desc, date(m, 15), check, amt))
                vchecks.append((ven, date(m, 15), amt, check))
            txns.append((pid, "6000", "GJ", "", "D", "Monthly depreciation", date(m, 28 if m != 12 else 15), "JE%02d" % m, 900.0 + 100 * pi))
            txns.append((pid, "1510", "GJ", "", "C", "Monthly depreciation", date(m, 28 if m != 12 else 15), "JE%02d" % m, 900.0 + 100 * pi))
            fee = round(collected * 0.06, 2)
            txns.append((pid, "5050", "GJ", "", "D", "Management fee", date(m, 28 if m != 12 else 15), "MF%02d" % m, fee))
            txns.append((pid, "2100", "GJ", "", "C", "Management fee due", date(m, 28 if m != 12 else 15), "MF%02d" % m, fee))
        deposits = sum(u for _, u in occupied)
        buildings = 300000.0 + 40000 * pi
        accdep = -(45000.0 + 5000 * pi)
        mortgage = 210000.0 + 20000 * pi
        cash = 15000.0 + 2500 * pi
        opening[pid] = {"1010": cash, "1020": deposits, "1500": buildings, "1510": accdep,
                        "2010": deposits, "2500": mortgage,
                        "3010": cash + deposits + buildings + accdep - deposits - mortgage}
    return props, units, tenants, owners, tchecks, txns, vchecks, opening


def totals_for(g, txns, opening):
    """Account totals from the opening balances and the transactions."""
    out = []
    posting = [a for a, _ in CHART if a[-1].isdigit()]
    for pid, *_ in g["properties"]:
        month = {a: [0.0] * 13 for a in posting}
        for (p, acct, _j, _v, dc, _d, d, _r, amt) in txns:
            if p != pid:
                continue
            sign = 1.0 if (dc == "D") == debit_normal(acct) else -1.0
            month[acct][int(d[:2])] += sign * amt
        for acct in posting:
            rec = {"property": pid, "account": acct}
            act = month[acct]
            if balance_sheet(acct):
                bal = opening[pid].get(acct, 0.0)
                for m in range(1, 13):
                    rec["month_" + MONTHS[m - 1]] = money(bal)  # brought forward into the month
                    bal += act[m]
                rec["current"] = money(bal)
                rec["mtd"] = money(act[TODAY[0]])
                last = opening[pid].get(acct, 0.0) * 0.97
                for m in range(1, 13):
                    rec["last_" + MONTHS[m - 1]] = money(last)
                rec["last_current"] = money(last)
            else:
                ytd = sum(act[1:TODAY[0] + 1])
                for m in range(1, 13):
                    rec["month_" + MONTHS[m - 1]] = money(act[m])
                    budget = round(act[m] * 1.04 / 10) * 10 if act[m] else 0.0
                    rec["budget_" + MONTHS[m - 1]] = money(budget)
                    rec["last_" + MONTHS[m - 1]] = money(round(act[m] * 0.93, 2))
                rec["current"] = money(ytd)
                rec["mtd"] = money(act[TODAY[0]])
                rec["last_current"] = money(round(sum(act[1:13]) * 0.93, 2))
            out.append(rec)
    return out


def main():
    name_at = [0]
    groups = []
    for g in GROUPS:
        props, units, tenants, owners, tchecks, txns, vchecks, opening = build_group(g, name_at)
        totals = totals_for(g, txns, opening)
        vendors = []
        paid = {}
        for ven, _d, amt, _c in vchecks:
            paid[ven] = paid.get(ven, 0.0) + amt
        for v in VENDORS:
            rec = dict(v)
            rec["ytd_payments"] = money(paid.get(v["id"], 0.0))
            vendors.append(rec)
        vendor_checks = [{"vendor": ven, "date": d, "amount": money(amt), "check_number": c,
                          "cleared": "Y" if d < date(12, 1) else "N",
                          "number": i}
                         for i, (ven, d, amt, c) in enumerate(vchecks)]
        groups.append({
            "id": g["id"], "type": g["type"], "description": g["description"],
            "ledger": {
                "definition": DEFINITION, "fiscal": 1, "cash": "1010", "earn": "3900",
                "operating": ["6000"], "management": ["4010", "4100"], "multi": g["multi"],
                "accounts": [{"number": a, "name": n} for a, n in CHART],
                "totals": totals,
            },
            "properties": props, "units": units, "tenants": tenants, "owners": owners,
            "vendors": vendors, "tenant_checks": tchecks, "vendor_checks": vendor_checks,
            "transactions": [
                {"property": p, "account": a, "journal": j, "vendor": v, "debit_credit": dc,
                 "description": desc, "date": d, "reference": r, "amount": money(amt)}
                for (p, a, j, v, dc, desc, d, r, amt) in txns
            ],
            "message": ["Rent is due on the first of each month.",
                        "A late fee is charged after the fifth.",
                        "Thank you for your prompt payment."],
        })
    demo = {
        "drive": "data",
        "bill_type": "SHORT",
        "chain": {"group": "A", "property": "100", "date": date(*TODAY)},
        "groups": groups,
    }
    write(demo, sys.stdout)


def write(value, out, indent=""):
    """JSON with one record (an object of plain values) per line."""
    plain = lambda v: not isinstance(v, (dict, list)) or (
        isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v))
    if isinstance(value, dict) and not all(plain(v) for v in value.values()):
        inner = indent + " "
        items = list(value.items())
        out.write("{\n")
        for i, (k, v) in enumerate(items):
            out.write(inner + json.dumps(k) + ": ")
            write(v, out, inner)
            out.write(",\n" if i + 1 < len(items) else "\n")
        out.write(indent + "}")
    elif isinstance(value, list) and not plain(value):
        inner = indent + " "
        out.write("[\n")
        for i, v in enumerate(value):
            out.write(inner)
            write(v, out, inner)
            out.write(",\n" if i + 1 < len(value) else "\n")
        out.write(indent + "]")
    else:
        out.write(json.dumps(value, separators=(", ", ": ")))
    if indent == "":
        out.write("\n")


if __name__ == "__main__":
    main()
