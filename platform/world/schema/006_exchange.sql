-- Exchange 5.5: the organization and site a computer's Exchange directory
-- serves (empty: no Exchange directory), and what a mailbox recipient
-- carries besides its names.
ALTER TABLE computers ADD COLUMN exchangeOrganization TEXT NOT NULL DEFAULT '';
ALTER TABLE computers ADD COLUMN exchangeSite TEXT NOT NULL DEFAULT '';
ALTER TABLE recipients ADD COLUMN homeMta TEXT NOT NULL DEFAULT '';
ALTER TABLE recipients ADD COLUMN homeMdb TEXT NOT NULL DEFAULT '';
ALTER TABLE recipients ADD COLUMN mapiRecipient INTEGER NOT NULL DEFAULT 1;
ALTER TABLE recipients ADD COLUMN mailPreference INTEGER NOT NULL DEFAULT 0;
-- The recipient's access list: one "trustee|mask|type" entry a line.
ALTER TABLE recipients ADD COLUMN acl TEXT NOT NULL DEFAULT '';
