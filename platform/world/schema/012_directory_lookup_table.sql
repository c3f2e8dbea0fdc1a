-- Directory searches look objects up by the value of these attributes (the
-- names, classes and categories filters name), compared without regard to
-- case. Their values are kept a second time, ordered by attribute and value,
-- in a table of their own that the triggers below keep equal to dirattrs: a
-- world built in one go writes it in order at its end (see the world store),
-- which costs far less than sorting an index. The view and the triggers
-- repeat the list word for word, and so does the directory store.
CREATE TABLE dirlookup (
  name TEXT NOT NULL COLLATE NOCASE,
  value COLLATE NOCASE,
  objectId INTEGER NOT NULL,
  ord INTEGER NOT NULL,
  PRIMARY KEY (name, value, objectId, ord)
) WITHOUT ROWID;
-- The rows dirlookup holds, as dirattrs gives them (a value that is null
-- matches no look-up).
CREATE VIEW dirlookup_rows AS
  SELECT name, value, objectId, ord FROM dirattrs WHERE name COLLATE NOCASE IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail', 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName') AND value IS NOT NULL;
INSERT INTO dirlookup (name, value, objectId, ord) SELECT name, value, objectId, ord FROM dirlookup_rows;
DROP INDEX dirattrs_lookup;

CREATE TRIGGER dirlookup_added AFTER INSERT ON dirattrs
  WHEN NEW.name COLLATE NOCASE IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail', 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName') AND NEW.value IS NOT NULL
BEGIN
  INSERT INTO dirlookup (name, value, objectId, ord) VALUES (NEW.name, NEW.value, NEW.objectId, NEW.ord);
END;
CREATE TRIGGER dirlookup_removed AFTER DELETE ON dirattrs
  WHEN OLD.name COLLATE NOCASE IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail', 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName')
BEGIN
  DELETE FROM dirlookup WHERE name = OLD.name AND value IS OLD.value AND objectId = OLD.objectId AND ord = OLD.ord;
END;
CREATE TRIGGER dirlookup_changed AFTER UPDATE ON dirattrs
BEGIN
  DELETE FROM dirlookup WHERE name = OLD.name AND value IS OLD.value AND objectId = OLD.objectId AND ord = OLD.ord;
  INSERT INTO dirlookup (name, value, objectId, ord)
    SELECT NEW.name, NEW.value, NEW.objectId, NEW.ord WHERE NEW.name COLLATE NOCASE IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail', 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName') AND NEW.value IS NOT NULL;
END;
