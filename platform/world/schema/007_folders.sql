-- Folders below the root of a computer's disk shares, each by its path under
-- the share's root (levels joined by "\"), with its discretionary access
-- list. A folder without a list (hasDacl 0) lets everyone in, as a share's
-- root does.
CREATE TABLE folders (
  id INTEGER PRIMARY KEY,
  shareId INTEGER NOT NULL REFERENCES shares(id) ON DELETE CASCADE,
  path TEXT NOT NULL COLLATE NOCASE,
  hasDacl INTEGER NOT NULL DEFAULT 0,
  UNIQUE (shareId, path)
);

CREATE TABLE folderaces (
  folderId INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
  ord INTEGER NOT NULL,
  sid TEXT NOT NULL,
  type INTEGER NOT NULL DEFAULT 0,        -- 0 allow, 1 deny
  flags INTEGER NOT NULL DEFAULT 0,
  mask INTEGER NOT NULL,
  PRIMARY KEY (folderId, ord)
) WITHOUT ROWID;
