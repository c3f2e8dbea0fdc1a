-- The simulated network. Column names are the fixture's field names.
-- Every table that hangs under another names its parent in the first column.

CREATE TABLE local (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  computer TEXT NOT NULL,             -- this machine's name (a row of computers)
  user TEXT NOT NULL DEFAULT 'Administrator',
  domain TEXT NOT NULL DEFAULT '',    -- the logged-on user's domain
  programFolder TEXT NOT NULL DEFAULT ''
);

CREATE TABLE domains (
  id INTEGER PRIMARY KEY,
  netbios TEXT NOT NULL UNIQUE COLLATE NOCASE,
  dns TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  dn TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  sid TEXT NOT NULL DEFAULT '',
  kind TEXT NOT NULL DEFAULT 'ad' CHECK (kind IN ('nt4', 'ad', 'workgroup')),
  mode INTEGER NOT NULL DEFAULT 0,    -- functional mode code: 1 NT 4, 2 2000 mixed, 4 2000 native, 8 2003 interim, 16 2003
  forest TEXT NOT NULL DEFAULT '',    -- DNS name of the forest root
  guid TEXT NOT NULL DEFAULT ''
);

CREATE TABLE trusts (
  domainId INTEGER NOT NULL REFERENCES domains(id) ON DELETE CASCADE,
  partner TEXT NOT NULL COLLATE NOCASE,   -- NetBIOS name of the other domain
  partnerDns TEXT NOT NULL DEFAULT '',
  partnerDn TEXT NOT NULL DEFAULT '',
  partnerSid TEXT NOT NULL DEFAULT '',
  direction INTEGER NOT NULL DEFAULT 3,   -- 1 inbound (partner trusts us), 2 outbound (we trust partner), 3 both
  type INTEGER NOT NULL DEFAULT 2,        -- 1 downlevel, 2 uplevel
  attributes INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (domainId, partner)
);

CREATE TABLE computers (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  dns TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
  domain TEXT NOT NULL DEFAULT '' COLLATE NOCASE,   -- domain or workgroup it belongs to
  comment TEXT NOT NULL DEFAULT '',
  os TEXT NOT NULL DEFAULT '5.0',                   -- "major.minor"
  build INTEGER NOT NULL DEFAULT 0,
  servicePack TEXT NOT NULL DEFAULT '',
  platformId INTEGER NOT NULL DEFAULT 500,          -- 500 NT family, 400 Windows 95/98/ME
  serverType INTEGER NOT NULL DEFAULT 4099,         -- browse-list type bits (workstation|server|NT)
  productType INTEGER NOT NULL DEFAULT 1,           -- 1 workstation, 2 domain controller, 3 server
  sid TEXT NOT NULL DEFAULT '',                     -- machine SID of its own account database
  reachable INTEGER NOT NULL DEFAULT 1,
  accessDenied INTEGER NOT NULL DEFAULT 0,          -- remote administration refused
  hidden INTEGER NOT NULL DEFAULT 0,                -- hidden from the browse list
  systemRoot TEXT NOT NULL DEFAULT 'C:\WINDOWS',
  clockOffset INTEGER NOT NULL DEFAULT 0,           -- seconds ahead of this machine's clock
  tzBias INTEGER NOT NULL DEFAULT 0,                -- minutes west of UTC
  tzName TEXT NOT NULL DEFAULT 'Coordinated Universal Time',
  netSpeed INTEGER NOT NULL DEFAULT 1000000,        -- link speed, 100 bits per second units
  netDelay INTEGER NOT NULL DEFAULT 1,              -- milliseconds
  netFlags INTEGER NOT NULL DEFAULT 0,
  hasMessenger INTEGER NOT NULL DEFAULT 1,          -- the message sender is installed
  hasRas INTEGER NOT NULL DEFAULT 0,                -- the remote-access administration library is installed
  loggedOnUser TEXT NOT NULL DEFAULT '',
  auditingEnabled INTEGER NOT NULL DEFAULT 0,
  auditPolicy TEXT NOT NULL DEFAULT '[0,0,0,0,0,0,0,0,0]',  -- options of the nine audit categories
  shutdownPending INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX computers_domain ON computers(domain, name);

-- Account databases: one per domain (shared by its controllers) and one per
-- computer that is not a controller. Policy lives with the database.
CREATE TABLE sams (
  id INTEGER PRIMARY KEY,
  domainId INTEGER REFERENCES domains(id) ON DELETE CASCADE,
  computerId INTEGER REFERENCES computers(id) ON DELETE CASCADE,
  minPasswordLength INTEGER NOT NULL DEFAULT 0,
  maxPasswordAge INTEGER NOT NULL DEFAULT 3628800,  -- seconds; 4294967295 never
  minPasswordAge INTEGER NOT NULL DEFAULT 0,
  forceLogoff INTEGER NOT NULL DEFAULT 4294967295,
  passwordHistory INTEGER NOT NULL DEFAULT 0,
  lockoutDuration INTEGER NOT NULL DEFAULT 1800,
  lockoutWindow INTEGER NOT NULL DEFAULT 1800,
  lockoutThreshold INTEGER NOT NULL DEFAULT 0,
  nextRid INTEGER NOT NULL DEFAULT 1000,
  CHECK ((domainId IS NULL) != (computerId IS NULL))
);
CREATE UNIQUE INDEX sams_domain ON sams(domainId) WHERE domainId IS NOT NULL;
CREATE UNIQUE INDEX sams_computer ON sams(computerId) WHERE computerId IS NOT NULL;

-- Users, computer and trust accounts, global groups and local groups.
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  samId INTEGER NOT NULL REFERENCES sams(id) ON DELETE CASCADE,
  kind TEXT NOT NULL DEFAULT 'user' CHECK (kind = 'user' OR kind = 'global' OR kind = 'local'),
  name TEXT NOT NULL COLLATE NOCASE,
  rid INTEGER NOT NULL,
  builtin INTEGER NOT NULL DEFAULT 0,          -- a local group of the BUILTIN domain (S-1-5-32)
  fullName TEXT NOT NULL DEFAULT '',
  comment TEXT NOT NULL DEFAULT '',
  flags INTEGER NOT NULL DEFAULT 513,          -- account control bits (users) or group attributes
  priv INTEGER NOT NULL DEFAULT 1,
  password TEXT NOT NULL DEFAULT '',           -- salted hash, never the password
  passwordSet INTEGER NOT NULL DEFAULT 0,      -- seconds since 1970
  passwordExpired INTEGER NOT NULL DEFAULT 0,
  primaryGroup INTEGER NOT NULL DEFAULT 513,
  homeDir TEXT NOT NULL DEFAULT '',
  homeDrive TEXT NOT NULL DEFAULT '',
  scriptPath TEXT NOT NULL DEFAULT '',
  profile TEXT NOT NULL DEFAULT '',
  workstations TEXT NOT NULL DEFAULT '',
  logonHours BLOB,                             -- 21 bytes; NULL allows every hour
  accountExpires INTEGER NOT NULL DEFAULT 4294967295,
  lastLogon INTEGER NOT NULL DEFAULT 0,
  lastLogoff INTEGER NOT NULL DEFAULT 0,
  badPasswordCount INTEGER NOT NULL DEFAULT 0,
  logonCount INTEGER NOT NULL DEFAULT 0,
  countryCode INTEGER NOT NULL DEFAULT 0,
  codePage INTEGER NOT NULL DEFAULT 0,
  userComment TEXT NOT NULL DEFAULT '',
  parameters TEXT NOT NULL DEFAULT '',
  dialinFlags INTEGER NOT NULL DEFAULT 1,
  callbackNumber TEXT NOT NULL DEFAULT '',
  UNIQUE (samId, name)
);
CREATE INDEX accounts_kind ON accounts(samId, kind, name);
CREATE UNIQUE INDEX accounts_rid ON accounts(samId, builtin, rid);

-- Group membership by SID text, so local groups can hold accounts of other domains.
CREATE TABLE members (
  groupId INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  sid TEXT NOT NULL,
  PRIMARY KEY (groupId, sid)
);
CREATE INDEX members_sid ON members(sid);

-- The Active Directory tree of each directory domain.
CREATE TABLE dirobjects (
  id INTEGER PRIMARY KEY,
  domainId INTEGER NOT NULL REFERENCES domains(id) ON DELETE CASCADE,
  dn TEXT NOT NULL UNIQUE COLLATE NOCASE,
  parentId INTEGER REFERENCES dirobjects(id) ON DELETE CASCADE,
  objectClass TEXT NOT NULL,          -- most specific class
  guid TEXT NOT NULL DEFAULT '',
  accountId INTEGER REFERENCES accounts(id) ON DELETE SET NULL,
  created INTEGER NOT NULL DEFAULT 0,
  changed INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX dirobjects_parent ON dirobjects(parentId);
CREATE INDEX dirobjects_class ON dirobjects(domainId, objectClass);
CREATE INDEX dirobjects_account ON dirobjects(accountId);

-- Typed multi-valued attributes: text, integers and binary values keep their SQLite type.
CREATE TABLE dirattrs (
  objectId INTEGER NOT NULL REFERENCES dirobjects(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  ord INTEGER NOT NULL DEFAULT 0,
  value,
  PRIMARY KEY (objectId, name, ord)
);
CREATE INDEX dirattrs_value ON dirattrs(name, value);

-- Exchange 5.5 recipients.
CREATE TABLE recipients (
  id INTEGER PRIMARY KEY,
  server TEXT NOT NULL COLLATE NOCASE,
  organization TEXT NOT NULL DEFAULT '',
  site TEXT NOT NULL DEFAULT '',
  alias TEXT NOT NULL COLLATE NOCASE,
  displayName TEXT NOT NULL DEFAULT '',
  mail TEXT NOT NULL DEFAULT '',
  ownerSid TEXT NOT NULL DEFAULT ''
);

-- LSA: rights and privileges held by an account in a computer's (or a domain's) policy.
CREATE TABLE rights (
  samId INTEGER NOT NULL REFERENCES sams(id) ON DELETE CASCADE,
  sid TEXT NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY (samId, sid, name)
);

CREATE TABLE services (
  id INTEGER PRIMARY KEY,
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  display TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '',
  type INTEGER NOT NULL DEFAULT 16,       -- 1 kernel driver, 2 file-system driver, 16 own process, 32 shared process
  state INTEGER NOT NULL DEFAULT 1,       -- 1 stopped ... 4 running ... 7 paused
  start INTEGER NOT NULL DEFAULT 3,       -- 0 boot, 1 system, 2 automatic, 3 manual, 4 disabled
  controls INTEGER NOT NULL DEFAULT 1,    -- accepted controls
  errorControl INTEGER NOT NULL DEFAULT 1,
  binaryPath TEXT NOT NULL DEFAULT '',
  loadOrderGroup TEXT NOT NULL DEFAULT '',
  dependencies TEXT NOT NULL DEFAULT '[]',  -- JSON array of names ("+" before a group)
  account TEXT NOT NULL DEFAULT 'LocalSystem',
  password TEXT NOT NULL DEFAULT '',      -- protected, never clear text
  pid INTEGER NOT NULL DEFAULT 0,
  exitCode INTEGER NOT NULL DEFAULT 0,
  startArgs TEXT NOT NULL DEFAULT '[]',
  UNIQUE (computerId, name)
);

CREATE TABLE shares (
  id INTEGER PRIMARY KEY,
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  type INTEGER NOT NULL DEFAULT 0,        -- 0 disk, 1 print queue, 3 IPC; 0x80000000 special
  path TEXT NOT NULL DEFAULT '',
  comment TEXT NOT NULL DEFAULT '',
  maxUses INTEGER NOT NULL DEFAULT 4294967295,
  currentUses INTEGER NOT NULL DEFAULT 0,
  hasDacl INTEGER NOT NULL DEFAULT 1,     -- 0: no access list (everyone has full control)
  UNIQUE (computerId, name)
);

CREATE TABLE aces (
  shareId INTEGER NOT NULL REFERENCES shares(id) ON DELETE CASCADE,
  ord INTEGER NOT NULL,
  sid TEXT NOT NULL,
  type INTEGER NOT NULL DEFAULT 0,        -- 0 allow, 1 deny
  flags INTEGER NOT NULL DEFAULT 0,
  mask INTEGER NOT NULL,
  PRIMARY KEY (shareId, ord)
);

CREATE TABLE sessions (
  id INTEGER PRIMARY KEY,
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  client TEXT NOT NULL COLLATE NOCASE,
  user TEXT NOT NULL COLLATE NOCASE,
  opens INTEGER NOT NULL DEFAULT 0,
  seconds INTEGER NOT NULL DEFAULT 0,
  idleSeconds INTEGER NOT NULL DEFAULT 0,
  guest INTEGER NOT NULL DEFAULT 0,
  clientType TEXT NOT NULL DEFAULT 'Windows 2002 Service Pack 2 2600'
);

CREATE TABLE openfiles (
  id INTEGER PRIMARY KEY,
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  fileId INTEGER NOT NULL,
  path TEXT NOT NULL,
  user TEXT NOT NULL COLLATE NOCASE,
  locks INTEGER NOT NULL DEFAULT 0,
  permissions INTEGER NOT NULL DEFAULT 1,
  UNIQUE (computerId, fileId)
);

CREATE TABLE printers (
  id INTEGER PRIMARY KEY,
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  shareName TEXT NOT NULL DEFAULT '',
  driver TEXT NOT NULL DEFAULT '',
  port TEXT NOT NULL DEFAULT '',
  location TEXT NOT NULL DEFAULT '',
  comment TEXT NOT NULL DEFAULT '',
  status INTEGER NOT NULL DEFAULT 0,
  attributes INTEGER NOT NULL DEFAULT 8,
  priority INTEGER NOT NULL DEFAULT 1,
  published INTEGER NOT NULL DEFAULT 0,
  UNIQUE (computerId, name)
);

CREATE TABLE printjobs (
  printerId INTEGER NOT NULL REFERENCES printers(id) ON DELETE CASCADE,
  jobId INTEGER NOT NULL,
  document TEXT NOT NULL DEFAULT '',
  user TEXT NOT NULL DEFAULT '',
  machine TEXT NOT NULL DEFAULT '',
  status INTEGER NOT NULL DEFAULT 0,
  size INTEGER NOT NULL DEFAULT 0,
  pages INTEGER NOT NULL DEFAULT 0,
  submitted INTEGER NOT NULL DEFAULT 0,   -- seconds since 1970, UTC
  priority INTEGER NOT NULL DEFAULT 1,
  PRIMARY KEY (printerId, jobId)
);

CREATE TABLE atjobs (
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  jobId INTEGER NOT NULL,
  jobTime INTEGER NOT NULL DEFAULT 0,     -- milliseconds after midnight
  daysOfMonth INTEGER NOT NULL DEFAULT 0,
  daysOfWeek INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0,
  command TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (computerId, jobId)
);

CREATE TABLE messages (
  id INTEGER PRIMARY KEY,
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  sender TEXT NOT NULL DEFAULT '',
  text TEXT NOT NULL DEFAULT '',
  sent INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE volumes (
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  root TEXT NOT NULL COLLATE NOCASE,      -- "C:\"
  label TEXT NOT NULL DEFAULT '',
  fileSystem TEXT NOT NULL DEFAULT 'NTFS',
  serial INTEGER NOT NULL DEFAULT 0,
  driveType INTEGER NOT NULL DEFAULT 3,   -- 2 removable, 3 fixed, 4 remote, 5 CD-ROM
  totalBytes INTEGER NOT NULL DEFAULT 0,
  freeBytes INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (computerId, root)
);

-- Files reachable through a computer's administrative shares ("C:\WINDOWS\x.evt").
CREATE TABLE files (
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  path TEXT NOT NULL COLLATE NOCASE,
  data BLOB NOT NULL DEFAULT x'',
  modified INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (computerId, path)
);

-- Classic event logs and Windows Event Log channels.
CREATE TABLE logs (
  id INTEGER PRIMARY KEY,
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  kind TEXT NOT NULL DEFAULT 'classic' CHECK (kind IN ('classic', 'channel')),
  maxSize INTEGER NOT NULL DEFAULT 524288,
  retention INTEGER NOT NULL DEFAULT 604800,   -- seconds; 0 overwrite as needed, 4294967295 never
  enabled INTEGER NOT NULL DEFAULT 1,
  UNIQUE (computerId, name)
);

CREATE TABLE events (
  logId INTEGER NOT NULL REFERENCES logs(id) ON DELETE CASCADE,
  recordNumber INTEGER NOT NULL,
  timeGenerated INTEGER NOT NULL DEFAULT 0,    -- seconds since 1970, UTC
  timeWritten INTEGER NOT NULL DEFAULT 0,
  eventId INTEGER NOT NULL DEFAULT 0,          -- full 32-bit identifier
  type INTEGER NOT NULL DEFAULT 4,             -- 1 error, 2 warning, 4 information, 8 success audit, 16 failure audit
  category INTEGER NOT NULL DEFAULT 0,
  source TEXT NOT NULL DEFAULT '',
  computer TEXT NOT NULL DEFAULT '',
  userSid TEXT NOT NULL DEFAULT '',
  strings TEXT NOT NULL DEFAULT '[]',          -- JSON array of insertion strings
  data BLOB,
  level INTEGER NOT NULL DEFAULT 4,
  keywords INTEGER NOT NULL DEFAULT 0,
  opcode INTEGER NOT NULL DEFAULT 0,
  task INTEGER NOT NULL DEFAULT 0,
  xml TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (logId, recordNumber)
);

-- Registry hives of every computer. Root keys have no parent.
CREATE TABLE regkeys (
  id INTEGER PRIMARY KEY,
  computerId INTEGER NOT NULL REFERENCES computers(id) ON DELETE CASCADE,
  parentId INTEGER REFERENCES regkeys(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  lastWrite INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX regkeys_child ON regkeys(computerId, ifnull(parentId, 0), name);
CREATE INDEX regkeys_parent ON regkeys(parentId);

CREATE TABLE regvalues (
  keyId INTEGER NOT NULL REFERENCES regkeys(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  type INTEGER NOT NULL,
  data BLOB NOT NULL DEFAULT x'',
  ord INTEGER NOT NULL DEFAULT 0,          -- enumeration order: order of writing
  PRIMARY KEY (keyId, name)
);

-- Injected faults: a named platform call on a computer (or any, when NULL)
-- answers the given code; count limits how often (NULL: always).
CREATE TABLE faults (
  id INTEGER PRIMARY KEY,
  computer TEXT COLLATE NOCASE,
  call TEXT NOT NULL,
  code INTEGER NOT NULL,
  count INTEGER
);
