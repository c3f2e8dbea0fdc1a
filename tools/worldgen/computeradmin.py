"""What the computer administration windows need of the demo computers beyond
what gen_demo.py and inventory.py give them: the speed, delay and hops of each
computer's link (modem and ISDN lab computers, a remote controller), the image
paths of the drivers in the registry in their three forms (and a few driver
files under the system root), and services that run under local service
accounts (SQL Server with its dependent agent, paused, on SQL01; the antivirus
scanner on FS01).

Nothing here draws random numbers, so this module never shifts what the
others draw.
"""

# netSpeed (in 100 bit/s), delay (ms), hops of the slow links.
SLOW_LINKS = {"RLAB01": (560, 180, 9), "RLAB02": (1280, 60, 6), "RLAB03": (2621, 45, 6), "RDC01": (15440, 35, 5)}
SERVICES_KEY = "HKLM\\SYSTEM\\CurrentControlSet\\Services\\"


def add(computers):
    for c in computers:
        add_link(c)
        add_driver_images(c)
        add_service_accounts(c)


def add_link(c):
    server = "server" in c.get("roles", []) or "dc" in c.get("roles", [])
    near = 1 if server else 2
    speed, delay, hops = SLOW_LINKS.get(c["name"], (c.get("netSpeed", 100000), near, near))
    c["netSpeed"], c["netDelay"], c["netHops"] = speed, delay, hops


def add_driver_images(c):
    """Every other file-system driver and every kernel driver gets its ImagePath:
    as given, below \\SystemRoot, or below %SystemRoot%; the first four have a file."""
    drivers = [s for s in c.get("services", []) if s.get("type") in (1, 2)]
    if not drivers:
        return
    root = c.get("systemRoot", "C:\\WINDOWS")
    registry = c.setdefault("registry", {})
    files = c.setdefault("files", [])
    for i, s in enumerate(drivers):
        binary = s.get("binaryPath", "")
        if not binary or s.get("type") == 2 and i % 2:
            continue
        base = binary.split("\\")[-1]
        image = [binary, "\\SystemRoot\\System32\\drivers\\" + base, "%SystemRoot%\\System32\\drivers\\" + base][i % 3]
        values = registry.setdefault(SERVICES_KEY + s["name"], {})
        values.setdefault("ImagePath", {"type": "REG_EXPAND_SZ", "value": image})
        path = root + "\\System32\\drivers\\" + base
        if i < 4 and not any(f["path"].lower() == path.lower() for f in files):
            files.append({"path": path, "data": "MZ"})


def add_service_accounts(c):
    services = {s["name"]: s for s in c.get("services", [])}
    if c["name"] == "SQL01":
        c.setdefault("accounts", []).append({"name": "sqlsvc", "fullName": "SQL Server service",
                                             "comment": "Runs the SQL Server services"})
        for name in ("MSSQLSERVER", "SQLSERVERAGENT"):
            if name in services:
                services[name]["account"] = ".\\sqlsvc"
        if "SQLSERVERAGENT" in services:
            agent = services["SQLSERVERAGENT"]
            agent["dependencies"] = ["MSSQLSERVER"]
            agent["state"], agent["controls"] = 7, 3
    if c["name"] == "FS01" and "Symantec AntiVirus" in services:
        c.setdefault("accounts", []).append({"name": "avsvc", "fullName": "Antivirus service",
                                             "comment": "Runs the antivirus scanner"})
        services["Symantec AntiVirus"]["account"] = ".\\avsvc"
