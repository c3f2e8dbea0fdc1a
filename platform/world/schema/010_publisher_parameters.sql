-- A publisher's parameter strings: the texts its messages' "%%n" references
-- stand for, kept with its other texts under the kind 'parameter'.
CREATE TABLE publishertexts_new (
  publisherId INTEGER NOT NULL REFERENCES publishers(id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('level', 'task', 'opcode', 'keyword', 'event', 'parameter')),
  value INTEGER NOT NULL,   -- the level, task, opcode, event identifier or parameter number; a keyword's bit
  text TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (publisherId, kind, value)
);
INSERT INTO publishertexts_new (publisherId, kind, value, text) SELECT publisherId, kind, value, text FROM publishertexts;
DROP TABLE publishertexts;
ALTER TABLE publishertexts_new RENAME TO publishertexts;
