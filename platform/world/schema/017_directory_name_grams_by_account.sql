-- The runs of an account's directory object are found by the account's id.
-- The two account triggers looked the object up with "objectId IN (SELECT id
-- FROM dirobjects WHERE accountId = ...)", a condition SQLite does not carry
-- into the branches of the views when it reads them as a whole (the AFTER
-- trigger's DISTINCT does): every change of an account's name or full name
-- worked out the runs of every object of the world, seconds on a domain of
-- 100,000 users. The views now give each row the account of its object, and
-- the triggers ask for that account, which each branch reads by the index of
-- dirobjects.accountId.
DROP TRIGGER dirgrams_account_changing;
DROP TRIGGER dirgrams_account_changed;
DROP VIEW dirgram_rows;
DROP VIEW dirgram_names;

CREATE VIEW dirgram_names AS
  SELECT id AS objectId, accountId, lower(substr(head, instr(head, '=') + 1)) AS text, head NOT GLOB '*["\#]*' AS plain
    FROM (SELECT id, accountId, CASE WHEN instr(dn, ',') > 0 THEN substr(dn, 1, instr(dn, ',') - 1) ELSE dn END AS head
            FROM dirobjects)
  UNION ALL
  SELECT o.id, o.accountId, lower(a.name), 1 FROM dirobjects o JOIN accounts a ON a.id = o.accountId
  UNION ALL
  SELECT o.id, o.accountId, lower(a.fullName), 1 FROM dirobjects o JOIN accounts a ON a.id = o.accountId WHERE a.fullName <> ''
  UNION ALL
  SELECT t.objectId, o.accountId, lower(CAST(t.value AS TEXT)), typeof(t.value) <> 'blob'
    FROM dirattrs t JOIN dirobjects o ON o.id = t.objectId
    WHERE t.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName') AND t.value IS NOT NULL;

CREATE VIEW dirgram_rows AS
  SELECT '' AS gram, objectId, accountId FROM dirgram_names
    WHERE NOT plain OR length(CAST(text AS BLOB)) <> length(text) OR length(text) > 256
  UNION ALL
  SELECT substr(text, p.n, 3), objectId, accountId FROM dirgram_names JOIN dirgram_positions p ON p.n <= length(text) - 2
    WHERE plain AND length(CAST(text AS BLOB)) = length(text) AND length(text) <= 256;

CREATE TRIGGER dirgrams_account_changing BEFORE UPDATE OF name, fullName ON accounts
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE accountId = OLD.id);
END;
CREATE TRIGGER dirgrams_account_changed AFTER UPDATE OF name, fullName ON accounts
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (accountId = NEW.id)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
