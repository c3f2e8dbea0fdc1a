-- Publisher metadata of the computers that keep channels: each provider of
-- channel events, by name, and its texts: the names of its levels, tasks,
-- opcodes and keywords and its event messages, each by its number.
CREATE TABLE publishers (
  id INTEGER PRIMARY KEY,
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  guid TEXT NOT NULL DEFAULT '',
  UNIQUE (computerId, name)
);

CREATE TABLE publishertexts (
  publisherId INTEGER NOT NULL REFERENCES publishers(id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('level', 'task', 'opcode', 'keyword', 'event')),
  value INTEGER NOT NULL,   -- the level, task, opcode or event identifier; a keyword's bit
  text TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (publisherId, kind, value)
);
