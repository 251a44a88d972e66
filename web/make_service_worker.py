#!/usr/bin/env python3
"""Writes the page's service worker: the template with the list of the page's files to keep
and a version that changes whenever one of them does.

usage: make_service_worker.py TEMPLATE PAGE_DIR OUT FILE..."""

import hashlib
import json
import os
import sys


def main():
    template, page, out = sys.argv[1:4]
    files = sorted(set(sys.argv[4:]))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(page, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    digest.update(text.encode())
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(files))
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
