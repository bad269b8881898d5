#!/usr/bin/env python3
"""Writes the art and content of Leo's and Linda's rooms: the room definitions under assets/Room, the
variant definitions under assets/Meta, the piece pictures, the empty backdrops and the collection cards.

Usage: tools/roomart-b/make.py            (from anywhere; writes into this checkout's assets/)
Look at the result with tools/compose-room-b "Leo's Room" /tmp/leo.png
"""
import os
import shutil
import sys

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import leo  # noqa: E402
import linda  # noqa: E402

root = os.path.dirname(os.path.dirname(here))
for module in (leo, linda):
    # variants are listed by file name, so stale files of a renamed piece must go
    for folder in ('Meta', os.path.join('Sprites', 'MetaSprites')):
        shutil.rmtree(os.path.join(root, 'assets', folder, module.ROOM), ignore_errors=True)
    module.make(root)
