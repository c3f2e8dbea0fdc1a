-- Terminal-server settings kept with a user account, by the setting's
-- WTS_CONFIG_CLASS number: a number or a text. A class without a row has
-- its default (platform/outside/jqttserv.h).
CREATE TABLE tssettings (
  accountId INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  class INTEGER NOT NULL CHECK (class BETWEEN 0 AND 17),
  number INTEGER,
  text TEXT,
  PRIMARY KEY (accountId, class),
  CHECK ((number IS NULL) != (text IS NULL))
) WITHOUT ROWID;
