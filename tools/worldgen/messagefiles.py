"""Message files of the demo computers: the numbered texts that the sources of
their classic logs name in the registry, so that the records format with
their descriptions and category names.

A message file holds one message table in the platform's resource layout:
  u32 block count, then per block u32 low id, u32 high id, u32 offset of its entries;
  each entry u16 length (the whole entry, padded to 4 bytes), u16 flags (1: UTF-16), the text and a zero.
"""

import base64
import struct

SYSTEM32 = "%SystemRoot%\\System32\\"
EVENTLOG_KEY = "HKLM\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\"

# file name -> {message id: text}; ids are the records' full event identifiers
# (severity and customer bits included), category and parameter numbers as they are.
# Messages end with a line break as compiled message texts do; category names (CATEGORIES) do not.
MESSAGES = {
    "netevent.dll": {
        0x80001775: "The Event log service was started.",
        0x80001776: "The Event log service was stopped.",
        0x40001B7C: "The %1 service entered the %2 state.",
        0xC0001B58: "The %1 service failed to start because of the following error: %n%2",
        0xC00010E1: "The address %1 is already in use on the network by the computer with the hardware address %2."
                    " Network operations on this computer may be disrupted.",
    },
    "kernel32.dll": {
        1053: "The service did not answer the start or control request in time.",
    },
    "w32time.dll": {
        0x80040023: "The NtpClient time provider cannot reach the time source %1 or gets no valid time from it.",
    },
    "user32.dll": {
        1074: "The process %1 started a restart of the computer %2 for this reason: %3%n Reason code: %4%n"
              " Shutdown type: %5%n Comment: %6",
    },
    "msimsg.dll": {
        11707: "%1",
    },
    "userenv.dll": {
        1030: "Windows could not read the list of Group Policy objects. Earlier events of the policy engine may say why.",
    },
    "scecli.dll": {
        1704: "The security policy of the Group Policy objects was applied.",
    },
    "faultrep.dll": {
        1000: "Faulting application %1, version %2, faulting module %3, version %4, fault address 0x%5.",
    },
    "loadperf.dll": {
        0x400003E8: "The performance counters of the %1 service (%2) were loaded.",
    },
    "msaudite.dll": {
        528: "Successful Logon:%n%tUser Name:%t%1%n%tDomain:%t%t%2%n%tLogon ID:%t%t%3%n%tLogon Type:%t%4%n"
             "%tLogon Process:%t%5%n%tAuthentication Package:%t%6%n%tWorkstation Name:%t%7",
        529: "Logon Failure:%n%tReason:%t%tUnknown user name or bad password%n%tUser Name:%t%1%n%tDomain:%t%t%2%n"
             "%tLogon Type:%t%3%n%tLogon Process:%t%4%n%tAuthentication Package:%t%5%n%tWorkstation Name:%t%6",
        538: "User Logoff:%n%tUser Name:%t%1%n%tDomain:%t%t%2%n%tLogon ID:%t%t%3%n%tLogon Type:%t%4",
        576: "Special privileges assigned to a new logon:%n%tUser Name:%t%1%n%tDomain:%t%t%2%n%tLogon ID:%t%t%3%n"
             "%tPrivileges:%t%4",
    },
    "dnsmsg.dll": {
        2: "The DNS server has started.",
        3: "The DNS server has shut down.",
        4013: "The DNS server is waiting for the directory to finish its first synchronization before it loads"
              " the zones stored there.",
    },
    "ntdsmsg.dll": {
        0x400003EC: "The directory service has started.",
        0x4000059C: "The Knowledge Consistency Checker added a replication connection from %1.",
        0x800005F9: "Replication from %1 is late: the last successful replication lies more than a day back.",
    },
    "ntfrsres.dll": {
        13501: "The File Replication Service is starting.",
        13516: "The File Replication Service no longer keeps the computer %1 from becoming a domain controller."
               " The system volume is ready and %2 can be shared as SYSVOL.",
        13508: "The File Replication Service cannot yet enable replication from %1 to %2 for %3 and keeps trying.",
    },
}

CATEGORIES = {
    "msaudite.dll": {1: "System Event", 2: "Logon/Logoff", 3: "Object Access", 4: "Privilege Use", 5: "Detailed Tracking",
                     6: "Policy Change", 7: "Account Management", 8: "Directory Service Access", 9: "Account Logon"},
    "ntdsmsg.dll": {1: "Knowledge Consistency Checker", 2: "Security Accounts Manager", 3: "Directory Access",
                    4: "Internal Processing", 5: "Replication"},
}

# log -> source -> (event message file, category message file, parameter message file)
SOURCES = {
    "System": {
        "EventLog": ("netevent.dll", None, None),
        "Service Control Manager": ("netevent.dll", None, "kernel32.dll"),
        "Tcpip": ("netevent.dll", None, None),
        "W32Time": ("w32time.dll", None, None),
        "USER32": ("user32.dll", None, None),
    },
    "Application": {
        "MsiInstaller": ("msimsg.dll", None, None),
        "Userenv": ("userenv.dll", None, None),
        "SceCli": ("scecli.dll", None, None),
        "Application Error": ("faultrep.dll", None, None),
        "LoadPerf": ("loadperf.dll", None, None),
    },
    "Security": {
        "Security": ("msaudite.dll", "msaudite.dll", "kernel32.dll"),
    },
    "DNS Server": {
        "DNS": ("dnsmsg.dll", None, None),
    },
    "Directory Service": {
        "NTDS General": ("ntdsmsg.dll", "ntdsmsg.dll", None),
        "NTDS KCC": ("ntdsmsg.dll", "ntdsmsg.dll", None),
        "NTDS Replication": ("ntdsmsg.dll", "ntdsmsg.dll", None),
    },
    "File Replication Service": {
        "NtFrs": ("ntfrsres.dll", None, None),
    },
}


def message_table(texts):
    """The message table of {id: text}, one block per run of consecutive ids."""
    blocks = []
    for mid in sorted(texts):
        text = texts[mid].encode("utf-16-le") + b"\0\0"
        text += b"\0" * (-len(text) % 4)
        entry = struct.pack("<HH", len(text) + 4, 1) + text
        if blocks and blocks[-1][1] + 1 == mid:
            blocks[-1][1] = mid
            blocks[-1][2] += entry
        else:
            blocks.append([mid, mid, entry])
    out = struct.pack("<I", len(blocks))
    offset = 4 + 12 * len(blocks)
    for low, high, entries in blocks:
        out += struct.pack("<III", low, high, offset)
        offset += len(entries)
    return out + b"".join(entries for _, _, entries in blocks)


_ENCODED = {name: base64.b64encode(message_table({**CATEGORIES.get(name, {}),
                                                  **{mid: text + "\r\n" for mid, text in texts.items()}})).decode("ascii")
            for name, texts in MESSAGES.items()}


def registry(log_names):
    """The registry entries of the sources of the given logs."""
    reg = {}
    for log in log_names:
        for source, files in SOURCES.get(log, {}).items():
            values = {}
            for value, name in zip(("EventMessageFile", "CategoryMessageFile", "ParameterMessageFile"), files):
                if name:
                    values[value] = {"type": "REG_EXPAND_SZ", "value": SYSTEM32 + name}
            if files[1]:
                values["CategoryCount"] = len(CATEGORIES[files[1]])
            reg[EVENTLOG_KEY + log + "\\" + source] = values
    return reg


def files(system_root, log_names):
    """The message files that the sources of the given logs name, under the computer's system root."""
    names = sorted({name for log in log_names for entry in SOURCES.get(log, {}).values() for name in entry if name})
    return [{"path": system_root + "\\System32\\" + name, "data": {"base64": _ENCODED[name]}} for name in names]
