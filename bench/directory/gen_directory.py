#!/usr/bin/env python3
"""The directory of the directory benchmark, twice: as a world fixture for
corvana-world and as LDIF for OpenLDAP, with the same entries.

100 departments under OU=People hold the users; user i has the surname
Surname<i mod 100>, so each surname names exactly users/100 users."""
import argparse
import json

BASE = "DC=bench,DC=test"


def users(count):
    for i in range(count):
        dept = i * 100 // count
        yield {
            "i": i, "dept": f"Dept{dept:02d}", "cn": f"User {i:06d}", "sn": f"Surname{i % 100:03d}",
            "givenName": f"Given{i // 100 % 1000:03d}", "uid": f"user{i:06d}", "mail": f"user{i:06d}@bench.test",
            "title": ["Engineer", "Analyst", "Manager", "Clerk"][i % 4], "phone": f"+1 555 {i % 10000:04d}",
        }


def fixture(count):
    directory = [{"dn": f"OU=People,{BASE}", "objectClass": ["top", "organizationalUnit"]}]
    directory += [{"dn": f"OU=Dept{d:02d},OU=People,{BASE}", "objectClass": ["top", "organizationalUnit"]} for d in range(100)]
    for u in users(count):
        directory.append({
            "dn": f"CN={u['cn']},OU={u['dept']},OU=People,{BASE}",
            "objectClass": ["top", "person", "organizationalPerson", "user"],
            "sAMAccountName": u["uid"], "sn": u["sn"], "givenName": u["givenName"], "mail": u["mail"],
            "title": u["title"], "department": u["dept"], "telephoneNumber": u["phone"],
            "userAccountControl": 512, "account": {"rid": 2000 + u["i"]},
        })
    return {
        "local": {"computer": "ADMIN01", "domain": "BENCH"},
        "domains": [{"netbios": "BENCH", "dns": "bench.test", "dn": BASE, "kind": "ad", "mode": 16,
                     "sid": "S-1-5-21-10-20-30", "controllers": ["BENCHDC"], "directory": directory}],
        "computers": [{"name": "BENCHDC", "os": "5.2"}, {"name": "ADMIN01", "os": "5.1"}],
    }


def ldif(count, out):
    base = BASE.lower()
    out.write(f"dn: {base}\nobjectClass: dcObject\nobjectClass: organization\ndc: bench\no: bench\n\n")
    out.write(f"dn: ou=People,{base}\nobjectClass: organizationalUnit\nou: People\n\n")
    for d in range(100):
        out.write(f"dn: ou=Dept{d:02d},ou=People,{base}\nobjectClass: organizationalUnit\nou: Dept{d:02d}\n\n")
    for u in users(count):
        out.write(f"dn: cn={u['cn']},ou={u['dept']},ou=People,{base}\nobjectClass: inetOrgPerson\n"
                  f"cn: {u['cn']}\nsn: {u['sn']}\ngivenName: {u['givenName']}\nuid: {u['uid']}\nmail: {u['mail']}\n"
                  f"title: {u['title']}\ndepartmentNumber: {u['dept']}\ntelephoneNumber: {u['phone']}\n\n")


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--users", type=int, default=100000)
    p.add_argument("--json", required=True, help="world fixture to write")
    p.add_argument("--ldif", required=True, help="LDIF to write")
    a = p.parse_args()
    with open(a.json, "w") as f:
        json.dump(fixture(a.users), f)
    with open(a.ldif, "w") as f:
        ldif(a.users, f)


if __name__ == "__main__":
    main()
