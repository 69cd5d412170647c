"""Runs the generator: python3 common/ipc/ptcgen <arguments>."""

import os
import sys

if __package__ in (None, ""):
    # Run as a folder: the package is imported from the folder that holds it.
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    from ptcgen.cli import main
else:
    from .cli import main

sys.exit(main())
