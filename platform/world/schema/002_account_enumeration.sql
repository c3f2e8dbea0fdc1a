-- Account enumerations page through one kind of account in creation order.
CREATE INDEX accounts_enumeration ON accounts(samId, kind, id);
