-- The triggers that keep what the directory derives from its objects and
-- values equal to them: the lookup table (dirlookup, by dirlookup_rows), the
-- runs of the names (dirgrams, by dirgram_rows) and the names of the stored
-- attributes (dirattrnames). Each connection to a world makes them, as
-- temporary triggers on the world's tables, before its first write (see
-- Db::ensureWriteTriggers); a connection that only reads never parses them.
-- A world built in one go writes those tables whole at its end instead (see
-- the world store). The writes name no conflict clause, which the statement
-- that fires them would replace with its own.
CREATE TEMP TRIGGER IF NOT EXISTS dirlookup_added AFTER INSERT ON dirattrs
  WHEN NEW.name COLLATE NOCASE IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail', 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName') AND NEW.value IS NOT NULL
BEGIN
  INSERT INTO dirlookup (name, value, objectId, ord) VALUES (NEW.name, NEW.value, NEW.objectId, NEW.ord);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirlookup_removed AFTER DELETE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail', 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName')
BEGIN
  DELETE FROM dirlookup WHERE name = OLD.name AND value IS OLD.value AND objectId = OLD.objectId AND ord = OLD.ord;
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirlookup_changed AFTER UPDATE ON dirattrs
BEGIN
  DELETE FROM dirlookup WHERE name = OLD.name AND value IS OLD.value AND objectId = OLD.objectId AND ord = OLD.ord;
  INSERT INTO dirlookup (name, value, objectId, ord)
    SELECT NEW.name, NEW.value, NEW.objectId, NEW.ord WHERE NEW.name COLLATE NOCASE IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail', 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName') AND NEW.value IS NOT NULL;
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_object_added AFTER INSERT ON dirobjects
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId = NEW.id)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_object_changing BEFORE UPDATE OF dn, accountId ON dirobjects
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE objectId = OLD.id);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_object_changed AFTER UPDATE OF dn, accountId ON dirobjects
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId = NEW.id)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_object_removed BEFORE DELETE ON dirobjects
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE objectId = OLD.id);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_account_changing BEFORE UPDATE OF name, fullName ON accounts
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE accountId = OLD.id);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_account_changed AFTER UPDATE OF name, fullName ON accounts
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (accountId = NEW.id)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_value_added AFTER INSERT ON dirattrs
  WHEN NEW.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId = NEW.objectId)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_value_removing BEFORE DELETE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE objectId = OLD.objectId);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_value_removed AFTER DELETE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId = OLD.objectId)
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_value_changing BEFORE UPDATE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
    OR NEW.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  DELETE FROM dirgrams WHERE (gram, objectId) IN (SELECT gram, objectId FROM dirgram_rows WHERE objectId = OLD.objectId);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirgrams_value_changed AFTER UPDATE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
    OR NEW.name COLLATE NOCASE IN ('cn', 'name', 'displayName', 'sAMAccountName')
BEGIN
  INSERT INTO dirgrams (gram, objectId) SELECT DISTINCT gram, objectId FROM dirgram_rows r WHERE (objectId IN (OLD.objectId, NEW.objectId))
    AND NOT EXISTS (SELECT 1 FROM dirgrams g WHERE g.gram = r.gram AND g.objectId = r.objectId);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirattrnames_added AFTER INSERT ON dirattrs
BEGIN
  INSERT INTO dirattrnames (name) SELECT NEW.name WHERE NOT EXISTS (SELECT 1 FROM dirattrnames WHERE name = NEW.name);
END;
CREATE TEMP TRIGGER IF NOT EXISTS dirattrnames_renamed AFTER UPDATE OF name ON dirattrs
BEGIN
  INSERT INTO dirattrnames (name) SELECT NEW.name WHERE NOT EXISTS (SELECT 1 FROM dirattrnames WHERE name = NEW.name);
END;
