-- Daylight time of a computer's zone: the bias added while it lasts (minutes,
-- -60 for an hour ahead) and the yearly changes into and out of it, each as
-- "Mmonth.week.weekday/hour[:minute]" in local time (week 5 the last, weekday
-- 0 Sunday: "M3.5.0/2"). Empty changes: the zone keeps standard time.
ALTER TABLE computers ADD COLUMN tzDaylightBias INTEGER NOT NULL DEFAULT 0;
ALTER TABLE computers ADD COLUMN tzDaylightStart TEXT NOT NULL DEFAULT '';
ALTER TABLE computers ADD COLUMN tzStandardStart TEXT NOT NULL DEFAULT '';
