#!/usr/bin/env python3
"""Writes the size in pixels of every PNG picture below a folder as one JSON object (path
relative to the folder -> [width, height]), so that the page knows a picture's size before it
has fetched the picture. Usage: picture_sizes.py ASSETS_DIR OUT_FILE"""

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
        return None
    width, height = struct.unpack(">II", head[16:24])
    return [width, height] if width > 0 and height > 0 else None


def main():
    root, out = sys.argv[1], sys.argv[2]
    sizes = {}
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith(".png"):
                path = os.path.join(folder, name)
                size = png_size(path)
                if size is None:
                    sys.exit(f"picture_sizes: {path} is not a PNG picture")
                sizes[os.path.relpath(path, root)] = size
    with open(out + ".tmp", "w") as f:
        json.dump(sizes, f, sort_keys=True, separators=(",", ":"))
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
