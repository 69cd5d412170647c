"""Generates the inter-process call stubs from the interface tables and record tables.

Per interface table (interfaces/<id>_<Stub>.json): the interface headers IX, IXCallBack, IXNotify, the
serving side (XAdapter, XCallBackRemoteProxy, XNotifyRemoteProxy) and the calling side (XRemoteProxy,
XCallBackAdapter, XNotifyAdapter); per record table (records/<Namespace>.json): pack/unpack functions
of every wire form; for the whole set: ptc_catalogue.h and ptc_catalogue.py; per deliverable: a factory
table mapping ids to create functions.
"""

import argparse
import os
import sys

from .cpp import generate, outputs
from .files import write_if_changed
from .python_catalogue import gen_catalogue_py
from .tables import TableError, load_records, load_tables, select

def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tables", required=True, help="folder of interface tables")
    ap.add_argument("--records", required=True, help="folder of record tables")
    ap.add_argument("--side", choices=("server", "client"))
    ap.add_argument("--out", help="output folder")
    ap.add_argument("--namespace", default="ptc_stubs", help="namespace of the factory table")
    ap.add_argument("--interfaces", type=int, nargs="*", default=[], help="service interface ids (default: all)")
    ap.add_argument("--list-outputs", action="store_true", help="print the files that would be written")
    ap.add_argument("--list-links", action="store_true", help="print the targets that hold the record structures")
    ap.add_argument("--catalogue-py", help="write the Python catalogue of all tables to this file")
    ap.add_argument("--check", action="store_true", help="only check the tables")
    a = ap.parse_args(argv)
    try:
        records, headers = load_records(a.records)
        tables = load_tables(a.tables, records)
        if a.check:
            return 0
        if a.list_links:
            print(";".join(sorted({h["target"] for h in headers.values() if h["target"]})))
            return 0
        if a.catalogue_py:
            os.makedirs(os.path.dirname(os.path.abspath(a.catalogue_py)), exist_ok=True)
            write_if_changed(a.catalogue_py, gen_catalogue_py(tables, records))
        if a.side:
            chosen = select(tables, a.interfaces)
            if a.list_outputs:
                print(";".join(outputs(chosen, headers, a.side, a.namespace)))
                return 0
            if not a.out:
                raise TableError("--out is needed")
            generate(tables, chosen, records, headers, a.side, a.out, a.namespace)
    except TableError as e:
        print(f"ptcgen: {e}", file=sys.stderr)
        return 1
    return 0
