#!/usr/bin/python3
"""Writes the glyph of every catalogue row into catalogue/paths.tsv.

    tools/glyphs/generate.py [--out FILE] [--gallery DIR]

A row whose key fa-map.tsv maps to a Font Awesome brand icon gets that icon,
placed into the 24 by 24 box; every other row gets a monogram cut out of a
rounded square with Inter Bold. Run `npm ci` in tools/glyphs first: the icons
come from the package pinned there. Same inputs give the same bytes.
"""

import argparse
import hashlib
import html
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import monogram  # noqa: E402
import svgpath  # noqa: E402

TOP = os.path.dirname(os.path.dirname(HERE))
ROWS = os.path.join(TOP, "catalogue", "rows.tsv")
PATHS = os.path.join(TOP, "catalogue", "paths.tsv")
MAPPING = os.path.join(HERE, "fa-map.tsv")
OVERRIDES = os.path.join(HERE, "monograms.tsv")
ICONS = os.path.join(HERE, "node_modules", "@fortawesome", "fontawesome-free")
ICONS_VERSION = "7.3.1"
FONT = "/usr/share/fonts/opentype/inter/Inter-Bold.otf"
FONT_SHA256 = "1e9dfd6a6e33ac63a8fe3b4ed7ae0df9eac2d0b25e444e8e7daef4ac77943fc1"


class InputError(Exception):
    pass


def read_table(path, fields):
    """Lines of TAB-separated fields; "#" starts a comment line."""
    out = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != fields:
                raise InputError(f"{path}:{number}: expected {fields} fields")
            out.append(parts)
    return out


def check_font(path):
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    if digest != FONT_SHA256:
        raise InputError(f"{path}: SHA-256 {digest}, expected {FONT_SHA256}; "
                         "the monograms were drawn from another build of the font")


def icon_path(icons, name):
    """The path data of one brand icon, placed into the glyph box."""
    with open(os.path.join(icons, "svgs", "brands", name + ".svg"), encoding="utf-8") as f:
        svg = f.read()
    box = re.search(r'viewBox="([^"]*)"', svg)
    paths = re.findall(r'<path[^>]*\sd="([^"]*)"', svg)
    if not box or len(paths) != 1:
        raise InputError(f"{name}.svg: expected a view box and one path")
    minx, miny, width, height = (float(v) for v in box.group(1).split())
    # A few icons reach a little beyond their view box; fit the union of the
    # box and the outline so that nothing leaves the glyph box.
    left, top, right, bottom = svgpath.extent(paths[0])
    left, top = min(left, minx), min(top, miny)
    right, bottom = max(right, minx + width), max(bottom, miny + height)
    return svgpath.transform(paths[0], svgpath.Placement(left, top, right - left, bottom - top))


def check_icons(icons):
    try:
        with open(os.path.join(icons, "package.json"), encoding="utf-8") as f:
            version = json.load(f)["version"]
    except OSError:
        raise InputError(f"{icons}: not installed; run `npm ci` in {HERE}")
    if version != ICONS_VERSION:
        raise InputError(f"{icons}: version {version}, expected {ICONS_VERSION}")


def generate(rows_file=ROWS, mapping_file=MAPPING, overrides_file=OVERRIDES,
             icons=ICONS, font_file=FONT):
    """[(key, title, source, path)] for every row, in the rows' order."""
    check_font(font_file)
    check_icons(icons)
    rows = read_table(rows_file, 3)
    keys = {key for key, _, _ in rows}
    mapping = dict(read_table(mapping_file, 2))
    overrides = dict(read_table(overrides_file, 2))
    for table, name in ((mapping, mapping_file), (overrides, overrides_file)):
        for key in table:
            if key not in keys:
                raise InputError(f"{name}: no row has the key {key!r}")
    font = monogram.Font(font_file)
    icon_cache = {}
    out = []
    for key, title, _ in rows:
        if key in mapping:
            name = mapping[key]
            if name not in icon_cache:
                icon_cache[name] = icon_path(icons, name)
            out.append((key, title, "fa:" + name, icon_cache[name]))
        else:
            chars = overrides.get(key) or monogram.choose(title)
            out.append((key, title, "monogram:" + chars, font.path(chars)))
    return out


def write_paths(glyphs, path):
    data = "".join(f"{key}\t{d}\n" for key, _, _, d in glyphs)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(data)


def write_gallery(glyphs, rows_file, folder, per_page=330):
    """Review pages: every glyph with its key and title, in its colour on a
    light and a dark card, plus its source. Written as gallery-NN.html."""
    colours = {key: hex_ for key, _, hex_ in read_table(rows_file, 3)}
    os.makedirs(folder, exist_ok=True)
    style = """
body{font:11px sans-serif;margin:8px;background:#fff}
.g{display:grid;grid-template-columns:repeat(11,1fr);gap:4px}
.c{border:1px solid #ccc;padding:3px;overflow:hidden}
.p{display:flex;gap:3px}
.p div{width:48px;height:48px;display:flex;align-items:center;justify-content:center;border-radius:6px}
.l{background:#eff1f5}.d{background:#1e1e2e}
svg{width:40px;height:40px}
.k{font-weight:bold;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.t,.s{color:#555;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
"""
    pages = [glyphs[i:i + per_page] for i in range(0, len(glyphs), per_page)]
    for number, page in enumerate(pages, 1):
        cells = []
        for key, title, source, d in page:
            svg = (f'<svg viewBox="0 0 24 24"><path fill="#{colours[key]}" d="{d}"/></svg>')
            cells.append(
                f'<div class="c"><div class="p"><div class="l">{svg}</div>'
                f'<div class="d">{svg}</div></div>'
                f'<div class="k">{html.escape(key)}</div>'
                f'<div class="t">{html.escape(title)}</div>'
                f'<div class="s">{html.escape(source)}</div></div>')
        with open(os.path.join(folder, f"gallery-{number:02d}.html"), "w",
                  encoding="utf-8") as f:
            f.write(f'<!doctype html><meta charset="utf-8"><title>Glyphs {number}'
                    f'</title><style>{style}</style><div class="g">'
                    + "\n".join(cells) + "</div>\n")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=PATHS, help="where to write the paths")
    parser.add_argument("--rows", default=ROWS)
    parser.add_argument("--font", default=FONT)
    parser.add_argument("--icons", default=ICONS)
    parser.add_argument("--gallery", help="also write review pages into this folder")
    args = parser.parse_args(argv)
    try:
        glyphs = generate(rows_file=args.rows, icons=args.icons, font_file=args.font)
    except (InputError, monogram.MonogramError, svgpath.PathError, OSError) as e:
        print(f"generate.py: {e}", file=sys.stderr)
        return 1
    write_paths(glyphs, args.out)
    if args.gallery:
        write_gallery(glyphs, args.rows, args.gallery)
    return 0


if __name__ == "__main__":
    sys.exit(main())
