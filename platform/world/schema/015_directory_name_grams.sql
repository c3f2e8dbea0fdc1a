-- Searches for a part of a name ("(name=*smith*)") look objects up by the
-- runs of three characters of their names: the value of the DN's first RDN
-- (name and cn), the account's logon and full names (sAMAccountName and
-- displayName) and the stored values of cn, name, displayName and
-- sAMAccountName, with ASCII letters in lower case. A name the runs cannot
-- stand for (a character beyond ASCII, an escape, a quote or a '#' in the
-- first RDN, a text of more than 256 characters, a binary value) gives the
-- empty run, which every look-up takes as well: a look-up may find more
-- objects than match, never fewer. The triggers below keep the runs equal to
-- the names; a world built in one go writes them whole at its end (see the
-- world store).
CREATE TABLE dirgrams (
  gram TEXT NOT NULL,
  objectId INTEGER NOT NULL,
  PRIMARY KEY (gram, objectId)
) WITHOUT ROWID;

-- Where a run may start in a name.
CREATE TABLE dirgram_positions (n INTEGER PRIMARY KEY);
INSERT INTO dirgram_positions (n)
  WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < 254) SELECT n FROM p;

-- The names of each object, and whether runs can stand for them.
CREATE VIEW dirgram_names AS
  SELECT id AS objectId, lower(substr(head, instr(head, '=') + 1)) AS text, head NOT GLOB '*["\#]*' AS plain
    FROM (SELECT id, CASE WHEN instr(dn, ',') > 0 THEN substr(dn, 1, instr(dn, ',') - 1) ELSE dn END AS head FROM dirobjects)
  UNION ALL
  SELECT o.id, lower(a.name), 1 FROM dirobjects o JOIN accounts a ON a.id = o.accountId
  UNION ALL
  SELECT o.id, lower(a.fullName), 1 FROM dirobjects o JOIN accounts a ON a.id = o.accountId WHERE a.fullName <> ''
  UNION ALL
  SELECT t.objectId, lower(CAST(t.value AS TEXT)), typeof(t.value) <> 'blob' FROM dirattrs t JOIN dirobjects o ON o.id = t.objectId
    WHERE t.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName') AND t.value IS NOT NULL;

-- The runs of each object's names (a name may give a run twice).
CREATE VIEW dirgram_rows AS
  SELECT '' AS gram, objectId FROM dirgram_names
    WHERE NOT plain OR length(CAST(text AS BLOB)) <> length(text) OR length(text) > 256
  UNION ALL
  SELECT substr(text, p.n, 3), objectId FROM dirgram_names JOIN dirgram_positions p ON p.n <= length(text) - 2
    WHERE plain AND length(CAST(text AS BLOB)) = length(text) AND length(text) <= 256;

INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows ORDER BY gram, objectId;

-- An object's runs are taken away before one of its names changes and
-- written again after. The writes name no conflict clause, which the
-- statement that fires them would replace with its own.
CREATE TRIGGER dirgrams_object_added AFTER INSERT ON dirobjects
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId = NEW.id)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TRIGGER dirgrams_object_changing BEFORE UPDATE OF dn, accountId ON dirobjects
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE objectId = OLD.id);
END;
CREATE TRIGGER dirgrams_object_changed AFTER UPDATE OF dn, accountId ON dirobjects
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId = NEW.id)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TRIGGER dirgrams_object_removed BEFORE DELETE ON dirobjects
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE objectId = OLD.id);
END;

CREATE TRIGGER dirgrams_account_changing BEFORE UPDATE OF name, fullName ON accounts
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN
    (SELECT gram, objectId FROM dirgram_rows WHERE objectId IN (SELECT id FROM dirobjects WHERE accountId = OLD.id));
END;
CREATE TRIGGER dirgrams_account_changed AFTER UPDATE OF name, fullName ON accounts
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId IN (SELECT id FROM dirobjects WHERE accountId = NEW.id))
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;

CREATE TRIGGER dirgrams_value_added AFTER INSERT ON dirattrs
  WHEN NEW.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId = NEW.objectId)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TRIGGER dirgrams_value_removing BEFORE DELETE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE objectId = OLD.objectId);
END;
CREATE TRIGGER dirgrams_value_removed AFTER DELETE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId = OLD.objectId)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TRIGGER dirgrams_value_changing BEFORE UPDATE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
    OR NEW.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE objectId = OLD.objectId);
END;
CREATE TRIGGER dirgrams_value_changed AFTER UPDATE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
    OR NEW.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId IN (OLD.objectId, NEW.objectId))
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
