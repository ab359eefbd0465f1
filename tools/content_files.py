"""What the content generators share: writing their files under assets/, or, with --check, naming
the files that would change, so a test can keep the shipped content what its generator makes."""

import argparse
import json
import pathlib
import sys

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def encode(relative, content):
    """Bytes stay as they are, text is UTF-8, a record is JSON (meshes one number per line)."""
    if isinstance(content, bytes):
        return content
    if isinstance(content, str):
        return content.encode("utf-8")
    return (json.dumps(content, indent=1 if relative.endswith(".mesh") else 2) + "\n").encode("utf-8")


def main(doc, outputs):
    """Runs a generator whose outputs() maps paths under assets/ to their content."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="fail when a file would change")
    args = parser.parse_args()
    stale = []
    for relative, content in outputs().items():
        path = ASSETS / relative
        data = encode(relative, content)
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(relative)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0
