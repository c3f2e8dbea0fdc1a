-- Directory searches look objects up by the value of these attributes (the
-- names, classes and categories filters name), compared without regard to
-- case. Only these attributes are indexed by value: the directory store
-- repeats this list word for word in its look-ups, so the index is used.
CREATE INDEX dirattrs_lookup ON dirattrs(name, value COLLATE NOCASE)
  WHERE name IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail',
                 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName');
