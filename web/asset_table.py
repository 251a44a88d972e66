#!/usr/bin/env python3
"""Writes a table of the assets of one kind below a folder as one JSON object (path relative
to the folder -> value), so that the page knows it before it has fetched the asset:
  sizes    the size in pixels of every PNG picture, [width, height]
  lengths  the length in seconds of every Ogg Vorbis sound
Usage: asset_table.py sizes|lengths ASSETS_DIR OUT_FILE"""

import json
import os
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    # The signature, then the IHDR chunk: length, type, width, height.
    if len(head) < 24 or head[:8] != PNG_SIGNATURE or head[12:16] != b"IHDR":
        sys.exit(f"asset_table: {path} is not a PNG picture")
    width, height = struct.unpack(">II", head[16:24])
    if width == 0 or height == 0:
        sys.exit(f"asset_table: {path} is not a PNG picture")
    return [width, height]


def vorbis_seconds(path):
    """The sound's length, or None for a file that is not one (left out of the table)."""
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
    return round(max(0.0, granule / rate), 4)


# kind -> (the files' ending, what is read of each)
KINDS = {"sizes": (".png", png_size), "lengths": (".ogg", vorbis_seconds)}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in KINDS:
        sys.exit(__doc__)
    ending, read = KINDS[sys.argv[1]]
    root, out = sys.argv[2], sys.argv[3]
    table = {}
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith(ending):
                path = os.path.join(folder, name)
                value = read(path)
                if value is not None:
                    table[os.path.relpath(path, root)] = value
    with open(out + ".tmp", "w") as f:
        json.dump(table, f, sort_keys=True, separators=(",", ":"))
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
