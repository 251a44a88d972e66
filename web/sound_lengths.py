#!/usr/bin/env python3
"""Writes the length in seconds of every Ogg Vorbis file below a folder as one JSON object
(path relative to the folder -> seconds), so that the page knows a sound's length before it
has fetched the sound. Usage: sound_lengths.py ASSETS_DIR OUT_FILE"""

import json
import os
import struct
import sys


def vorbis_seconds(path):
    with open(path, "rb") as f:
        data = f.read()
    ident = data.find(b"\x01vorbis")
    if ident < 0:
        return None
    rate = struct.unpack_from("<I", data, ident + 12)[0]
    last = data.rfind(b"OggS")
    if rate == 0 or last < 0:
        return None
    granule = struct.unpack_from("<q", data, last + 6)[0]
    return max(0.0, granule / rate)


def main():
    root, out = sys.argv[1], sys.argv[2]
    lengths = {}
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith(".ogg"):
                path = os.path.join(folder, name)
                seconds = vorbis_seconds(path)
                if seconds is not None:
                    lengths[os.path.relpath(path, root)] = round(seconds, 4)
    with open(out + ".tmp", "w") as f:
        json.dump(lengths, f, indent=0, sort_keys=True)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
