-- What the outside ping probe answers for a computer (its address, empty for
-- one made from its name, and the hops to it), and the downtime a shutdown
-- request schedules: unreachable from downFrom until downUntil (UTC
-- milliseconds; downFrom 0 none, downUntil 0 down for good).
ALTER TABLE computers ADD COLUMN address TEXT NOT NULL DEFAULT '';
ALTER TABLE computers ADD COLUMN netHops INTEGER NOT NULL DEFAULT 1;
ALTER TABLE computers ADD COLUMN downFrom INTEGER NOT NULL DEFAULT 0;
ALTER TABLE computers ADD COLUMN downUntil INTEGER NOT NULL DEFAULT 0;
