-- The views the directory's lookup table and name runs are worked out from
-- are no longer kept in the world file either: each connection makes them
-- for itself, as temporary views, when it first needs them
-- (derivedviews.sql), so that a program that only reads does not parse them
-- every time it opens the world.
DROP VIEW dirgram_rows;
DROP VIEW dirgram_names;
DROP VIEW dirlookup_rows;
