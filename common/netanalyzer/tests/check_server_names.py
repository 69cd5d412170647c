#!/usr/bin/python3
"""Checks the analyser's server-name types against Python's ipaddress: each input line is
"<name>\t<type>"; an IPv4 address must be type 2, a bracketed IPv6 address type 3, anything else
neither. Prints the disagreements and exits non-zero when there is one."""

import ipaddress
import sys


def expected(name):
    try:
        ipaddress.IPv4Address(name)
        return 2
    except ValueError:
        pass
    if name.startswith("[") and name.endswith("]"):
        inner = name[1:-1]
        if "%" not in inner and "." not in inner:
            try:
                ipaddress.IPv6Address(inner)
                return 3
            except ValueError:
                pass
    return None


def main(path):
    bad = 0
    count = 0
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, got = line.rstrip("\n").split("\t")
            got = int(got)
            count += 1
            want = expected(name)
            if (want is not None and got != want) or (want is None and got in (2, 3)):
                bad += 1
                print("%r: analyser %d, ipaddress %s" % (name, got, want))
    print("%d names, %d disagreements" % (count, bad))
    return 1 if bad or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
