-- What a print queue's print processor works with: the data type of its jobs,
-- the processor itself, and the hours it prints (minutes after midnight;
-- start and end equal: always). A computer's print processors are the names
-- its queues may choose from.
ALTER TABLE printers ADD COLUMN datatype TEXT NOT NULL DEFAULT 'RAW';
ALTER TABLE printers ADD COLUMN printProcessor TEXT NOT NULL DEFAULT 'WinPrint';
ALTER TABLE printers ADD COLUMN startTime INTEGER NOT NULL DEFAULT 0;
ALTER TABLE printers ADD COLUMN untilTime INTEGER NOT NULL DEFAULT 0;
ALTER TABLE computers ADD COLUMN printProcessors TEXT NOT NULL DEFAULT '["WinPrint"]';
