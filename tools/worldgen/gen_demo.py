#!/usr/bin/env python3
"""Generates the demo network fixture (worlds/demo.json) and, with --users and
--computers, larger worlds of the same shape for benchmarks.

The output depends only on the arguments: the random generator has a fixed seed.

  gen_demo.py [-o FILE] [--users N] [--computers N]
"""

import argparse
import json
import random
import sys

import computeradmin
import inventory
import messagefiles

SEED = 2008
BASE_TIME = 1205136000  # 2008-03-10 08:00 UTC: "now" for the records

FIRST = """James Mary Robert Patricia John Jennifer Michael Linda William Elizabeth David Barbara Richard Susan
Joseph Jessica Thomas Sarah Charles Karen Daniel Nancy Matthew Lisa Anthony Margaret Mark Betty Donald Sandra
Steven Ashley Paul Dorothy Andrew Kimberly Joshua Emily Kenneth Donna Kevin Michelle Brian Carol George Amanda
Edward Melissa Ronald Deborah Timothy Stephanie Jason Rebecca Jeffrey Laura Ryan Sharon Gary Cynthia Nicholas
Kathleen Eric Amy Stephen Shirley Jacob Angela Larry Helen Frank Anna Scott Brenda Raymond Pamela Gregory Nicole
Samuel Ruth Patrick Katherine Dennis Samantha Jerry Christine Tyler Catherine Aaron Virginia Henry Debra Douglas
Rachel Peter Janet Adam Emma Nathan Carolyn Zachary Maria Walter Heather Kyle Diane Harold Julie Carl Joyce""".split()

LAST = """Smith Johnson Williams Brown Jones Miller Davis Wilson Anderson Taylor Thomas Moore Martin Jackson Thompson
White Harris Clark Lewis Robinson Walker Young Allen King Wright Scott Hill Green Adams Baker Nelson Carter Mitchell
Roberts Turner Phillips Campbell Parker Evans Edwards Collins Stewart Morris Murphy Cook Rogers Morgan Peterson
Cooper Reed Bailey Bell Kelly Howard Ward Cox Richardson Wood Watson Brooks Bennett Gray James Hughes Price Sanders
Myers Long Ross Foster Powell Jenkins Perry Russell Sullivan Fisher Henderson Coleman Simmons Patterson Jordan
Reynolds Hamilton Graham Wallace Cole West Stone Hayes Gibson Ellis Murray Ford Marshall Owens Harrison Fernandez
McDonald Woods Washington Kennedy Wells Vargas Henry Chen Freeman Webb Tucker Guzman Burns Crawford Olson Simpson
Porter Hunter Gordon Mendez Silva Shaw Snyder Mason Dixon Munoz Hunt Hicks Holmes Palmer Wagner Black Robertson
Boyd Rose Stone Salazar Fox Warren Mills Meyer Rice Schmidt Garza Daniels Ferguson Nichols Stephens Soto Weaver
Ryan Gardner Payne Grant Dunn Kelley Spencer Hawkins Arnold Pierce Hansen Peters Santos Hart Bradley Knight Elliott
Cunningham Duncan Armstrong Hudson Carroll Lane Riley Andrews Ray Berry Perkins Hoffman Johnston Matthews Pena
Richards Willis Carpenter Lawrence Sandoval Byrne O'Brien Doyle Walsh Keane Nolan Quinn Brennan Gallagher""".split()

# Department -> (titles, share of the staff)
DEPARTMENTS = {
    "Sales": (["Account Manager", "Sales Representative", "Regional Sales Director", "Inside Sales Associate"], 5),
    "Marketing": (["Marketing Specialist", "Product Marketing Manager", "Graphic Designer", "Events Coordinator"], 3),
    "Finance": (["Accountant", "Financial Analyst", "Payroll Administrator", "Controller"], 3),
    "Engineering": (["Software Engineer", "Senior Software Engineer", "QA Engineer", "Engineering Manager",
                     "Technical Writer"], 6),
    "IT": (["Systems Administrator", "Network Engineer", "Help Desk Technician", "IT Manager"], 2),
    "Human Resources": (["HR Generalist", "Recruiter", "Benefits Coordinator"], 1),
    "Support": (["Support Engineer", "Customer Support Representative", "Support Team Lead"], 3),
}

SITES = [
    # OU, city, state, postal code, street, phone prefix, departments there
    ("Columbus", "Columbus", "OH", "43215", "200 Riverside Drive", "+1 (614) 555-", ["Sales", "Marketing", "Finance",
                                                                                    "Engineering", "IT", "Human Resources"]),
    ("Dublin", "Dublin", "Leinster", "D02 X285", "14 Harcourt Street", "+353 1 555 ", ["Sales", "Support"]),
]

SOFTWARE = [
    ("Microsoft Office Professional Edition 2003", "11.0.7969.0", "Microsoft Corporation"),
    ("Adobe Reader 8.1.2", "8.1.2", "Adobe Systems Incorporated"),
    ("WinZip 11.1", "11.1.7466", "WinZip Computing"),
    ("Symantec AntiVirus", "10.1.5000.5", "Symantec Corporation"),
    ("Mozilla Firefox (2.0.0.12)", "2.0.0.12 (en-US)", "Mozilla"),
    ("Java(TM) 6 Update 5", "1.6.0.50", "Sun Microsystems, Inc."),
    ("Windows Media Player 11", "11.0.5721.5145", "Microsoft Corporation"),
    ("Visio Professional 2003", "11.0.3216.5614", "Microsoft Corporation"),
    ("Microsoft .NET Framework 2.0 Service Pack 1", "2.1.21022", "Microsoft Corporation"),
    ("VMware Tools", "3.5.0.5400", "VMware, Inc."),
]

RUN_ENTRIES = [
    ("vptray", "C:\\PROGRA~1\\SYMANT~1\\VPTray.exe"),
    ("SunJavaUpdateSched", "\"C:\\Program Files\\Java\\jre1.6.0_05\\bin\\jusched.exe\""),
    ("Adobe Reader Speed Launcher", "\"C:\\Program Files\\Adobe\\Reader 8.0\\Reader\\Reader_sl.exe\""),
    ("VMware Tools", "\"C:\\Program Files\\VMware\\VMware Tools\\VMwareTray.exe\""),
    ("SoundMAX", "\"C:\\Program Files\\Analog Devices\\SoundMAX\\Smax4.exe\" /tray"),
]

NICS = [
    ("Intel(R) PRO/1000 MT Network Connection", "E1000"),
    ("Broadcom NetXtreme Gigabit Ethernet", "b57w2k"),
    ("3Com 3C905C-TX Fast Etherlink XL PCI", "EL90XBC"),
    ("Realtek RTL8139 Family PCI Fast Ethernet NIC", "RTL8139"),
]

OS = {
    # version -> product name, build, service pack, system root
    "4.0": ("Microsoft Windows NT", 1381, "Service Pack 6", "C:\\WINNT"),
    "5.0": ("Microsoft Windows 2000", 2195, "Service Pack 4", "C:\\WINNT"),
    "5.1": ("Microsoft Windows XP", 2600, "Service Pack 2", "C:\\WINDOWS"),
    "5.2": ("Microsoft Windows Server 2003", 3790, "Service Pack 2", "C:\\WINDOWS"),
    "6.0": ("Windows Server (R) 2008 Standard", 6001, "Service Pack 1", "C:\\Windows"),
}
VISTA = ("Windows Vista (TM) Business", 6001, "Service Pack 1", "C:\\Windows")
WIN9X = {"4.10": ("Microsoft Windows 98", "4.10.2222", "A"), "4.90": ("Microsoft Windows ME", "4.90.3000", "")}

# name, display name, type (16 own process, 32 shared), start (2 auto, 3 manual, 4 disabled), usual state
SERVICES = [
    ("EventLog", "Event Log", 32, 2, 4), ("LanmanServer", "Server", 32, 2, 4), ("LanmanWorkstation", "Workstation", 32, 2, 4),
    ("RemoteRegistry", "Remote Registry", 32, 2, 4), ("Messenger", "Messenger", 32, 4, 1), ("Spooler", "Print Spooler", 16, 2, 4),
    ("Schedule", "Task Scheduler", 32, 2, 4), ("Browser", "Computer Browser", 32, 2, 4), ("Dhcp", "DHCP Client", 32, 2, 4),
    ("Dnscache", "DNS Client", 32, 2, 4), ("PlugPlay", "Plug and Play", 32, 2, 4), ("RpcSs", "Remote Procedure Call (RPC)", 32, 2, 4),
    ("SamSs", "Security Accounts Manager", 32, 2, 4), ("W32Time", "Windows Time", 32, 2, 4),
    ("wuauserv", "Automatic Updates", 32, 2, 4), ("TermService", "Terminal Services", 32, 3, 4),
    ("Alerter", "Alerter", 32, 4, 1), ("ClipSrv", "ClipBook", 16, 4, 1), ("Netlogon", "Net Logon", 32, 2, 4),
    ("SNMP", "SNMP Service", 16, 2, 4), ("Symantec AntiVirus", "Symantec AntiVirus", 16, 2, 4),
]
NT4_SERVICES = ["EventLog", "LanmanServer", "LanmanWorkstation", "Messenger", "Spooler", "Schedule", "Browser",
                "RpcSs", "Netlogon", "Alerter", "ClipSrv"]
DC_SERVICES = [("NTDS", "Active Directory Domain Services", 16, 2, 4), ("DNS", "DNS Server", 16, 2, 4),
               ("NtFrs", "File Replication Service", 16, 2, 4), ("IsmServ", "Intersite Messaging", 16, 2, 4),
               ("kdc", "Kerberos Key Distribution Center", 32, 2, 4)]
ROLE_SERVICES = {
    "sql": [("MSSQLSERVER", "SQL Server (MSSQLSERVER)", 16, 2, 4), ("SQLSERVERAGENT", "SQL Server Agent (MSSQLSERVER)", 16, 2, 4)],
    "exchange": [("MSExchangeIS", "Microsoft Exchange Information Store", 16, 2, 4),
                 ("MSExchangeMTA", "Microsoft Exchange Message Transfer Agent", 16, 2, 4),
                 ("MSExchangeDS", "Microsoft Exchange Directory", 16, 2, 4),
                 ("MSExchangeSA", "Microsoft Exchange System Attendant", 16, 2, 4)],
    "web": [("W3SVC", "World Wide Web Publishing Service", 32, 2, 4), ("IISADMIN", "IIS Admin Service", 32, 2, 4)],
    "terminal": [("TermServLicensing", "Terminal Server Licensing", 16, 2, 4)],
}
# name, display name, type (1 kernel, 2 file system), start (0 boot, 1 system, 3 manual)
DRIVERS = [
    ("atapi", "Standard IDE/ESDI Hard Disk Controller", 1, 0), ("Disk", "Disk Driver", 1, 0),
    ("Tcpip", "TCP/IP Protocol Driver", 1, 1), ("NetBT", "NetBios over Tcpip", 1, 1), ("Afd", "AFD Networking Support Environment", 1, 1),
    ("i8042prt", "i8042 Keyboard and PS/2 Mouse Port Driver", 1, 1), ("Serial", "Serial port driver", 1, 3),
    ("Parport", "Parallel port driver", 1, 3), ("Ntfs", "Ntfs", 2, 3), ("Fastfat", "Fastfat", 2, 4), ("Cdfs", "Cdfs", 2, 4),
    ("Rdbss", "Rdbss", 2, 1), ("Mup", "Mup", 2, 1),
]

# Large benchmark worlds keep only the services the console works with most.
BENCH_SERVICES = {"EventLog", "LanmanServer", "RemoteRegistry", "Messenger", "Spooler", "Schedule"}

READ, CHANGE, FULL = 1179817, 1245631, 2032127
# Inherited by the folders and files below (object and container inherit).
INHERITED = 3
# The United States' daylight time: an hour ahead from the second Sunday of
# March to the first Sunday of November, changing at 2:00 local time.
US_DAYLIGHT = {"tzDaylightBias": -60, "tzDaylightStart": "M3.2.0/2", "tzStandardStart": "M11.1.0/2"}

# Group policy objects of a domain: cn, display name, version, flags (1 user
# settings off, 2 computer settings off), the OUs (relative to the domain)
# linked to it and the link options (0 plain, 2 enforced), and whether the
# domain itself links it.
CORP_POLICIES = [
    ("{31B2F340-016D-11D2-945F-00C04FB984F9}", "Default Domain Policy", 12, 0, [], True),
    ("{6AC1786C-016F-11D2-945F-00C04FB984F9}", "Default Domain Controllers Policy", 4, 0, [], False),
    ("{8F1A2C44-5B1E-4C7A-9D3E-2A6B7C8D9E01}", "Harrowgate Workstation Baseline", 7, 1, [("OU=Workstations,OU=Harrowgate", 2)], False),
    ("{8F1A2C44-5B1E-4C7A-9D3E-2A6B7C8D9E02}", "Harrowgate Server Hardening", 5, 1, [("OU=Servers,OU=Harrowgate", 2)], False),
    ("{8F1A2C44-5B1E-4C7A-9D3E-2A6B7C8D9E03}", "Staff Desktop and Drive Maps", 9, 2, [("OU=Harrowgate", 0)], False),
    ("{8F1A2C44-5B1E-4C7A-9D3E-2A6B7C8D9E04}", "Kiosk Lockdown", 2, 0, [], False),
]
RESEARCH_POLICIES = [
    ("{31B2F340-016D-11D2-945F-00C04FB984F9}", "Default Domain Policy", 6, 0, [], True),
    ("{0C4D7E21-3A9B-4F12-8E6D-5B4A3C2D1E01}", "Lab Instrument Machines", 3, 1, [("OU=Labs", 0)], False),
]


def policy_entries(domain_dn, dns, policies):
    """The domain's own links, its System and Policies containers, its group policy objects, and the gPLink of each linked OU."""
    policies_dn = f"CN=Policies,CN=System,{domain_dn}"
    domain_links = "".join(f"[LDAP://CN={p[0]},{policies_dn};0]" for p in policies if p[5])
    entries = [{"dn": domain_dn, "objectClass": ["top", "domainDNS"], "gPLink": domain_links},
               {"dn": f"CN=System,{domain_dn}", "objectClass": ["top", "container"]},
               {"dn": policies_dn, "objectClass": ["top", "container"]}]
    links = {}
    for cn, name, version, flags, linked, _ in policies:
        entries.append({"dn": f"CN={cn},{policies_dn}", "objectClass": ["top", "container", "groupPolicyContainer"],
                        "displayName": name, "versionNumber": version, "flags": flags,
                        "gPCFileSysPath": f"\\\\{dns}\\SysVol\\{dns}\\Policies\\{cn}"})
        for ou, options in linked:
            links.setdefault(f"{ou},{domain_dn}", []).append(f"[LDAP://CN={cn},{policies_dn};{options}]")
    return entries, {ou: "".join(v) for ou, v in links.items()}


# Trust attributes: a trust to another tree of the same forest, within the forest.
TRUST_TREE_ROOT = 0x800000
TRUST_WITHIN_FOREST = 0x20


def trusted_domain_entries(domain):
    """The trustedDomain objects under the domain's System container, one per trust, as the directory keeps them."""
    entries = []
    for t in domain["trusts"]:
        partner = t.get("partnerDns") or t["partner"]
        entries.append({"dn": f"CN={partner},CN=System,{domain['dn']}", "objectClass": ["top", "leaf", "trustedDomain"],
                        "flatName": t["partner"], "trustPartner": partner, "trustType": t["type"],
                        "trustDirection": t["direction"], "trustAttributes": t.get("attributes", 0)})
    return entries


def link_policies(entries, links):
    for e in entries:
        if e["dn"] in links:
            e["gPLink"] = links[e["dn"]]


class World:
    def __init__(self, users, computers):
        self.rnd = random.Random(SEED)
        self.bench = users > 1000
        self.user_count = users
        self.computer_count = computers
        self.used_logons = set()
        self.used_names = set()
        self.people = {}  # domain -> list of sAMAccountName

    # ---- people ----

    def person(self):
        while True:
            first, last = self.rnd.choice(FIRST), self.rnd.choice(LAST)
            if not self.bench:
                # Display names double as directory names: keep them unique.
                if (first, last) in self.used_names:
                    continue
                self.used_names.add((first, last))
            base = (first[0] + last).lower().replace("'", "")
            logon = base
            n = 1
            while logon in self.used_logons:
                n += 1
                logon = f"{base}{n}"
            self.used_logons.add(logon)
            return first, last, logon

    def phone(self, prefix):
        return prefix + f"{self.rnd.randint(100, 9999):04d}"

    # ---- directory ----

    def ad_user(self, domain, ou_dn, dept, site, rid, manager=None):
        first, last, logon = self.person()
        title = self.rnd.choice(DEPARTMENTS[dept][0])
        _, city, state, postal, street, prefix, _ = site
        flags = 512
        roll = self.rnd.random()
        if roll < 0.04:
            flags = 514          # disabled
        elif roll < 0.12:
            flags = 66048        # password never expires
        entry = {
            "dn": f"CN={first} {last},{ou_dn}" if not self.bench else f"CN={logon},{ou_dn}",
            "objectClass": ["top", "person", "organizationalPerson", "user"],
            "sAMAccountName": logon, "displayName": f"{first} {last}", "givenName": first, "sn": last,
            "title": title, "department": dept, "company": "Harrowgate Instruments",
            "description": title, "userPrincipalName": f"{logon}@{domain['dns']}",
            "mail": f"{first.lower()}.{last.lower().replace(chr(39), '')}@harrowgate.test",
            "telephoneNumber": self.phone(prefix), "physicalDeliveryOfficeName": f"{city} {self.rnd.randint(1, 4)}{self.rnd.randint(10, 60)}",
            "streetAddress": street, "l": city, "st": state, "postalCode": postal,
            "homeDirectory": f"\\\\FS01\\Home$\\{logon}", "homeDrive": "H:", "scriptPath": "logon.cmd",
            "userAccountControl": flags, "account": {"rid": rid, "passwordSet": BASE_TIME - self.rnd.randint(0, 90) * 86400,
                                                    "lastLogon": BASE_TIME - self.rnd.randint(0, 30) * 86400 - self.rnd.randint(0, 86399),
                                                    "logonCount": self.rnd.randint(3, 900)},
        }
        if self.rnd.random() < 0.3:
            entry["mobile"] = self.phone(prefix)
        if self.rnd.random() < 0.15:
            entry["otherTelephone"] = [self.phone(prefix), self.phone(prefix)]
        if manager:
            entry["manager"] = manager
        if self.bench:
            del entry["account"]["lastLogon"]
        return entry, logon

    def ou(self, dn, description=None):
        e = {"dn": dn, "objectClass": ["top", "organizationalUnit"]}
        if description:
            e["description"] = description
        return e

    def corp_directory(self, domain, computers):
        base = domain["dn"]
        top = f"OU=Harrowgate,{base}"
        entries = [self.ou(top, "Harrowgate Instruments"),
                   self.ou(f"OU=Groups,{top}", "Security and distribution groups"),
                   self.ou(f"OU=Contacts,{top}", "Outside contacts"),
                   self.ou(f"OU=Workstations,{top}", "Staff workstations"),
                   self.ou(f"OU=Servers,{top}", "Member servers"),
                   self.ou(f"OU=Shared Resources,{top}", "Published shares and printers")]
        rid = 1105
        by_dept = {}
        weights = []
        for site in SITES:
            site_dn = f"OU={site[0]},{top}"
            entries.append(self.ou(site_dn, f"{site[1]} office"))
            for dept in site[6]:
                dept_dn = f"OU={dept},{site_dn}"
                entries.append(self.ou(dept_dn))
                weights.append((site, dept, dept_dn, DEPARTMENTS[dept][1]))
                if dept == "Engineering":
                    for team in ("Instruments", "Tools"):
                        entries.append(self.ou(f"OU={team},{dept_dn}"))
                        weights.append((site, dept, f"OU={team},{dept_dn}", 2))
        total_weight = sum(w[3] for w in weights)
        users = []
        for site, dept, ou_dn, weight in weights:
            count = max(2, round(self.user_count * weight / total_weight))
            manager = None
            for i in range(count):
                entry, logon = self.ad_user(domain, ou_dn, dept, site, rid, manager)
                rid += 1
                if i == 0:
                    entry["title"] = entry["description"] = f"{dept} Manager"
                    manager = entry["dn"]
                entries.append(entry)
                users.append(logon)
                by_dept.setdefault(dept, []).append(logon)
        self.people["CORP"] = users
        self.corp_users = users

        groups = f"OU=Groups,{top}"
        group_specs = [
            # name, groupType, description, members
            ("All Staff", 8, "Everyone at Harrowgate (mail)", users[: min(len(users), 400)]),
            ("IT Admins", -2147483646, "Administrators of servers and workstations", by_dept.get("IT", [])),
            ("Help Desk", -2147483646, "First-line support", by_dept.get("IT", [])[1:4]),
            ("Engineering", -2147483646, "Engineering staff", by_dept.get("Engineering", [])[:300]),
            ("Sales Team", -2147483646, "Sales staff", by_dept.get("Sales", [])[:300]),
            ("Finance Readers", -2147483644, "Read access to the finance share", by_dept.get("Finance", [])),
            ("Printer Managers", -2147483644, "Manage the office printers", by_dept.get("IT", [])[:2]),
            ("Project Leads", -2147483640, "Project leads across the forest", [u for u in users[::17]][:60]),
            ("Engineering News", 2, "Engineering announcements", by_dept.get("Engineering", [])[:200]),
            ("Dublin Office", 4, "Dublin office mail list", by_dept.get("Support", [])[:200]),
            ("Partners Mail", 8, "Mail to partner contacts", []),
        ]
        for name, gtype, desc, members in group_specs:
            rid += 1
            g = {"dn": f"CN={name},{groups}", "objectClass": ["top", "group"], "sAMAccountName": name,
                 "groupType": gtype, "description": desc, "account": {"rid": rid}}
            if members:
                g["member"] = list(members)
            if gtype in (2, 4, 8):
                g["mail"] = name.lower().replace(" ", ".") + "@harrowgate.test"
            entries.append(g)

        for i in range(12 if not self.bench else 200):
            first, last, _ = self.person()
            company = self.rnd.choice(["Oakridge Supply", "Northgate Logistics", "Pelham & Sons", "Brightwater Labs"])
            entries.append({"dn": f"CN={first} {last}{'' if not self.bench else f' ({i})'},OU=Contacts,{top}",
                            "objectClass": ["top", "person", "organizationalPerson", "contact"],
                            "displayName": f"{first} {last}", "givenName": first, "sn": last, "company": company,
                            "mail": f"{first.lower()}.{last.lower().replace(chr(39), '')}@{company.split()[0].lower()}.test",
                            "telephoneNumber": self.phone("+1 (312) 555-")})

        res = f"OU=Shared Resources,{top}"
        for share, desc in [("Projects", "Engineering projects"), ("Finance", "Finance department files"),
                            ("Public", "Company-wide public files"), ("Software", "Install points")]:
            entries.append({"dn": f"CN=FS01-{share},{res}", "objectClass": ["top", "leaf", "connectionPoint", "volume"],
                            "uNCName": f"\\\\FS01\\{share}", "description": desc, "keywords": [share, "FS01"]})
        for printer in self.printers_of("FS01"):
            entries.append({"dn": f"CN=FS01-{printer['name']},{res}",
                            "objectClass": ["top", "leaf", "connectionPoint", "printQueue"],
                            "printerName": printer["name"], "serverName": "FS01.corp.harrowgate.test", "shortServerName": "FS01",
                            "uNCName": f"\\\\FS01\\{printer['shareName']}", "driverName": printer["driver"],
                            "location": printer["location"], "portName": printer["port"], "versionNumber": 4,
                            "printColor": "Color" in printer["driver"], "printDuplexSupported": True,
                            "printMaxResolutionSupported": 600, "description": printer["comment"]})

        for c in computers:
            if c.get("domain") != "CORP" or c["name"] in domain["controllers"]:
                continue
            server = c.get("productType") == 3 or "server" in c.get("roles", [])
            ou = f"OU=Servers,{top}" if server else f"OU=Workstations,{top}"
            product = c["_product"]
            rid += 1
            entries.append({"dn": f"CN={c['name']},{ou}", "objectClass": ["top", "person", "organizationalPerson", "user", "computer"],
                            "sAMAccountName": c["name"] + "$", "userAccountControl": 4096, "dNSHostName": c["dns"],
                            "operatingSystem": product[0], "operatingSystemVersion": f"{c['os']} ({product[1]})",
                            "operatingSystemServicePack": product[2], "account": {"rid": rid}})
        return entries

    # ---- computers ----

    def printers_of(self, name):
        if name != "FS01" and not name.startswith("PRN"):
            return []
        models = [("HP LaserJet 4250 PCL 6", "Floor 1, copy room"), ("HP Color LaserJet 4700 PCL 6", "Floor 2, marketing"),
                  ("Lexmark T640", "Floor 3, engineering"), ("Xerox WorkCentre Pro 245 PCL", "Floor 1, reception")]
        out = []
        for i, (driver, location) in enumerate(models):
            pname = ["Copyroom-Laser", "Marketing-Color", "Eng-Laser", "Reception-MFP"][i]
            out.append({"name": pname, "shareName": pname.replace("-", ""), "driver": driver, "port": f"IP_10.1.{i + 1}.20",
                        "location": location, "comment": f"{driver} on {location}", "published": 1})
        return out

    def computer_list(self):
        c = []

        def add(name, domain, os, roles, **kw):
            entry = {"name": name, "domain": domain, "os": os, "roles": roles}
            entry.update(kw)
            entry["_product"] = self.os_info(entry)
            entry["dns"] = (f"{name.lower()}.{domain.lower()}.harrowgate.test" if domain in ("CORP", "RESEARCH") else "")
            c.append(entry)

        add("ADMIN01", "CORP", "6.0", ["server"], comment="Administration workstation")
        add("CORPDC1", "CORP", "5.2", ["server", "time"], comment="Domain controller (Columbus)")
        add("CORPDC2", "CORP", "5.2", ["server"], comment="Domain controller (Dublin)")
        add("FS01", "CORP", "5.2", ["server", "print"], comment="File and print server")
        add("EXCH55", "CORP", "5.0", ["server"], comment="Exchange Server 5.5", _extra="exchange",
            exchangeOrganization="Harrowgate", exchangeSite="Columbus")
        add("SQL01", "CORP", "5.0", ["server", "sql"], comment="SQL Server 2000", _extra="sql")
        add("TS01", "CORP", "5.2", ["server", "terminal"], comment="Terminal server", _extra="terminal")
        add("WEB01", "CORP", "5.2", ["server"], comment="Intranet web server", _extra="web", accessDenied=True)
        workstations = 20 if not self.bench else self.computer_count - 15
        for i in range(1, workstations + 1):
            os = "5.1" if i % 7 else ("5.0" if i % 2 else "6.0")
            extra = {}
            if i in (6, 13):
                extra["reachable"] = False
            add(f"WS{i:03d}" if workstations < 1000 else f"WS{i:05d}", "CORP", os, ["workstation"], **extra)
        add("NTPDC01", "LEGACY", "4.0", ["server"], comment="Legacy NT 4 primary domain controller")
        add("NTBDC01", "LEGACY", "4.0", ["server"], comment="Legacy NT 4 backup domain controller")
        for i in range(1, 4):
            add(f"NTWS{i:02d}", "LEGACY", "4.0", ["workstation"])
        add("RDC01", "RESEARCH", "5.2", ["server"], comment="Research domain controller")
        for i in range(1, 4):
            add(f"RLAB{i:02d}", "RESEARCH", "5.1", ["workstation"])
        for name, os in (("FRONTDESK", "4.10"), ("LAB-PC", "4.10"), ("KIOSK", "4.90")):
            add(name, "HOME", os, ["win9x"], comment="Windows 9x machine")
        return c

    def services(self, c, dc):
        os = c["os"]
        out = []
        for name, display, stype, start, state in SERVICES:
            if os == "4.0" and name not in NT4_SERVICES:
                continue
            if name == "Netlogon" and not dc and c["domain"] == "HOME":
                continue
            if name == "Messenger" and os == "4.0":
                start, state = 2, 4
            if name == "RemoteRegistry" and os == "6.0" and c["name"] != "ADMIN01":
                start, state = 3, 1          # Vista and 2008 start it on demand
            if self.bench and name not in BENCH_SERVICES:
                continue
            s = {"name": name, "display": display, "type": stype, "start": start, "state": state,
                 "binaryPath": f"{self.os_info(c)[3]}\\System32\\svchost.exe -k netsvcs" if stype == 32
                 else f"{self.os_info(c)[3]}\\System32\\{name.lower()}.exe"}
            if state == 4:
                s["controls"] = 5
                s["pid"] = self.rnd.randint(300, 4000)
            if name in ("Netlogon", "Browser", "LanmanServer"):
                s["dependencies"] = ["LanmanWorkstation"] if name != "LanmanServer" else ["SamSs"]
            out.append(s)
        extra = list(DC_SERVICES) if dc and os != "4.0" else []
        extra += ROLE_SERVICES.get(c.get("_extra"), [])
        for name, display, stype, start, state in extra:
            out.append({"name": name, "display": display, "type": stype, "start": start, "state": state, "controls": 5,
                        "binaryPath": f"{self.os_info(c)[3]}\\System32\\{name.lower()}.exe", "pid": self.rnd.randint(300, 4000)})
        for name, display, dtype, start in DRIVERS if not self.bench else DRIVERS[:4]:
            if os == "4.0" and name in ("Rdbss", "Mup"):
                continue
            out.append({"name": name, "display": display, "type": dtype, "start": start, "state": 4 if start < 3 else 1,
                        "errorControl": 1, "binaryPath": f"System32\\DRIVERS\\{name.lower()}.sys",
                        "loadOrderGroup": "File system" if dtype == 2 else "PNP_TDI" if name in ("Tcpip", "NetBT", "Afd") else "SCSI miniport"})
        return out

    def shares(self, c, server):
        root = self.os_info(c)[3]
        out = [{"name": "IPC$", "type": 2147483651, "comment": "Remote IPC", "hasDacl": 0},
               {"name": "ADMIN$", "type": 2147483648, "path": root, "comment": "Remote Admin", "hasDacl": 0},
               {"name": "C$", "type": 2147483648, "path": "C:\\", "comment": "Default share", "hasDacl": 0}]
        if server:
            out.append({"name": "D$", "type": 2147483648, "path": "D:\\", "comment": "Default share", "hasDacl": 0})
        domain = c["domain"]
        admins = f"{domain}\\Domain Admins" if domain in ("CORP", "LEGACY", "RESEARCH") else "Administrators"
        if self.bench:
            return out
        if c["name"] == "FS01":
            for share, path, acl in [
                ("Projects", "D:\\Projects", [("CORP\\Engineering", CHANGE), (admins, FULL)]),
                ("Finance", "D:\\Finance", [("CORP\\Finance Readers", READ), (admins, FULL)]),
                ("Public", "D:\\Public", [("Everyone", CHANGE)]),
                ("Software", "D:\\Software", [("Authenticated Users", READ), ("CORP\\IT Admins", FULL)]),
                ("Home$", "D:\\Home", [("Authenticated Users", CHANGE), (admins, FULL)]),
                ("NETLOGON", "D:\\Scripts", [("Everyone", READ)]),
            ]:
                out.append({"name": share, "path": path, "comment": f"{share} files", "maxUses": 4294967295,
                            "currentUses": self.rnd.randint(0, 25),
                            "acl": [{"account": a, "mask": m} for a, m in acl]})
            out.append({"name": "print$", "type": 0, "path": f"{root}\\system32\\spool\\drivers", "comment": "Printer Drivers",
                        "acl": [{"account": "Everyone", "mask": READ}, {"account": admins, "mask": FULL}]})
            for p in self.printers_of("FS01"):
                out.append({"name": p["shareName"], "type": 1, "path": f"{p['shareName']},LocalsplOnly", "comment": p["comment"]})
        elif c.get("platformId") == 400 or "win9x" in c["roles"]:
            out = [{"name": "SHARED", "path": "C:\\SHARED", "comment": "Shared documents", "hasDacl": 0},
                   {"name": "PRINTER", "type": 1, "path": "LPT1:", "hasDacl": 0}]
        else:
            out.append({"name": "Scans", "path": "C:\\Scans", "comment": "Scanned documents",
                        "acl": [{"account": "Everyone", "mask": READ}, {"account": "Administrators", "mask": FULL}]})
        if c["name"] == "NTPDC01":
            # The home directories of LEGACY's users; their folders come with the users.
            out.append({"name": "Users", "path": "D:\\Users", "comment": "User home directories",
                        "acl": [{"account": "Everyone", "mask": CHANGE}, {"account": admins, "mask": FULL}]})
        return out

    def os_info(self, c):
        if c["os"] in WIN9X:
            name, version, _ = WIN9X[c["os"]]
            return (name, version, "", "C:\\WINDOWS")
        if c["os"] == "6.0" and "workstation" in c["roles"]:
            return VISTA
        return OS[c["os"]]

    def registry(self, c):
        product, build, sp, root = self.os_info(c)
        if c["os"] in WIN9X:
            name, version, sub = WIN9X[c["os"]]
            return {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion": {
                        "ProductName": name, "VersionNumber": version, "SubVersionNumber": sub, "SystemRoot": root,
                        "RegisteredOwner": "Front Desk", "RegisteredOrganization": "Harrowgate Instruments"},
                    "HKLM\\System\\CurrentControlSet\\Control\\ComputerName\\ComputerName": {"ComputerName": c["name"]}}
        reg = {
            "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion": {
                "ProductName": product, "CurrentVersion": c["os"], "CurrentBuildNumber": str(build),
                "CurrentBuild": f"{build}.xpsp.080413-2111" if c["os"] == "5.1" else str(build), "CSDVersion": sp,
                "SystemRoot": root, "PathName": root, "RegisteredOwner": "IT Department", "RegisteredOrganization": "Harrowgate Instruments",
                "InstallDate": BASE_TIME - self.rnd.randint(100, 900) * 86400,
                "CurrentType": "Uniprocessor Free" if self.rnd.random() < 0.5 else "Multiprocessor Free"},
            "HKLM\\SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName": {"ComputerName": c["name"]},
        }
        if self.bench:
            return reg
        apps = self.rnd.sample(SOFTWARE, self.rnd.randint(3, 7))
        for i, (name, version, publisher) in enumerate(apps):
            key = "{" + f"{self.rnd.getrandbits(32):08X}-{self.rnd.getrandbits(16):04X}-{self.rnd.getrandbits(16):04X}-" \
                        f"{self.rnd.getrandbits(16):04X}-{self.rnd.getrandbits(48):012X}" + "}"
            reg[f"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{key}"] = {
                "DisplayName": name, "DisplayVersion": version, "Publisher": publisher,
                "InstallDate": f"2007{self.rnd.randint(1, 12):02d}{self.rnd.randint(1, 28):02d}",
                "UninstallString": {"type": "REG_EXPAND_SZ", "value": f"MsiExec.exe /X{key}"}}
        reg["HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"] = {
            n: v for n, v in self.rnd.sample(RUN_ENTRIES, self.rnd.randint(1, 4))}
        nic, service = self.rnd.choice(NICS)
        guid = "{" + f"{self.rnd.getrandbits(32):08X}-{self.rnd.getrandbits(16):04X}-{self.rnd.getrandbits(16):04X}-" \
                     f"{self.rnd.getrandbits(16):04X}-{self.rnd.getrandbits(48):012X}" + "}"
        reg["HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\2"] = {"Description": nic, "ServiceName": guid}
        ip = f"10.1.{self.rnd.randint(1, 9)}.{self.rnd.randint(10, 250)}"
        reg[f"HKLM\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\{guid}"] = {
            "EnableDHCP": 0 if "server" in c["roles"] else 1,
            "IPAddress": {"type": "REG_MULTI_SZ", "value": [ip]},
            "SubnetMask": {"type": "REG_MULTI_SZ", "value": ["255.255.0.0"]},
            "DefaultGateway": {"type": "REG_MULTI_SZ", "value": ["10.1.0.1"]},
            "NameServer": "10.1.0.10,10.1.0.11"}
        reg[f"HKLM\\SYSTEM\\CurrentControlSet\\Services\\{service}"] = {"DisplayName": nic, "Type": 1, "Start": 3}
        return reg

    def logs(self, c, dc):
        if c["os"] in WIN9X:
            return []
        t = BASE_TIME - 86400 * 14
        rnd = self.rnd
        n = 1 if self.bench else 3

        def rec(source, event_id, etype, strings, user="", category=0):
            nonlocal t
            t += rnd.randint(600, 20000)
            r = {"timeGenerated": t, "timeWritten": t, "eventId": event_id, "type": etype, "source": source,
                 "computer": c["name"], "strings": strings}
            if category:
                r["category"] = category
            if user:
                r["userSid"] = user
            return r

        system, app, security = [], [], []
        for _ in range(n):
            system += [rec("EventLog", 2147489653, 4, []), rec("Service Control Manager", 1073748860, 4, ["Remote Registry", "running"]),
                       rec("Tcpip", 3221229793, 1, [f"10.1.3.{rnd.randint(10, 250)}", "00:0C:29:4F:8E:35"]),
                       rec("W32Time", 2147745827, 2, ["time.windows.com,0x1"]),
                       rec("Service Control Manager", 3221232472, 1, ["Symantec AntiVirus", "%%1053"]),
                       rec("USER32", 1074, 4, ["C:\\WINDOWS\\system32\\winlogon.exe (" + c["name"] + ")", c["name"],
                                               "No title for this reason could be found", "0x80020002", "restart", ""],
                           user="S-1-5-18"),
                       rec("EventLog", 2147489654, 4, [])]
            app += [rec("MsiInstaller", 11707, 4, ["Product: Adobe Reader 8.1.2 -- Installation completed successfully."]),
                    rec("Userenv", 1030, 1, [], user="S-1-5-18"), rec("SceCli", 1704, 4, []),
                    rec("Application Error", 1000, 1, ["iexplore.exe", "7.0.6000.16608", "mshtml.dll", "7.0.6000.16608", "0003b6ef"]),
                    rec("LoadPerf", 1073742824, 4, ["RSVP", "QoS RSVP"])]
            security += [rec("Security", 528, 8, ["alice", "CORP", "(0x0,0x3E7A1)", "2", "User32", "Negotiate", c["name"]],
                             user="S-1-5-18", category=2),
                         rec("Security", 529, 16, ["bsmith", "CORP", "2", "User32", "Negotiate", c["name"]],
                             user="S-1-5-18", category=2),
                         rec("Security", 538, 8, ["alice", "CORP", "(0x0,0x3E7A1)", "2"], user="S-1-5-18", category=2),
                         rec("Security", 576, 8, ["Administrator", "CORP", "(0x0,0x3E7A1)", "SeBackupPrivilege"],
                             user="S-1-5-18", category=2)]
        logs = [{"name": "Application", "maxSize": 16777216, "retention": 0, "records": app},
                {"name": "System", "maxSize": 16777216, "retention": 0, "records": system},
                {"name": "Security", "maxSize": 134217728, "retention": 0, "records": security}]
        if dc and c["os"] != "4.0":
            dns = [rec("DNS", 2, 4, []), rec("DNS", 4013, 2, []), rec("DNS", 3, 4, [])]
            ds = [rec("NTDS General", 1073742828, 4, [], category=1),
                  rec("NTDS KCC", 1073743260, 4, ["CN=NTDS Settings,CN=CORPDC2,CN=Servers,CN=Dublin,CN=Sites"], category=1),
                  rec("NTDS Replication", 2147485177, 2, ["CORPDC2.corp.harrowgate.test"], category=5)]
            frs = [rec("NtFrs", 13501, 4, []), rec("NtFrs", 13516, 4, [c["name"], "DC=corp"]),
                   rec("NtFrs", 13508, 2, ["\\\\CORPDC2.corp.harrowgate.test", c["name"], "c:\\windows\\sysvol\\domain"])]
            logs += [{"name": "DNS Server", "maxSize": 16777216, "records": dns},
                     {"name": "Directory Service", "maxSize": 16777216, "records": ds},
                     {"name": "File Replication Service", "maxSize": 16777216, "records": frs}]
        if c["os"] == "6.0":
            logs = self.channels(c, logs, rec)
        return logs

    # Vista and later keep their logs as channels: levels and keywords instead
    # of event types, named event data, and a long Security channel to page through.
    def channels(self, c, logs, rec):
        level = {1: 2, 2: 3, 4: 4, 8: 0, 16: 0}
        audit = {8: 0x8020000000000000 - (1 << 64), 16: 0x8010000000000000 - (1 << 64)}   # stored as signed 64-bit
        if not self.bench:
            users = ["alice", "bsmith", "Administrator", "svc_backup", "jdoe"]
            for i in range(2500 if c["name"] == "ADMIN01" else 400):
                user = users[i % len(users)]
                logs[2]["records"].append(
                    rec("Microsoft-Windows-Security-Auditing", 4624 if i % 9 else 4625, 8 if i % 9 else 16,
                        [{"name": "SubjectUserName", "value": c["name"] + "$"}, {"name": "SubjectDomainName", "value": "CORP"},
                         {"name": "TargetUserName", "value": user}, {"name": "TargetDomainName", "value": "CORP"},
                         {"name": "LogonType", "value": str(2 + i % 9)}, {"name": "WorkstationName", "value": c["name"]}],
                        user="S-1-5-18", category=12544))
        for log in logs:
            log["kind"] = "channel"
            for r in log["records"]:
                r["level"] = level.get(r["type"], 4)
                r["keywords"] = audit.get(r["type"], 0x0080000000000000)
                r["task"] = r.pop("category", 0)
        return logs

    # The publisher metadata a Vista or later computer keeps for the providers
    # of its channel events: level, task, opcode and keyword names, event
    # messages, whose insertions are the events' data in order, and the
    # parameter strings their "%%n" references stand for (the same texts as the
    # classic logs' parameter message file).
    @staticmethod
    def publishers():
        def texts(kind, named):
            return [{"kind": kind, "value": value, "text": text} for value, text in named]

        levels = texts("level", [(1, "Critical"), (2, "Error"), (3, "Warning"), (4, "Information")])
        security = texts("level", [(0, "Information")]) + texts("task", [(12544, "Logon")]) + texts("opcode", [(0, "Info")]) + texts(
            "keyword", [(0x0010000000000000, "Audit Failure"), (0x0020000000000000, "Audit Success")]) + texts("event", [
                (4624, "An account was successfully logged on.%n%nSubject:%n%tAccount Name:%t%t%1%n%tAccount Domain:%t%t%2%n%n"
                       "Logon Type:%t%t%t%5%n%nNew Logon:%n%tAccount Name:%t%t%3%n%tAccount Domain:%t%t%4%n%n"
                       "Network Information:%n%tWorkstation Name:%t%6"),
                (4625, "An account failed to log on.%n%nSubject:%n%tAccount Name:%t%t%1%n%tAccount Domain:%t%t%2%n%n"
                       "Logon Type:%t%t%t%5%n%nAccount For Which Logon Failed:%n%tAccount Name:%t%t%3%n%tAccount Domain:%t%t%4%n%n"
                       "Network Information:%n%tWorkstation Name:%t%6")])
        scm = levels + texts("opcode", [(0, "Info")]) + texts("keyword", [(0x0080000000000000, "Classic")]) + texts("event", [
            (7000, "The %1 service failed to start due to the following error: %n%2"),
            (7036, "The %1 service entered the %2 state.")]) + texts(
            "parameter", sorted(messagefiles.MESSAGES["kernel32.dll"].items()))
        return [{"name": "Microsoft-Windows-Security-Auditing", "guid": "{54849625-5478-4994-A5BA-3E3B0328C30D}", "texts": security},
                {"name": "Service Control Manager", "guid": "{555908D1-A6D7-4695-8E1E-26931D2012F4}", "texts": scm}]

    def computer(self, c, controllers):
        dc = c["name"] in controllers
        server = dc or "server" in c["roles"]
        product = c["_product"]
        out = {k: v for k, v in c.items() if not k.startswith("_") and v != ""}
        if c["os"] not in WIN9X:
            out["build"] = product[1]
            out["servicePack"] = product[2]
            out["systemRoot"] = product[3]
            eastern = c["name"] != "CORPDC2"
            out["tzBias"] = 300 if eastern else 0
            out["tzName"] = "Eastern Standard Time" if eastern else "GMT Standard Time"
            if eastern:
                out.update(US_DAYLIGHT)
            out["services"] = self.services(c, dc)
            out["auditingEnabled"] = 1 if server else 0
            if server:
                out["auditPolicy"] = [3, 3, 2, 2, 3, 0, 3, 0, 0]
        else:
            out["hasMessenger"] = 0
        out["shares"] = self.shares(c, server)
        out["volumes"] = [{"root": "C:\\", "label": "SYSTEM", "fileSystem": "NTFS" if c["os"] not in WIN9X else "FAT32",
                           "serial": self.rnd.getrandbits(32), "totalBytes": 40 * 2 ** 30, "freeBytes": self.rnd.randint(2, 30) * 2 ** 30}]
        if server:
            out["volumes"].append({"root": "D:\\", "label": "DATA", "serial": self.rnd.getrandbits(32),
                                   "totalBytes": 250 * 2 ** 30, "freeBytes": self.rnd.randint(20, 200) * 2 ** 30})
        out["netSpeed"] = 1000000 if server else 100000
        if self.computer_count < 1000 or self.rnd.random() < 0.05:
            out["logs"] = self.logs(c, dc)
            if c["os"] == "6.0":
                out["publishers"] = self.publishers()
        out["registry"] = self.registry(c)
        if out.get("logs"):
            log_names = [log["name"] for log in out["logs"]]
            out["registry"].update(messagefiles.registry(log_names))
            out["files"] = messagefiles.files(out["systemRoot"], log_names)
        if not self.bench and server and c["os"] not in WIN9X:
            people = self.corp_users
            out["sessions"] = [{"client": f"WS{self.rnd.randint(1, 20):03d}", "user": self.rnd.choice(people),
                                "opens": self.rnd.randint(0, 4), "seconds": self.rnd.randint(60, 30000),
                                "idleSeconds": self.rnd.randint(0, 3000), "clientType": "Windows 2002 Service Pack 2 2600"}
                               for _ in range(self.rnd.randint(2, 6))]
            out["openFiles"] = [{"fileId": 100 + i, "path": f"D:\\Projects\\{self.rnd.choice(['Atlas', 'Beacon', 'Cobalt'])}\\"
                                                              f"{self.rnd.choice(['plan', 'budget', 'spec', 'notes'])}{i}.doc",
                                 "user": s["user"], "locks": 0, "permissions": self.rnd.choice([1, 3])}
                                for i, s in enumerate(out["sessions"]) if s["opens"]]
            out["atJobs"] = [{"jobId": 1, "jobTime": 2 * 3600000, "daysOfWeek": 31, "flags": 1,
                              "command": "C:\\Scripts\\nightly-backup.cmd"},
                             {"jobId": 2, "jobTime": 23 * 3600000 + 30 * 60000, "daysOfMonth": 1, "flags": 1,
                              "command": "defrag.exe D: -f"}]
        if c["name"] == "FS01":
            out["printers"] = []
            for p in self.printers_of("FS01"):
                jobs = []
                for j in range(self.rnd.randint(0, 4)):
                    user = self.rnd.choice(self.corp_users)
                    jobs.append({"jobId": 10 + j, "document": self.rnd.choice(["Quarterly report.doc", "Invoice 2231.pdf",
                                                                               "Microsoft Word - minutes.doc", "Test Page"]),
                                 "user": user, "machine": f"\\\\WS{self.rnd.randint(1, 20):03d}", "pages": self.rnd.randint(1, 40),
                                 "size": self.rnd.randint(10, 4000) * 1024, "submitted": BASE_TIME - self.rnd.randint(0, 7200),
                                 "status": 16 if j == 0 else 0})
                printer = dict(p)
                printer["jobs"] = jobs
                out["printers"].append(printer)
        if c["name"] == "ADMIN01":
            out["loggedOnUser"] = "CORP\\Administrator"
            out["messages"] = [{"sender": "CORPDC1", "text": "CORPDC1 will restart at 22:00 for updates.", "sent": BASE_TIME - 3600}]
        if not dc and c["os"] not in WIN9X:
            out["accounts"] = [{"name": "Administrator", "comment": "Built-in account for administering the computer/domain"},
                               {"name": "Guest", "flags": 515, "comment": "Built-in account for guest access to the computer/domain"},
                               {"name": "Administrators", "kind": "local",
                                "members": ["Administrator"] + ([f"{c['domain']}\\Domain Admins"] if c["domain"] != "HOME" else [])},
                               {"name": "Users", "kind": "local",
                                "members": [f"{c['domain']}\\Domain Users"] if c["domain"] != "HOME" else []},
                               {"name": "Guests", "kind": "local", "members": ["Guest"]}]
            if c["os"] != "4.0":
                out["accounts"].append({"name": "Power Users", "kind": "local"})
            if self.bench:
                out["accounts"] = out["accounts"][:3]
        return out


def add_trust_accounts(domains):
    """A domain that a partner trusts (an inbound or two-way trust) holds the partner's interdomain trust account."""
    for d in domains:
        if "accounts" not in d:
            continue
        names = {a["name"].upper() for a in d["accounts"]}
        rids = [a["rid"] for a in d["accounts"] if "rid" in a]
        rids += [e["account"]["rid"] for e in d.get("directory", []) if "rid" in e.get("account", {})]
        rid = max(rids, default=1000) + 1
        for t in d.get("trusts", []):
            name = t["partner"] + "$"
            if t["direction"] & 1 and name.upper() not in names:
                d["accounts"].append({"name": name, "flags": 2048, "comment": f"Trust account for {t['partner']}", "rid": rid})
                names.add(name.upper())
                rid += 1


def build(users, computers):
    w = World(users, computers)
    clist = w.computer_list()
    controllers = {"CORP": ["CORPDC1", "CORPDC2"], "LEGACY": ["NTPDC01", "NTBDC01"], "RESEARCH": ["RDC01"]}
    all_controllers = {n for v in controllers.values() for n in v}

    policy = {"minPasswordLength": 7, "passwordHistory": 24, "maxPasswordAge": 3628800, "minPasswordAge": 86400,
              "lockoutThreshold": 5, "lockoutDuration": 1800, "lockoutWindow": 1800}
    builtins = [
        {"name": "Administrator", "comment": "Built-in account for administering the computer/domain", "flags": 66048},
        {"name": "Guest", "comment": "Built-in account for guest access to the computer/domain", "flags": 66082},
        {"name": "Domain Admins", "kind": "global", "comment": "Designated administrators of the domain", "members": ["Administrator"]},
        {"name": "Domain Users", "kind": "global", "comment": "All domain users", "members": ["Administrator"]},
        {"name": "Domain Guests", "kind": "global", "comment": "All domain guests", "members": ["Guest"]},
        {"name": "Administrators", "kind": "local", "comment": "Administrators have complete and unrestricted access to the computer/domain",
         "members": ["Administrator", "Domain Admins"]},
        {"name": "Users", "kind": "local", "members": ["Domain Users"]},
        {"name": "Guests", "kind": "local", "members": ["Guest", "Domain Guests"]},
        {"name": "Account Operators", "kind": "local"}, {"name": "Server Operators", "kind": "local"},
        {"name": "Print Operators", "kind": "local"}, {"name": "Backup Operators", "kind": "local"},
    ]
    ad_builtins = [
        {"name": "krbtgt", "comment": "Key Distribution Center Service Account", "flags": 514},
        {"name": "Domain Computers", "kind": "global", "comment": "All workstations and servers joined to the domain"},
        {"name": "Domain Controllers", "kind": "global", "comment": "All domain controllers in the domain"},
        {"name": "Enterprise Admins", "kind": "global", "comment": "Designated administrators of the enterprise",
         "members": ["Administrator"]},
        {"name": "Schema Admins", "kind": "global", "comment": "Designated administrators of the schema", "members": ["Administrator"]},
        {"name": "Group Policy Creator Owners", "kind": "global", "members": ["Administrator"]},
        {"name": "Remote Desktop Users", "kind": "local"},
        {"name": "Pre-Windows 2000 Compatible Access", "kind": "local", "members": ["S-1-5-11"]},
    ]

    corp = {"netbios": "CORP", "dns": "corp.harrowgate.test", "dn": "DC=corp,DC=harrowgate,DC=test",
            "sid": "S-1-5-21-1844237615-1957994488-725345543", "kind": "ad", "mode": 16, "forest": "corp.harrowgate.test",
            "guid": "5f3b8a5e-2c1d-4f5e-9a61-0d2b8e7f4c10", "controllers": controllers["CORP"], "policy": policy,
            "trusts": [{"partner": "RESEARCH", "partnerDns": "research.harrowgate.test", "partnerDn": "DC=research,DC=harrowgate,DC=test",
                        "partnerSid": "S-1-5-21-3623811015-3361044348-30300820", "direction": 3, "type": 2,
                        "attributes": TRUST_TREE_ROOT | TRUST_WITHIN_FOREST},
                       {"partner": "LEGACY", "partnerSid": "S-1-5-21-2127521184-1604012920-1887927527", "direction": 3, "type": 1}],
            "accounts": builtins + ad_builtins + [{"name": n + "$", "flags": 532480, "rid": 1001 + i}
                                                   for i, n in enumerate(controllers["CORP"])]}
    corp["directory"] = w.corp_directory(corp, clist)
    corp_policies, corp_links = policy_entries(corp["dn"], corp["dns"], CORP_POLICIES)
    link_policies(corp["directory"], corp_links)
    corp["directory"] = corp_policies + trusted_domain_entries(corp) + corp["directory"]
    computers_out = [w.computer(c, all_controllers) for c in clist]

    research_users = []
    research_dir = [w.ou("OU=Labs,DC=research,DC=harrowgate,DC=test", "Research laboratories")]
    for i in range(min(40, max(5, users // 10))):
        entry, logon = w.ad_user({"dns": "research.harrowgate.test"}, "OU=Labs,DC=research,DC=harrowgate,DC=test", "Engineering",
                                 SITES[0], 1200 + i)
        entry["company"] = "Harrowgate Research"
        research_dir.append(entry)
        research_users.append(logon)
    research_dir.append({"dn": "CN=Lab Staff,OU=Labs,DC=research,DC=harrowgate,DC=test", "objectClass": ["top", "group"],
                         "sAMAccountName": "Lab Staff", "groupType": -2147483646, "member": research_users,
                         "account": {"rid": 1300}})
    research = {"netbios": "RESEARCH", "dns": "research.harrowgate.test", "dn": "DC=research,DC=harrowgate,DC=test",
                "sid": "S-1-5-21-3623811015-3361044348-30300820", "kind": "ad", "mode": 16, "forest": "corp.harrowgate.test",
                "controllers": controllers["RESEARCH"], "policy": policy,
                "trusts": [{"partner": "CORP", "partnerDns": "corp.harrowgate.test", "partnerDn": "DC=corp,DC=harrowgate,DC=test",
                            "partnerSid": corp["sid"], "direction": 3, "type": 2, "attributes": TRUST_TREE_ROOT | TRUST_WITHIN_FOREST}],
                "accounts": builtins + ad_builtins + [{"name": "RDC01$", "flags": 532480, "rid": 1001}],
                "directory": research_dir}
    research_policies, research_links = policy_entries(research["dn"], research["dns"], RESEARCH_POLICIES)
    link_policies(research_dir, research_links)
    research["directory"] = research_policies + trusted_domain_entries(research) + research_dir

    legacy_accounts = list(builtins)
    legacy_users = []
    for i in range(min(40, max(5, users // 10))):
        first, last, logon = w.person()
        legacy_accounts.append({"name": logon, "fullName": f"{first} {last}", "comment": "Plant floor",
                                "homeDir": f"\\\\NTPDC01\\Users\\{logon}", "homeDrive": "H:", "scriptPath": "logon.bat", "rid": 1100 + i,
                                "passwordSet": BASE_TIME - w.rnd.randint(0, 400) * 86400})
        legacy_users.append(logon)
    legacy_accounts.append({"name": "Plant Floor", "kind": "global", "comment": "Plant floor staff", "members": legacy_users, "rid": 1200})
    legacy_accounts += [{"name": n + "$", "flags": 4096, "rid": 1300 + i} for i, n in enumerate(["NTBDC01", "NTWS01", "NTWS02", "NTWS03"])]
    legacy_accounts.append({"name": "CORP$", "flags": 2048, "comment": "Trust account for CORP", "rid": 1310})
    legacy = {"netbios": "LEGACY", "sid": "S-1-5-21-2127521184-1604012920-1887927527", "kind": "nt4", "mode": 1,
              "controllers": controllers["LEGACY"], "policy": dict(policy, minPasswordLength=6, passwordHistory=5),
              "trusts": [{"partner": "CORP", "partnerDns": "corp.harrowgate.test", "partnerSid": corp["sid"], "direction": 3, "type": 1}],
              "accounts": legacy_accounts}
    add_home_folders(computers_out, "NTPDC01", "Users", [f"LEGACY\\{logon}" for logon in legacy_users])
    home = {"netbios": "HOME", "kind": "workgroup"}
    add_trust_accounts([corp, research, legacy])

    # Rights of the domain's policy, held by the controllers' shared account database.
    for c in computers_out:
        if c["name"] in ("CORPDC1", "NTPDC01", "RDC01"):
            c["rights"] = [{"account": "S-1-5-32-544", "rights": ["SeBackupPrivilege", "SeRestorePrivilege", "SeShutdownPrivilege",
                                                                 "SeRemoteShutdownPrivilege", "SeSecurityPrivilege"]},
                           {"account": "S-1-5-32-551", "rights": ["SeBackupPrivilege", "SeRestorePrivilege"]},
                           {"account": "S-1-1-0", "rights": ["SeNetworkLogonRight", "SeChangeNotifyPrivilege"]}]
        elif "accounts" in c:
            c["rights"] = [{"account": "S-1-5-32-544", "rights": ["SeInteractiveLogonRight", "SeBackupPrivilege", "SeShutdownPrivilege"]},
                           {"account": "S-1-5-32-545", "rights": ["SeInteractiveLogonRight", "SeShutdownPrivilege"]}]

    if not w.bench:
        inventory.add(computers_out, lambda domain: people_of({"CORP": corp, "RESEARCH": research, "LEGACY": legacy}.get(domain)))
        computeradmin.add(computers_out)

    recipients = []
    corp_sid = corp["sid"]
    for entry in corp["directory"][: 4000 if not w.bench else 0]:
        if "user" in entry["objectClass"] and "computer" not in entry["objectClass"] and w.rnd.random() < 0.5:
            recipients.append({"server": "EXCH55", "organization": "Harrowgate", "site": "Columbus",
                               "alias": entry["sAMAccountName"], "displayName": entry["displayName"], "mail": entry["mail"],
                               "ownerSid": f"{corp_sid}-{entry['account']['rid']}"})

    return {
        "local": {"computer": "ADMIN01", "user": "Administrator", "domain": "CORP",
                  "programFolder": "C:\\Program Files\\BrightmoorSoft\\Corvana"},
        "domains": [corp, research, legacy, home],
        "computers": computers_out,
        "recipients": recipients,
    }


def people_of(domain):
    """The first users of a domain as (logon, SID): they have profiles on its computers."""
    if domain is None:
        return []
    if "directory" in domain:
        users = [(e["sAMAccountName"], e["account"]["rid"]) for e in domain["directory"]
                 if "user" in e["objectClass"] and "computer" not in e["objectClass"] and "rid" in e.get("account", {})]
    else:
        users = [(a["name"], a["rid"]) for a in domain["accounts"] if "kind" not in a and "rid" in a and not a["name"].endswith("$")]
    return [(logon, f"{domain['sid']}-{rid}") for logon, rid in users[:30]]


def add_home_folders(computers, server, share, accounts):
    """Gives each account its own folder below the server's share, as creating
    its home directory would: full control for the account and the administrators."""
    for c in computers:
        for s in c.get("shares", []) if c["name"] == server else []:
            if s["name"] == share:
                s["folders"] = [{"path": account.split("\\")[-1],
                                 "acl": [{"account": account, "flags": INHERITED, "mask": FULL},
                                         {"sid": "S-1-5-32-544", "flags": INHERITED, "mask": FULL}]}
                                for account in accounts]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", default="-", help="file to write (default: standard output)")
    parser.add_argument("--users", type=int, default=320, help="users of the Active Directory domain")
    parser.add_argument("--computers", type=int, default=40, help="computers of the network (at least 40)")
    args = parser.parse_args()
    doc = build(args.users, max(args.computers, 40))
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    if args.output == "-":
        sys.stdout.write(text)
    else:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
