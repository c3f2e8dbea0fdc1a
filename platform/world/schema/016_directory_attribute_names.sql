-- The names of the attributes the directory stores a value of, so that a
-- search reads no values of an attribute no object stores (the names the
-- directory works out, such as ADsPath or canonicalName, mostly). A name
-- stays once its values are gone: it then only costs a read that finds none.
-- The triggers name no conflict clause, which the statement that fires them
-- would replace with its own.
CREATE TABLE dirattrnames (name TEXT PRIMARY KEY COLLATE NOCASE) WITHOUT ROWID;
INSERT INTO dirattrnames (name) SELECT DISTINCT name FROM dirattrs;
CREATE TRIGGER dirattrnames_added AFTER INSERT ON dirattrs
BEGIN
  INSERT INTO dirattrnames (name) SELECT NEW.name WHERE NOT EXISTS (SELECT 1 FROM dirattrnames WHERE name = NEW.name);
END;
CREATE TRIGGER dirattrnames_renamed AFTER UPDATE OF name ON dirattrs
BEGIN
  INSERT INTO dirattrnames (name) SELECT NEW.name WHERE NOT EXISTS (SELECT 1 FROM dirattrnames WHERE name = NEW.name);
END;
