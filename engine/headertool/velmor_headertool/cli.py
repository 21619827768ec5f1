"""Command line: velmor_headertool --module <Name> --out <dir> --root <dir>... [--stamp <file>] headers..."""

import argparse
import os
import sys

from .codegen import ModuleGenerator
from .errors import HeaderError
from .parser import Context, parse_header


def include_path_for(path, roots):
    path = os.path.abspath(path)
    best = None
    for root in roots:
        root = os.path.abspath(root)
        if path.startswith(root + os.sep):
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if best is None or len(rel) < len(best):
                best = rel
    return best or os.path.basename(path)


def parse_module(sources, roots):
    """sources: list of (path, text). Returns the parsed headers that hold reflected types,
    sorted by include path."""
    ctx = Context()
    # The first pass only learns the module's type names, so that a header may use an enum or
    # struct that a later header declares.
    for path, text in sources:
        parse_header(path, text, include_path_for(path, roots), ctx)
    headers = []
    for path, text in sources:
        header = parse_header(path, text, include_path_for(path, roots), ctx)
        if header.items:
            headers.append(header)
    headers.sort(key=lambda h: h.include_path)
    seen = {}
    for h in headers:
        if h.base_name in seen:
            raise HeaderError(h.path, 1, "header name '%s' is also used by %s; reflected headers need unique names"
                              % (h.base_name, seen[h.base_name]))
        seen[h.base_name] = h.path
    return headers


def write_if_changed(path, content):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)


def run(argv):
    ap = argparse.ArgumentParser(prog="velmor_headertool")
    ap.add_argument("--module", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--root", action="append", default=[])
    ap.add_argument("--stamp")
    ap.add_argument("headers", nargs="*")
    args = ap.parse_args(argv)
    sources = []
    for path in sorted(set(args.headers)):
        with open(path, encoding="utf-8") as f:
            sources.append((path, f.read()))
    try:
        headers = parse_module(sources, args.root)
    except HeaderError as e:
        print(str(e), file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    gen = ModuleGenerator(args.module, headers)
    for h in headers:
        write_if_changed(os.path.join(args.out, h.base_name + ".generated.h"), gen.generated_header(h))
    write_if_changed(os.path.join(args.out, args.module + ".gen.cpp"), gen.module_source())
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("\n".join(h.path for h in headers) + "\n")
    return 0
