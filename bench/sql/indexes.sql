-- The indexes the report queries use: totals by property and account,
-- tenants by name, transactions by date (covering the month sums) and by
-- property, account and date (the ledger's order), accounts and properties
-- by their numbers.
CREATE INDEX IF NOT EXISTS properties_by_id ON properties(group_id, id);
CREATE INDEX IF NOT EXISTS accounts_by_number ON accounts(group_id, number);
CREATE INDEX IF NOT EXISTS totals_by_account ON account_totals(group_id, property_id, account);
CREATE INDEX IF NOT EXISTS tenants_by_name ON tenants(group_id, property_id, name);
CREATE INDEX IF NOT EXISTS transactions_by_date ON transactions(group_id, date, account, debit_credit, amount);
CREATE INDEX IF NOT EXISTS transactions_by_account ON transactions(group_id, property_id, account, date, number);
ANALYZE;
