"""The inventory of the demo computers beyond what gen_demo.py gives every one:
processors, profiles and their Startup folders, what starts with Windows (Run
keys of the machine and of the loaded user hives, Browser Helper Objects,
Winlogon notification packages) and the files all of these name, more
installed software and network cards, and the printers, scheduled jobs and
services states that give the computer windows something to show.

Each computer draws from a random generator of its own, seeded by its name,
so that this module never shifts what gen_demo.py draws.
"""

import random

WIN9X = ("4.10", "4.90")
NT_CURRENT = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
RUN = "Software\\Microsoft\\Windows\\CurrentVersion\\Run"
BHO_KEY = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\"
NOTIFY_KEY = NT_CURRENT + "\\Winlogon\\Notify\\"
UNINSTALL = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
STARTUP = "\\Start Menu\\Programs\\Startup\\"

# A few bytes standing for a program's file: the start of its header.
EXE = {"base64": "TVqQAAMAAAAEAAAA//8AALgAAAAAAAAAQAAAAAAAAAA="}
LNK = {"base64": "TAAAAAEUAgAAAAAAwAAAAAAAAEY="}
DESKTOP_INI = "[.ShellClassInfo]\r\nLocalizedResourceName=@%SystemRoot%\\system32\\shell32.dll,-21787\r\n"

PROCESSORS = ["x86 Family 6 Model 15 Stepping 6, GenuineIntel", "x86 Family 15 Model 4 Stepping 3, GenuineIntel",
              "x86 Family 15 Model 43 Stepping 1, AuthenticAMD", "x86 Family 6 Model 23 Stepping 10, GenuineIntel"]

# CLSID, class name, in-process server (a bare name is found in the system folders).
BHOS = [
    ("{06849E9F-C8D7-4D59-B87D-784B7D6BE0B3}", "AcroIEHlprObj Class", "C:\\Program Files\\Adobe\\Acrobat 7.0\\ActiveX\\AcroIEHelper.dll"),
    ("{761497BB-D6F0-462C-B6EB-D4DAF1D92D43}", "SSVHelper Class", "C:\\Program Files\\Java\\jre1.6.0_05\\bin\\ssv.dll"),
    ("{53707962-6F74-2D53-2644-206D7942484F}", "Spybot-S&D IE Protection", "C:\\PROGRA~1\\SPYBOT~1\\SDHelper.dll"),
    ("{9030D464-4C02-4ABF-8ECC-5164760863C6}", "Windows Live Sign-in Helper",
     "C:\\Program Files\\Common Files\\Microsoft Shared\\Windows Live\\WindowsLiveLogin.dll"),
]
# What only some workstations picked up: a toolbar of unknown origin, one
# whose file is named bare, and a registration whose class is gone.
ODD_BHOS = [
    ("{5C3B2F8A-7E21-4D9A-B1C4-3F2E1D0C9B8A}", "IEHelper Toolbar", "C:\\WINDOWS\\system32\\ieshlp32.dll"),
    ("{2A0F3D1B-6C4E-4B8D-9E7F-1D2C3B4A5F60}", "Search Assistant BHO", "srchasst.dll"),
    ("{7E3C1A2B-9D8F-4E6A-B5C4-0F1E2D3C4B5A}", None, None),
]

# Winlogon notification packages: name, DllName. The system's own are not listed by the window.
NOTIFY_SYSTEM = [("crypt32chain", "crypt32.dll"), ("cryptnet", "cryptnet.dll"), ("cscdll", "cscdll.dll"),
                 ("ScCertProp", "wlnotify.dll"), ("Schedule", "wlnotify.dll"), ("sclgntfy", "sclgntfy.dll"),
                 ("SensLogn", "WlNotify.dll"), ("termsrv", "wlnotify.dll"), ("wlballoon", "wlnotify.dll")]
NOTIFY_THIRD = [("WgaLogon", "WgaLogon.dll"), ("NavLogon", "C:\\PROGRA~1\\SYMANT~1\\NavLogon.dll")]
NOTIFY_ODD = [("igfxcui", "C:\\WINDOWS\\system32\\IGFXSRVC.DLL"), ("winsvc32", "C:\\WINDOWS\\system32\\wsnpoem.dll"),
              ("WLNotifyOld", "wlnotify.dll.bak")]

USER_RUN = [("ctfmon.exe", "C:\\WINDOWS\\system32\\ctfmon.exe"),
            ("MsnMsgr", "\"C:\\Program Files\\MSN Messenger\\MsnMsgr.Exe\" /background"),
            ("Google Update", "\"C:\\Documents and Settings\\{user}\\Local Settings\\Application Data\\Google\\Update\\GoogleUpdate.exe\" /c")]

ALL_USERS_LINKS = ["Microsoft Office.lnk", "Adobe Reader Speed Launch.lnk", "WinZip Quick Pick.lnk"]
USER_LINKS = ["Microsoft Outlook.lnk", "OneNote Screen Clipper.lnk", "Sync Toy.lnk"]

# Uninstall entries: without a display name (parts of Windows), and updates.
HIDDEN_UNINSTALL = ["Connection Manager", "DirectDrawEx", "Fontcore", "IE40", "IE4Data", "IEData", "MobileOptionPack",
                    "SchedulingAgent"]
UPDATES = ["KB893803v2", "KB925902", "KB928843", "KB929123", "KB938127", "KB941202"]

SECOND_NICS = [("Intel(R) PRO/100 VE Network Connection", "E100B"), ("HP NC7782 Gigabit Server Adapter", "b57w2k")]

PRINT_PROCESSORS = ["WinPrint", "HPZPP4", "LMPRPROC"]


def guid(rnd):
    return "{%08X-%04X-%04X-%04X-%012X}" % (rnd.getrandbits(32), rnd.getrandbits(16), rnd.getrandbits(16),
                                           rnd.getrandbits(16), rnd.getrandbits(48))


def local(path):
    """A program path as the window finds it: the part before its arguments, without quotes."""
    slash = path.rfind("\\")
    blank = path.find(" ", slash)
    return (path if blank < 0 else path[:blank]).replace('"', "")


class Inventory:
    def __init__(self, computer, people):
        self.c = computer
        self.rnd = random.Random("inventory-" + computer["name"])
        self.people = people            # (logon, SID) of accounts that log on to this computer
        self.reg = computer.setdefault("registry", {})
        self.files = computer.setdefault("files", [])
        self.root = computer.get("systemRoot", "C:\\WINDOWS")
        self.os = computer["os"]
        self.workstation = "server" not in computer["roles"] and "dc" not in computer["roles"] and "pdc" not in computer["roles"]

    def file(self, path, data=EXE):
        if path and path[1:3] == ":\\" and not any(f["path"].lower() == path.lower() for f in self.files):
            self.files.append({"path": path, "data": data, "modified": 1199145600 + self.rnd.randint(0, 300) * 86400})

    def system_file(self, name):
        self.file(f"{self.root}\\system32\\{name}")

    def general(self):
        self.reg["HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"] = {
            "NUMBER_OF_PROCESSORS": str(self.rnd.choice([1, 2, 2, 4]) if not self.workstation else self.rnd.choice([1, 1, 2])),
            "PROCESSOR_IDENTIFIER": self.rnd.choice(PROCESSORS), "OS": "Windows_NT",
            "ComSpec": {"type": "REG_EXPAND_SZ", "value": "%SystemRoot%\\system32\\cmd.exe"}}

    def software(self):
        for name in self.rnd.sample(HIDDEN_UNINSTALL, 4):
            self.reg[UNINSTALL + name] = {"SystemComponent": 1}
        if self.os in ("5.1", "5.2"):
            product = "Windows XP" if self.os == "5.1" else "Windows Server 2003"
            for kb in self.rnd.sample(UPDATES, self.rnd.randint(2, 5)):
                self.reg[UNINSTALL + kb] = {"DisplayName": f"Security Update for {product} ({kb[:8]})", "Publisher": "Microsoft Corporation",
                                            "ParentDisplayName": product}
            # Installed twice, under two product codes: listed twice.
            for _ in range(2):
                self.reg[UNINSTALL + guid(self.rnd)] = {"DisplayName": "Windows Installer 3.1 (KB893803)",
                                                       "Publisher": "Microsoft Corporation"}

    def network_cards(self):
        cards = [k for k in self.reg if k.startswith(NT_CURRENT + "\\NetworkCards\\")]
        for k in cards:
            service = next((s.rsplit("\\", 1)[1] for s, v in self.reg.items()
                            if s.startswith("HKLM\\SYSTEM\\CurrentControlSet\\Services\\") and isinstance(v, dict)
                            and v.get("DisplayName") == self.reg[k]["Description"] and v.get("Type") == 1), "")
            self.reg[k]["ProductName"] = service
        if not self.workstation:
            description, product = self.rnd.choice(SECOND_NICS)
            self.reg[NT_CURRENT + "\\NetworkCards\\8"] = {"Description": description, "ProductName": product,
                                                          "ServiceName": guid(self.rnd)}

    def run_keys(self, odd):
        machine = self.reg.setdefault("HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", {})
        for data in list(machine.values()):
            self.file(local(data))
        if odd:
            # A value that climbs out of its drive's folders, and two that are not programs to list.
            machine["svchost32"] = "C:\\..\\..\\WINDOWS\\svchost32.exe -k"
            machine[""] = "C:\\WINDOWS\\default.exe"
            machine["RunCount"] = 3

    def profiles(self, odd):
        """ProfileList, the hives of HKEY_USERS and the Startup folders of the profiles."""
        if self.os == "4.0":
            directory, base = "%SystemRoot%\\Profiles", f"{self.root}\\Profiles"
        elif self.os == "6.0":
            directory, base = "%SystemDrive%\\Users", "C:\\Users"
        else:
            directory, base = "%SystemDrive%\\Documents and Settings", "C:\\Documents and Settings"
        plist = NT_CURRENT + "\\ProfileList"
        self.reg[plist] = {"ProfilesDirectory": {"type": "REG_EXPAND_SZ", "value": directory}}
        if self.os not in ("4.0", "6.0"):
            self.reg[plist].update({"AllUsersProfile": "All Users", "DefaultUserProfile": "Default User"})
            for sid, name in (("S-1-5-18", None), ("S-1-5-19", "LocalService"), ("S-1-5-20", "NetworkService")):
                path = f"%SystemRoot%\\system32\\config\\systemprofile" if name is None else f"%SystemDrive%\\Documents and Settings\\{name}"
                self.reg[f"{plist}\\{sid}"] = {"ProfileImagePath": {"type": "REG_EXPAND_SZ", "value": path}}
        users = self.rnd.sample(self.people, min(len(self.people), 1 if not self.workstation else self.rnd.randint(1, 3)))
        for logon, sid in users:
            self.reg[f"{plist}\\{sid}"] = {"ProfileImagePath": {"type": "REG_EXPAND_SZ", "value": f"{directory}\\{logon}"}}
        self.reg["HKU\\.DEFAULT\\Control Panel\\Desktop"] = {"Wallpaper": ""}
        self.reg["HKU\\S-1-5-18\\Control Panel\\Desktop"] = {"Wallpaper": ""}
        if self.os == "6.0":
            return   # its Startup folders are not kept inside the profiles
        startup = [(f"{base}\\All Users", ALL_USERS_LINKS[: self.rnd.randint(1, 3)]), (f"{base}\\Default User", [])]
        for logon, sid in users:
            hive = self.reg.setdefault(f"HKU\\{sid}\\{RUN}", {})
            for name, data in self.rnd.sample(USER_RUN, self.rnd.randint(1, 2)):
                hive[name] = data.replace("{user}", logon)
                self.file(local(hive[name]))
            self.reg[f"HKU\\{sid}_Classes\\Local Settings"] = {"": ""}
            startup.append((f"{base}\\{logon}", self.rnd.sample(USER_LINKS, self.rnd.randint(0, 2))))
        if odd:
            startup[0][1].append("Mini")
        for folder, links in startup:
            self.file(folder + STARTUP + "desktop.ini", DESKTOP_INI)
            for link in links:
                self.file(folder + STARTUP + link, LNK)
        if odd:
            # The profile of an account that has since been deleted.
            gone = "S-1-5-21-1844237615-1957994488-725345543-1999"
            self.reg[f"{plist}\\{gone}"] = {"ProfileImagePath": {"type": "REG_EXPAND_SZ", "value": f"{directory}\\jformer"}}
            self.file(f"{base}\\jformer{STARTUP}Outlook Express.lnk", LNK)

    def helpers(self, odd):
        if self.os == "4.0":
            return
        bhos = self.rnd.sample(BHOS, self.rnd.randint(1, 3)) + (ODD_BHOS if odd else [])
        for clsid, name, path in bhos:
            self.reg[BHO_KEY + clsid] = {"NoExplorer": "1"} if self.rnd.random() < 0.3 else {}
            if name is None:
                continue
            self.reg[f"HKCR\\CLSID\\{clsid}"] = {"": name}
            self.reg[f"HKCR\\CLSID\\{clsid}\\InprocServer32"] = {"": path, "ThreadingModel": "Apartment"}
            if "\\" in path:
                self.file(path)
            else:
                self.system_file(path)
        packages = list(NOTIFY_SYSTEM if self.os != "5.0" else NOTIFY_SYSTEM[:4])
        packages += self.rnd.sample(NOTIFY_THIRD, self.rnd.randint(0, 2)) + (NOTIFY_ODD if odd else [])
        for name, dll in packages:
            self.reg[NOTIFY_KEY + name] = {"DllName": {"type": "REG_EXPAND_SZ", "value": dll}, "Asynchronous": 0, "Impersonate": 0}
            if "\\" in dll:
                self.file(dll)
            else:
                self.system_file(dll)

    def drives(self):
        # One server's last drive is nearly full, and one workstation's.
        if self.c["name"] in ("SQL01", "WS009"):
            v = self.c["volumes"][-1]
            v["freeBytes"] = v["totalBytes"] * 12 // 100


def add_printers(computers):
    """Queue states, processors and hours on the print server, and local printers on two computers."""
    states = {"Copyroom-Laser": 0, "Marketing-Color": 0x20000, "Eng-Laser": 1, "Reception-MFP": 5}
    for c in computers:
        if c["name"] == "FS01":
            c["printProcessors"] = PRINT_PROCESSORS
            for p in c.get("printers", []):
                p["status"] = states.get(p["name"], 0)
                p["printProcessor"] = "HPZPP4" if p["driver"].startswith("HP") else "WinPrint"
                p["datatype"] = "NT EMF 1.003" if "Color" in p["name"] else "RAW"
                if p["name"] == "Reception-MFP":
                    p["startTime"], p["untilTime"] = 7 * 60, 19 * 60
        local_printers = {"WS004": ("HP DeskJet 5550", "DeskJet5550", "USB001", 0x401),
                          "NTPDC01": ("Epson LQ-570", "PlantDot", "LPT1:", 8)}
        if c["name"] in local_printers:
            driver, share, port, status = local_printers[c["name"]]
            c["printers"] = [{"name": driver, "shareName": share, "driver": driver, "port": port, "location": "",
                              "comment": "", "status": status,
                              "jobs": [{"jobId": 3, "document": "Shipping labels", "user": "Administrator",
                                        "machine": "\\\\" + c["name"], "pages": 4, "size": 51200, "submitted": 1205130000}]}]
            c["shares"].append({"name": share, "type": 1, "path": f"{share},LocalsplOnly", "comment": driver})


def add_jobs(computers):
    """Scheduled jobs on workstations: once and periodic, interactive or not, one that failed."""
    jobs = {
        "WS002": [{"jobId": 1, "jobTime": 12 * 3600000 + 30 * 60000, "daysOfWeek": 0x41, "daysOfMonth": 0x40000001, "flags": 1,
                   "command": "C:\\Scripts\\inventory.vbs"},
                  {"jobId": 2, "jobTime": 47109000, "flags": 0x10, "command": "C:\\WINDOWS\\system32\\defrag.exe C:"}],
        "WS003": [{"jobId": 4, "jobTime": 0, "flags": 0x11, "command": "C:\\Program Files\\Backup\\nightly.bat"}],
        "WS008": [{"jobId": 1, "jobTime": 9 * 3600000, "daysOfWeek": 0x1F, "flags": 0x03, "command": "\\\\FS01\\NETLOGON\\audit.cmd"},
                  {"jobId": 2, "jobTime": 17 * 3600000, "daysOfMonth": 0x4001, "flags": 1, "command": "C:\\Scripts\\report.vbs"},
                  {"jobId": 3, "jobTime": 6 * 3600000, "flags": 0, "command": "notepad.exe C:\\notes.txt"}],
        "NTWS01": [{"jobId": 1, "jobTime": 22 * 3600000, "daysOfWeek": 0x7F, "flags": 1, "command": "C:\\WINNT\\system32\\ntbackup.exe"}],
    }
    for c in computers:
        if c["name"] in jobs:
            c["atJobs"] = jobs[c["name"]]


def set_services(computers):
    """A workstation whose Schedule service is stopped and set to start by hand, and two whose
    RemoteRegistry service is stopped until a window needs it."""
    changes = {("WS007", "Schedule"): (3, 1), ("WS003", "RemoteRegistry"): (3, 1), ("WS008", "RemoteRegistry"): (3, 1)}
    for c in computers:
        for s in c.get("services", []):
            if (c["name"], s["name"]) in changes:
                s["start"], s["state"] = changes[(c["name"], s["name"])]
                s.pop("pid", None)
                s.pop("controls", None)


def add(computers, people_of):
    """people_of(domain) gives the (logon, SID) pairs of the accounts that log on in that domain."""
    for c in computers:
        if c["os"] in WIN9X:
            continue
        inv = Inventory(c, people_of(c["domain"]))
        odd = c["name"] in ("WS011", "WS012")
        inv.general()
        inv.software()
        inv.network_cards()
        inv.run_keys(odd)
        inv.profiles(odd)
        inv.helpers(odd)
        inv.drives()
    add_printers(computers)
    add_jobs(computers)
    set_services(computers)
