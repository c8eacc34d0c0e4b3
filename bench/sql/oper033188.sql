-- Operating statement over all properties as of 03/31/88: the month to date
-- is the month's transactions (signed by the account's class and debit or
-- credit), the year to date the stored months before it plus the month.
CREATE TEMP TABLE fig AS
WITH d AS (SELECT * FROM ledger_definitions WHERE group_id = 'A'),
acc AS (
  SELECT a.number, a.name,
         CASE WHEN substr(a.number, 1, 1) BETWEEN d.asset_low AND d.asset_high THEN 'A'
              WHEN substr(a.number, 1, 1) BETWEEN d.liability_low AND d.liability_high THEN 'L'
              WHEN substr(a.number, 1, 1) BETWEEN d.capital_low AND d.capital_high THEN 'Q'
              WHEN substr(a.number, 1, 1) BETWEEN d.income_low AND d.income_high THEN 'I' ELSE 'E' END AS cls
  FROM accounts a, d
  WHERE a.group_id = 'A' AND length(a.number) >= d.digits AND substr(a.number, d.digits, 1) BETWEEN '0' AND '9'
    AND (substr(a.number, 1, 1) BETWEEN d.income_low AND d.expense_high
         OR a.number IN (SELECT value FROM settings WHERE group_id = 'A' AND name LIKE 'OS%'))),
mtd AS (
  SELECT x.account, sum(x.amount * CASE x.debit_credit WHEN 'D' THEN 1 ELSE -1 END) AS s
  FROM transactions x
  WHERE x.group_id = 'A' AND x.date BETWEEN '1988-03-01' AND '1988-03-31'
  GROUP BY x.account),
ytm AS (
  SELECT t.account, sum(CASE WHEN acc.cls IN ('A', 'L', 'Q') THEN t.month_mar ELSE t.month_jan + t.month_feb END) AS s
  FROM account_totals t JOIN acc ON acc.number = t.account
  WHERE t.group_id = 'A'
  GROUP BY t.account)
SELECT acc.number, acc.name, acc.cls,
       coalesce(mtd.s, 0) * CASE WHEN acc.cls IN ('A', 'E') THEN 1 ELSE -1 END AS mtd,
       ytm.s + coalesce(mtd.s, 0) * CASE WHEN acc.cls IN ('A', 'E') THEN 1 ELSE -1 END AS ytd
FROM acc JOIN ytm ON ytm.account = acc.number LEFT JOIN mtd ON mtd.account = acc.number
ORDER BY acc.number;
SELECT number, name, mtd, ytd FROM fig ORDER BY number;
SELECT cls, sum(mtd), sum(ytd) FROM fig WHERE cls IN ('I', 'E') GROUP BY cls;
