"""Lays out JSON the way the game's stored files are written: an object or
array that fits in the width, counting what precedes it on its line, stays on
one line; others get one entry a line. Keys keep their order. The rules match
engine/res/JsonLayout.cpp (widths count bytes of UTF-8), so a file written
here and one written by the game lay out alike."""

import json

INDENT = 2
WIDTH = 120


def _scalar(v):
    return json.dumps(v, ensure_ascii=False)


def one_line(v):
    if isinstance(v, dict) and v:
        return "{" + ", ".join(_scalar(k) + ": " + one_line(x) for k, x in v.items()) + "}"
    if isinstance(v, list) and v:
        return "[" + ", ".join(one_line(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{}"
    if isinstance(v, list):
        return "[]"
    return _scalar(v)


def _width(text):
    return len(text.encode("utf-8"))


def _write(v, depth, lead, out, indent, width):
    one = one_line(v)
    nested = isinstance(v, (dict, list)) and len(v) > 0
    if not nested or lead + _width(one) <= width:
        out.append(one)
        return
    pad = " " * (indent * (depth + 1))
    close = " " * (indent * depth)
    if isinstance(v, dict):
        out.append("{\n")
        items = list(v.items())
        for i, (k, x) in enumerate(items):
            head = pad + _scalar(k) + ": "
            out.append(head)
            _write(x, depth + 1, _width(head), out, indent, width)
            out.append(",\n" if i + 1 < len(items) else "\n")
        out.append(close + "}")
    else:
        out.append("[\n")
        for i, x in enumerate(v):
            out.append(pad)
            _write(x, depth + 1, _width(pad), out, indent, width)
            out.append(",\n" if i + 1 < len(v) else "\n")
        out.append(close + "]")


def dumps(value, indent=INDENT, width=WIDTH):
    """The laid-out text of value, ending in a newline."""
    out = []
    _write(value, 0, 0, out, max(indent, 0), width)
    return "".join(out) + "\n"


def loads(text):
    """Parses JSON keeping the order of keys."""
    return json.loads(text)


def main(argv):
    """jsonlayout.py [--check] FILE...: lays out the files in place, or with
    --check only names the ones not laid out (exit 1 when there are any)."""
    import sys

    check = bool(argv) and argv[0] == "--check"
    files = argv[1:] if check else argv
    unlaid = []
    for name in files:
        with open(name, encoding="utf-8") as f:
            text = f.read()
        try:
            laid = dumps(loads(text))
        except ValueError as e:
            print(f"{name}: not valid JSON ({e})", file=sys.stderr)
            return 1
        if laid != text:
            unlaid.append(name)
            if not check:
                with open(name, "w", encoding="utf-8") as f:
                    f.write(laid)
    for name in unlaid:
        print(("  " if check else "format: laid out ") + name)
    return 1 if check and unlaid else 0


if __name__ == "__main__":
    import sys

    sys.exit(main(sys.argv[1:]))
