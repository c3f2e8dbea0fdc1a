-- Directory searches look values up through dirattrs_lookup, which holds the
-- attributes they search by; nothing reads every attribute's values by name
-- and value, so that index is no longer kept.
DROP INDEX IF EXISTS dirattrs_value;
