"""Every (area, city) the date/time controller offers resolves, through the back-end's table of area
display names, to a time-zone file under /usr/share/zoneinfo; and the table offers what the database
holds of the page's list (eleven areas, none empty).

    check_time_zones.py <setup_zone_table program> <back-end source holding timeZoneConvertToAPIUse>"""

import os
import re
import subprocess
import sys

ZONEINFO = "/usr/share/zoneinfo"


def backend_areas(source):
    text = open(source, encoding="utf-8").read()
    body = text[text.index("timeZoneConvertToAPIUse"):]
    body = body[:body.index("}\n\n")]
    return dict(re.findall(r'\{L"([^"]+)",\s*L"([^"]+)"\}', body))


def main():
    program, source = sys.argv[1], sys.argv[2]
    areas = backend_areas(source)
    assert areas.get("None of the above") == "Etc", areas
    out = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    rows = [line.split("\t") for line in out.splitlines() if line]
    offered = {}
    for area, city in rows:
        offered.setdefault(area, []).append(city)
    bad = []
    for area, city in rows:
        name = "Shanghai" if city == "Beijing,Shanghai" else city.replace(" ", "/")
        path = os.path.join(ZONEINFO, areas.get(area, area), name)
        if not os.path.isfile(path):
            bad.append((area, city, path))
            continue
        with open(path, "rb") as f:
            if f.read(4) != b"TZif":
                bad.append((area, city, path))
    if bad:
        sys.exit("offered zones without a zone file: %r" % bad)
    if len(offered) != 11 or any(not cities for cities in offered.values()):
        sys.exit("areas offered: %r" % {a: len(c) for a, c in offered.items()})
    for gone in ("Riyadh87", "Riyadh88", "Riyadh89"):
        if gone in offered["Asia"] and not os.path.isfile(os.path.join(ZONEINFO, "Asia", gone)):
            sys.exit("%s offered without a file" % gone)
    print("%d zones in %d areas resolve" % (len(rows), len(offered)))


if __name__ == "__main__":
    main()
