-- The views the directory's derived tables are worked out from: the rows
-- of the lookup table (dirlookup_rows) and the runs of the names
-- (dirgram_names, dirgram_rows). Each connection to a world makes them, as
-- temporary views, when it first needs them (see Db::ensureDerivedViews):
-- before its first write, whose triggers (writetriggers.sql) read them, and
-- before the world store fills those tables whole; a connection that only
-- reads the directory never parses them.
CREATE TEMP VIEW IF NOT EXISTS dirlookup_rows AS
  SELECT name, value, objectId, ord FROM dirattrs WHERE name COLLATE NOCASE IN ('objectClass', 'objectCategory', 'cn', 'name', 'ou', 'dc', 'sn', 'givenName', 'mail', 'userPrincipalName', 'flatName', 'trustPartner', 'dNSHostName', 'uNCName', 'printerName', 'serverName') AND value IS NOT NULL;
CREATE TEMP VIEW IF NOT EXISTS dirgram_names AS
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
CREATE TEMP VIEW IF NOT EXISTS dirgram_rows AS
  SELECT '' AS gram, objectId, accountId FROM dirgram_names
    WHERE NOT plain OR length(CAST(text AS BLOB)) <> length(text) OR length(text) > 256
  UNION ALL
  SELECT substr(text, p.n, 3), objectId, accountId FROM dirgram_names JOIN dirgram_positions p ON p.n <= length(text) - 2
    WHERE plain AND length(CAST(text AS BLOB)) = length(text) AND length(text) <= 256;
