-- General ledger of every property, year to date as of 06/30/88: each
-- posting account's beginning balance (the stored balance at the year's
-- start for balance accounts, nothing for income and expenses), every
-- transaction of the period in date order with its description (the vendor
-- of a cash disbursement's credit), date, journal, reference and amount, and
-- the running balance to the account's ending balance.
WITH d AS (SELECT * FROM ledger_definitions WHERE group_id = 'A'),
acc AS (
  SELECT a.number,
         CASE WHEN substr(a.number, 1, 1) BETWEEN d.asset_low AND d.capital_high THEN 1 ELSE 0 END AS balance,
         CASE WHEN substr(a.number, 1, 1) BETWEEN d.asset_low AND d.asset_high
                OR substr(a.number, 1, 1) BETWEEN d.expense_low AND d.expense_high THEN 1 ELSE -1 END AS sign
  FROM accounts a, d
  WHERE a.group_id = 'A' AND length(a.number) >= d.digits AND substr(a.number, d.digits, 1) BETWEEN '0' AND '9'),
lines AS (
  SELECT t.property_id, t.account, '' AS date, 0 AS number, NULL AS description, NULL AS journal, NULL AS reference,
         NULL AS debit, NULL AS credit, CASE WHEN acc.balance = 1 THEN t.month_jan ELSE 0 END AS amount
  FROM account_totals t JOIN acc ON acc.number = t.account WHERE t.group_id = 'A'
  UNION ALL
  SELECT x.property_id, x.account, x.date, x.number,
         CASE WHEN x.debit_credit <> 'D' AND x.journal LIKE 'CD%' THEN x.vendor ELSE x.description END, x.journal, x.reference,
         CASE WHEN x.debit_credit = 'D' THEN x.amount END, CASE WHEN x.debit_credit <> 'D' THEN x.amount END,
         x.amount * acc.sign * CASE x.debit_credit WHEN 'D' THEN 1 ELSE -1 END
  FROM transactions x JOIN acc ON acc.number = x.account
  WHERE x.group_id = 'A' AND x.date BETWEEN '1988-01-01' AND '1988-06-30')
SELECT property_id, account, date, description, journal, reference, debit, credit,
       sum(amount) OVER (PARTITION BY property_id, account ORDER BY date, number ROWS UNBOUNDED PRECEDING) AS balance
FROM lines ORDER BY property_id, account, date, number;
