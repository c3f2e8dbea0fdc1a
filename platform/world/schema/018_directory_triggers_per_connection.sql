-- The triggers that keep the directory's lookup table, the runs of its names
-- and the names of its attributes are no longer kept in the world file: each
-- connection makes them for itself, as temporary triggers, before it first
-- writes (writetriggers.sql), so that a program that only reads does not
-- parse them every time it opens the world. A script after this one that
-- changes directory values keeps those tables itself.
DROP TRIGGER dirlookup_added;
DROP TRIGGER dirlookup_removed;
DROP TRIGGER dirlookup_changed;
DROP TRIGGER dirgrams_object_added;
DROP TRIGGER dirgrams_object_changing;
DROP TRIGGER dirgrams_object_changed;
DROP TRIGGER dirgrams_object_removed;
DROP TRIGGER dirgrams_account_changing;
DROP TRIGGER dirgrams_account_changed;
DROP TRIGGER dirgrams_value_added;
DROP TRIGGER dirgrams_value_removing;
DROP TRIGGER dirgrams_value_removed;
DROP TRIGGER dirgrams_value_changing;
DROP TRIGGER dirgrams_value_changed;
DROP TRIGGER dirattrnames_added;
DROP TRIGGER dirattrnames_renamed;
