"""Writes the room content and art of Liam's, Noah's and Oliver's rooms into assets/.

    python3 tools/roomart-a/make.py [assets-dir]
"""
import os
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import liam  # noqa: E402
import noah  # noqa: E402
import oliver  # noqa: E402

assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
for mod in (liam, noah, oliver):
    mod.build(assets)
