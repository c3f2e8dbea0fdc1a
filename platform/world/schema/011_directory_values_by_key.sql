-- Directory values live in one b-tree ordered by their key (object, attribute,
-- position): a table with a row id kept the same key twice, in the rows and
-- again in the primary key's own index, and every value was written to both.
CREATE TABLE dirattrs_keyed (
  objectId INTEGER NOT NULL REFERENCES dirobjects(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  ord INTEGER NOT NULL DEFAULT 0,
  value,
  PRIMARY KEY (objectId, name, ord)
) WITHOUT ROWID;
INSERT INTO dirattrs_keyed (objectId, name, ord, value) SELECT objectId, name, ord, value FROM dirattrs;
DROP TABLE dirattrs;
ALTER TABLE dirattrs_keyed RENAME TO dirattrs;
CREATE INDEX dirattrs_lookup ON dirattrs(name, value COLLATE NOCASE)
  WHERE name IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail',
                 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName');
