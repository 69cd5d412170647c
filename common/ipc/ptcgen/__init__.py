"""The stub generator of the inter-process call framework (Python 3 standard library only).

tables: wire words, table reading and checks; cpp: the C++ emitter; python_catalogue: the catalogue
for the Python peers; cli: the command line (run the folder: python3 common/ipc/ptcgen --help).
"""

from .cpp import (HEADER_NOTE, gen_catalogue_h, gen_class, gen_factory, gen_interface_header,
                  gen_records_header, generate, outputs)
from .python_catalogue import gen_catalogue_py
from .tables import (MAX_PAYLOAD, WIRE, Item, TableError, check_table, load_records, load_tables,
                     packed_size, parse_word, select)

__all__ = ["HEADER_NOTE", "MAX_PAYLOAD", "WIRE", "Item", "TableError", "check_table", "gen_catalogue_h",
           "gen_catalogue_py", "gen_class", "gen_factory", "gen_interface_header", "gen_records_header",
           "generate", "load_records", "load_tables", "outputs", "packed_size", "parse_word", "select"]
