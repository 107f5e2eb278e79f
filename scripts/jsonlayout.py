"""Lays out JSON the way the game's stored files are written, so a level fits
on a screen and still reads like hand-written JSON:
- an object or array that fits in the width, counting what precedes it on
  its line, stays on one line;
- otherwise its entries go one a line, except that short ones share lines:
  object entries of at most PACK columns, and array items that are a number,
  string or flat array (a point, a keyframe);
- a closing bracket follows the last entry instead of taking a line.
Keys keep their order. The rules match engine/res/JsonLayout.cpp (widths
count bytes of UTF-8), so a file written here and one written by the game lay
out alike."""

import json

INDENT = 2
WIDTH = 120
PACK = 60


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


def _flat(v):
    """A number, string, true/false/null, or an array of those."""
    if isinstance(v, dict):
        return False
    if isinstance(v, list):
        return all(not isinstance(x, (dict, list)) for x in v)
    return True


def _write(v, depth, lead, out, style):
    indent, width, pack = style
    one = one_line(v)
    nested = isinstance(v, (dict, list)) and len(v) > 0
    if not nested or lead + _width(one) <= width:
        out.append(one)
        return
    pad = " " * (indent * (depth + 1))
    if isinstance(v, dict):
        entries = [(_scalar(k) + ": ", x) for k, x in v.items()]
    else:
        entries = [("", x) for x in v]
    out.append("{" if isinstance(v, dict) else "[")
    line = None  # columns of the line that short entries are sharing, if any
    for i, (head, x) in enumerate(entries):
        text = head + one_line(x)
        comma = 1 if i + 1 < len(entries) else 0
        short = _width(text) <= pack if head else _flat(x)
        if short and _width(pad) + _width(text) + comma <= width:
            if line is not None and line + 2 + _width(text) + comma <= width:
                out.append(", " + text)
                line += 2 + _width(text)
            else:
                out.append(("," if i else "") + "\n" + pad + text)
                line = _width(pad) + _width(text)
            continue
        out.append(("," if i else "") + "\n" + pad + head)
        _write(x, depth + 1, _width(pad) + _width(head), out, style)
        line = None
    out.append("}" if isinstance(v, dict) else "]")


def dumps(value, indent=INDENT, width=WIDTH, pack=PACK):
    """The laid-out text of value, ending in a newline."""
    out = []
    _write(value, 0, 0, out, (max(indent, 0), width, pack))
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
