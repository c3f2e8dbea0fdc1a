#!/usr/bin/env python3
"""The directory entries of a world fixture as LDIF, with a schema for them.

Writes every entry of every Active Directory domain of the fixture (with the
domains' own objects and the forest's root above them) to LDIF for ldbadd
and slapadd, an OpenLDAP schema file that declares each attribute and class
the entries use (attributes as case-ignoring directory strings, classes
chained as the entries list them), and the users' logon names as a walk
script for `corvana-call --script` (EnumUsers on the domain's first
controller). An account's own fields ("account": rid, logon counts...) become
attributes of the entry as well, so that every tool stores the same values."""
import argparse
import base64
import json
import re

OID = "1.3.6.1.4.1.55555"
# Attributes that slapd itself defines, as case-ignoring directory strings too.
SLAPD_BUILTIN = {"cn", "description"}
SAFE = re.compile(r"^[\x01-\x09\x0b\x0c\x0e-\x1f\x21-\x39\x3b\x3d-\x7f][\x01-\x09\x0b\x0c\x0e-\x7f]*$")


def line(name, value):
    value = str(value)
    if SAFE.match(value) and not value.endswith(" "):
        return f"{name}: {value}\n"
    return f"{name}:: {base64.b64encode(value.encode()).decode()}\n"


def rdn(dn):
    """The first RDN's attribute and unescaped value."""
    name, _, rest = dn.partition("=")
    value, i = [], 0
    while i < len(rest) and rest[i] != ",":
        if rest[i] == "\\" and i + 1 < len(rest):
            i += 1
        value.append(rest[i])
        i += 1
    return name.strip(), "".join(value).strip()


def values(v):
    if isinstance(v, list):
        return [x for item in v for x in values(item)]
    if isinstance(v, bool):
        return ["TRUE" if v else "FALSE"]
    if isinstance(v, dict):
        return []
    return [str(v)] if str(v) != "" else []


class Schema:
    def __init__(self):
        self.attributes = {}   # lower name -> name
        self.classes = {}      # name -> superior

    def attribute(self, name):
        self.attributes.setdefault(name.lower(), name)

    def entry(self, classes):
        for i, c in enumerate(classes):
            if c != "top":
                self.classes.setdefault(c, classes[i - 1] if i else "top")

    def text(self):
        out = []
        for n, (lower, name) in enumerate(sorted(self.attributes.items()), 1):
            if lower in SLAPD_BUILTIN:
                continue
            out.append(f"attributetype ( {OID}.1.{n} NAME '{name}' EQUALITY caseIgnoreMatch "
                       f"SUBSTR caseIgnoreSubstringsMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )\n")
        # Superiors first, then the classes below them.
        done, order = {"top"}, []
        while len(order) < len(self.classes):
            for c, sup in sorted(self.classes.items()):
                if c not in done and sup in done:
                    done.add(c)
                    order.append(c)
        may = " $ ".join(sorted(self.attributes.values()))
        for n, c in enumerate(order, 1):
            out.append(f"objectclass ( {OID}.2.{n} NAME '{c}' SUP {self.classes[c]} STRUCTURAL MAY ( {may} ) )\n")
        return "".join(out)


def entry_text(dn, classes, attributes, schema):
    name, value = rdn(dn)
    if not any(a.lower() == name.lower() for a in attributes):
        attributes = {**attributes, name: [value]}
    for a in attributes:
        schema.attribute(a)
    schema.entry(classes)
    text = [line("dn", dn)] + [line("objectClass", c) for c in classes]
    for a, vs in attributes.items():
        seen = set()
        for v in vs:
            if v.lower() not in seen:
                seen.add(v.lower())
                text.append(line(a, v))
    return "".join(text) + "\n"


def attributes_of(entry):
    """An entry's attributes with their values, its account's fields among them."""
    attributes = {}
    for k, v in entry.items():
        if k in ("dn", "objectClass"):
            continue
        fields = v.items() if k == "account" and isinstance(v, dict) else [(k, v)]
        for name, value in fields:
            vs = values(value)
            if vs:
                attributes[name] = vs
    return attributes


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("fixture")
    p.add_argument("--ldif", required=True)
    p.add_argument("--schema", required=True)
    p.add_argument("--walk", required=True, help="corvana-call script walking the first domain's users")
    p.add_argument("--suffix-file", required=True, help="where to write the forest's root DN")
    a = p.parse_args()
    with open(a.fixture) as f:
        fixture = json.load(f)
    domains = [d for d in fixture.get("domains", []) if d.get("kind", "ad") == "ad" and d.get("dn")]
    suffix = domains[0]["dn"].split(",", 1)[1]
    schema = Schema()
    users = 0
    with open(a.ldif, "w") as out:
        out.write(entry_text(suffix, ["top", "domain"], {}, schema))
        for d in domains:
            # The domain's own entry, when the directory lists it, adds its attributes (gPLink...).
            own = [e for e in d.get("directory", []) if e["dn"].lower() == d["dn"].lower()]
            out.write(entry_text(d["dn"], ["top", "domain", "domainDNS"], attributes_of(own[0]) if own else {}, schema))
            for e in d.get("directory", []):
                if e["dn"].lower() == d["dn"].lower():
                    continue
                classes = e["objectClass"] if isinstance(e["objectClass"], list) else ["top", e["objectClass"]]
                out.write(entry_text(e["dn"], classes, attributes_of(e), schema))
                if d is domains[0] and "user" in classes and "computer" not in classes:
                    users += 1
    with open(a.schema, "w") as out:
        out.write(schema.text())
    with open(a.suffix_file, "w") as out:
        out.write(suffix + "\n")
    # EnumUsers lists a domain's normal accounts, the directory's users and
    # the few built in; a few calls past the end find nothing more.
    pdc = domains[0]["controllers"][0]
    with open(a.walk, "w") as out:
        out.write(f"EnumUsers s:{pdc} &s: i:1\n")
        out.write(f"EnumUsers s:{pdc} &s: i:0\n" * (users + len(domains[0].get("accounts", [])) + 2))
    print(users)


if __name__ == "__main__":
    main()
