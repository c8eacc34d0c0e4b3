-- Rent roll of every property in name order, for the current month: each
-- tenant's past due or advance payment, and for a tenant whose month's
-- charges are not posted yet the rent, other fees and items (a '/' item
-- shares the property's amount by floor area, a '%' item takes that share
-- of it), the late fees due, and the total due.
SELECT t.property_id, t.unit_number, t.name, t.phone, t.balance, rent, other, i1, i2, i3, i4, i5, late,
       t.balance + coalesce(rent, 0) + coalesce(other, 0) + coalesce(i1, 0) + coalesce(i2, 0) + coalesce(i3, 0)
         + coalesce(i4, 0) + coalesce(i5, 0) + coalesce(late, 0) AS total
FROM (
  SELECT t.*,
    CASE WHEN due THEN t.base_rent END AS rent,
    CASE WHEN due AND t.other_fees > 0 THEN t.other_fees END AS other,
    CASE WHEN due AND t.multi_1 <> '' THEN CASE WHEN instr(t.multi_1, '/') THEN CASE WHEN p.rentable_sq_ft > 0 THEN t.sq_ft * 1.0 / p.rentable_sq_ft * p.multi_1 ELSE 0 END WHEN instr(t.multi_1, '%') THEN CAST(t.multi_1 AS REAL) / 100 * p.multi_1 ELSE CAST(t.multi_1 AS REAL) END END AS i1,
    CASE WHEN due AND t.multi_2 <> '' THEN CASE WHEN instr(t.multi_2, '/') THEN CASE WHEN p.rentable_sq_ft > 0 THEN t.sq_ft * 1.0 / p.rentable_sq_ft * p.multi_2 ELSE 0 END WHEN instr(t.multi_2, '%') THEN CAST(t.multi_2 AS REAL) / 100 * p.multi_2 ELSE CAST(t.multi_2 AS REAL) END END AS i2,
    CASE WHEN due AND t.multi_3 <> '' THEN CASE WHEN instr(t.multi_3, '/') THEN CASE WHEN p.rentable_sq_ft > 0 THEN t.sq_ft * 1.0 / p.rentable_sq_ft * p.multi_3 ELSE 0 END WHEN instr(t.multi_3, '%') THEN CAST(t.multi_3 AS REAL) / 100 * p.multi_3 ELSE CAST(t.multi_3 AS REAL) END END AS i3,
    CASE WHEN due AND t.multi_4 <> '' THEN CASE WHEN instr(t.multi_4, '/') THEN CASE WHEN p.rentable_sq_ft > 0 THEN t.sq_ft * 1.0 / p.rentable_sq_ft * p.multi_4 ELSE 0 END WHEN instr(t.multi_4, '%') THEN CAST(t.multi_4 AS REAL) / 100 * p.multi_4 ELSE CAST(t.multi_4 AS REAL) END END AS i4,
    CASE WHEN due AND t.multi_5 <> '' THEN CASE WHEN instr(t.multi_5, '/') THEN CASE WHEN p.rentable_sq_ft > 0 THEN t.sq_ft * 1.0 / p.rentable_sq_ft * p.multi_5 ELSE 0 END WHEN instr(t.multi_5, '%') THEN CAST(t.multi_5 AS REAL) / 100 * p.multi_5 ELSE CAST(t.multi_5 AS REAL) END END AS i5,
    CASE WHEN t.late_fees_due > 0 THEN t.late_fees_due END AS late
  FROM (SELECT *, substr(coalesce(posting_flags, ''), 1, 1) = 'N' AS due FROM tenants WHERE group_id = 'A') t
  JOIN properties p ON p.group_id = t.group_id AND p.id = t.property_id) t
ORDER BY t.property_id, t.name;
