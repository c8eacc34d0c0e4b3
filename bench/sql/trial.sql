-- Trial balance, one per property: each posting account's current amount in
-- the debit or the credit column (a zero in the account's normal one), then
-- the columns' totals and their difference.
CREATE TEMP TABLE fig AS
WITH d AS (SELECT * FROM ledger_definitions WHERE group_id = 'A'),
acc AS (
  SELECT a.number, a.name,
         CASE WHEN substr(a.number, 1, 1) BETWEEN d.asset_low AND d.asset_high
                OR substr(a.number, 1, 1) BETWEEN d.expense_low AND d.expense_high THEN 1 ELSE -1 END AS sign
  FROM accounts a, d
  WHERE a.group_id = 'A' AND length(a.number) >= d.digits AND substr(a.number, d.digits, 1) BETWEEN '0' AND '9')
SELECT t.property_id, acc.number, acc.name, acc.sign, t."current" * acc.sign AS v
FROM account_totals t JOIN acc ON acc.number = t.account
WHERE t.group_id = 'A';
SELECT property_id, number, name,
       CASE WHEN v > 0 OR (v = 0 AND sign > 0) THEN v END AS debit,
       CASE WHEN v < 0 OR (v = 0 AND sign < 0) THEN -v END AS credit
FROM fig ORDER BY property_id, number;
SELECT property_id, sum(max(v, 0)) AS debits, sum(max(-v, 0)) AS credits, sum(v) AS difference
FROM fig GROUP BY property_id ORDER BY property_id;
