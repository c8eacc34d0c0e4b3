-- Operating statement over all properties as of today: every income and
-- expense account (and the settings' OS accounts) with its month and year to
-- date summed over the properties, the income totals (the percentages'
-- base), and the net income.
WITH d AS (SELECT * FROM ledger_definitions WHERE group_id = 'A'),
acc AS (
  SELECT a.number, a.name, CASE WHEN substr(a.number, 1, 1) BETWEEN d.income_low AND d.income_high THEN 'I' ELSE 'E' END AS cls
  FROM accounts a, d
  WHERE a.group_id = 'A' AND length(a.number) >= d.digits AND substr(a.number, d.digits, 1) BETWEEN '0' AND '9'
    AND substr(a.number, 1, 1) BETWEEN d.income_low AND d.expense_high),
os AS (SELECT value AS number FROM settings WHERE group_id = 'A' AND name LIKE 'OS%'),
fig AS (
  SELECT t.account, sum(t.mtd) AS mtd, sum(t."current") AS ytd
  FROM account_totals t
  WHERE t.group_id = 'A' AND (t.account IN (SELECT number FROM acc) OR t.account IN (SELECT number FROM os))
  GROUP BY t.account)
SELECT fig.account, a.name, fig.mtd, fig.ytd FROM fig JOIN accounts a ON a.group_id = 'A' AND a.number = fig.account
ORDER BY fig.account;
WITH d AS (SELECT * FROM ledger_definitions WHERE group_id = 'A')
SELECT sum(CASE WHEN substr(t.account, 1, 1) BETWEEN d.income_low AND d.income_high THEN t.mtd END) AS income_mtd,
       sum(CASE WHEN substr(t.account, 1, 1) BETWEEN d.income_low AND d.income_high THEN t."current" END) AS income_ytd,
       sum(CASE WHEN substr(t.account, 1, 1) BETWEEN d.expense_low AND d.expense_high THEN t.mtd END) AS expense_mtd,
       sum(CASE WHEN substr(t.account, 1, 1) BETWEEN d.expense_low AND d.expense_high THEN t."current" END) AS expense_ytd
FROM account_totals t, d
WHERE t.group_id = 'A' AND length(t.account) >= d.digits AND substr(t.account, d.digits, 1) BETWEEN '0' AND '9';
