#!/usr/bin/python3
"""Writes the glyph of every catalogue row, and of every brand that only a
page with a `page` block draws, into catalogue/glyphs/SET.tsv.

    tools/glyphs/generate.py [--out FOLDER] [--gallery DIR]

A row that one of the map files (fa-map.tsv, streamline-map.tsv, ...) maps to
an icon of its set gets that icon as one path placed into the 24 by 24 box;
every other row gets a monogram cut out of a rounded square with Inter Bold.
Each set's glyphs go into a file of their own, so that a file names one
licence. Run `npm ci` in tools/glyphs first: the icons come from the
packages pinned there. Same inputs give the same bytes. The notes beside the
glyphs (catalogue/glyphs/README) are written too, with each set's counts.
"""

import argparse
import hashlib
import html
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import iconsets  # noqa: E402
import monogram  # noqa: E402
import onepath  # noqa: E402
import svgpath  # noqa: E402

TOP = os.path.dirname(os.path.dirname(HERE))
CATALOGUE = os.path.join(TOP, "catalogue")
ROWS = os.path.join(CATALOGUE, "rows.tsv")
# The brands beyond the catalogue's rows, drawn only on a page with a `page`
# block: the same form as rows.tsv, each mapped to an icon of a set.
PAGE_BRANDS = os.path.join(CATALOGUE, "page_brands.tsv")
OVERRIDES = os.path.join(HERE, "monograms.tsv")
SYMBOLS = os.path.join(HERE, "symbols-map.tsv")
# Every symbol's colour: a grey that stands out at 3.8 to 1 from both the
# light (#eff1f5) and the dark (#1e1e2e) card.
SYMBOL_HEX = "737994"
MODULES = os.path.join(HERE, "node_modules")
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


def generate(rows_file=ROWS, overrides_file=OVERRIDES, modules=MODULES,
             font_file=FONT, sets=None, page_brands_file=PAGE_BRANDS):
    """[(key, title, source, path)] for every row, in the rows' order, then
    for every page brand, in theirs. source is "SET:ICON" or
    "monogram:CHARACTERS"; a page brand is always drawn with an icon."""
    check_font(font_file)
    sets = iconsets.SETS if sets is None else sets
    rows = read_table(rows_file, 3)
    page_brands = read_table(page_brands_file, 3)
    keys = {key for key, _, _ in rows}
    for key, _, _ in page_brands:
        if key in keys:
            raise InputError(f"{page_brands_file}: {key!r} is a catalogue key")
    keys |= {key for key, _, _ in page_brands}
    mapping = {}
    for icon_set in sets:
        icon_set.check(modules)
        for key, name in read_table(icon_set.map_file, 2):
            if key not in keys:
                raise InputError(f"{icon_set.map_file}: no row has the key {key!r}")
            if key in mapping:
                raise InputError(f"{icon_set.map_file}: {key!r} is mapped by "
                                 f"{mapping[key][0].id} already")
            mapping[key] = (icon_set, name)
    for key, _, _ in page_brands:
        if key not in mapping:
            raise InputError(f"{page_brands_file}: {key!r} is mapped by no set")
    for icon_set in sets:
        if hasattr(icon_set, "prepare"):
            icon_set.prepare(modules, [name for s, name in mapping.values() if s is icon_set])
    overrides = dict(read_table(overrides_file, 2))
    for key in overrides:
        if key not in keys:
            raise InputError(f"{overrides_file}: no row has the key {key!r}")
    font = monogram.Font(font_file)
    icon_cache = {}
    out = []
    for key, title, _ in rows + page_brands:
        if key in mapping:
            icon_set, name = mapping[key]
            if (icon_set.id, name) not in icon_cache:
                icon_cache[icon_set.id, name] = icon_set.path(modules, name)
            out.append((key, title, f"{icon_set.id}:{name}", icon_cache[icon_set.id, name]))
        else:
            chars = overrides.get(key) or monogram.choose(title)
            out.append((key, title, "monogram:" + chars, font.path(chars)))
    return out


def generate_symbols(symbols_file=SYMBOLS, rows_file=ROWS, modules=MODULES, sets=None,
                     page_brands_file=PAGE_BRANDS):
    """[(key, title, hex, path)] of the symbols, in ascending byte order of
    key: each a Font Awesome Free solid icon, for what is not a brand. No
    symbol may take a brand's key."""
    sets = iconsets.SETS if sets is None else sets
    brands = {key for key, _, _ in read_table(rows_file, 3) + read_table(page_brands_file, 3)}
    fa = next(s for s in sets if s.id == "fa")
    fa.check(modules)
    out = []
    for key, title, name in sorted(read_table(symbols_file, 3)):
        if not name.startswith("solid/"):
            raise InputError(f"{symbols_file}: {key!r} must name a solid icon")
        if key in brands:
            raise InputError(f"{symbols_file}: {key!r} is a brand's key")
        out.append((key, title, SYMBOL_HEX, fa.path(modules, name)))
    return out


def notes(glyphs, page_brands, modules=MODULES, sets=None):
    """The text of catalogue/glyphs/README: where the glyphs come from (each
    set's own release, and the npm package that holds it), under which
    licence, and how many rows and page brands each source draws."""
    sets = iconsets.SETS if sets is None else sets
    counts = {}
    for key, _, source, _ in glyphs:
        kind = 1 if key in page_brands else 0
        counts.setdefault(source.split(":")[0], [0, 0])[kind] += 1
    rows = [g for g in glyphs if g[0] not in page_brands]
    lines = [
        'SET.tsv: one line a glyph, "key<TAB>path", in ascending byte order of key:',
        "the glyphs of one icon set (monogram.tsv: the letter tiles), for the rows",
        "of ../rows.tsv and the brands of ../page_brands.tsv that it draws. The path",
        "is SVG path data in a 24 by 24 box. The build joins the files into one table.",
        "",
        "Generated by tools/glyphs/generate.py; do not edit by hand. To regenerate",
        "(needs /usr/bin/python3 with python3-fonttools, fonts-inter and inkscape):",
        "",
        "    (cd tools/glyphs && npm ci) && tools/glyphs/generate.py",
        "",
        f"Sources ({len(rows)} rows, {len({d for *_, d in rows})} distinct glyphs; "
        f"{len(page_brands)} page brands):",
        "",
    ]
    for icon_set in sets:
        n, extra = counts.get(icon_set.id, [0, 0])
        more = f" and {extra} page brands" if extra else ""
        lines.append(f"- {n:4} rows{more}  {icon_set.id}.tsv: {icon_set.title} "
                     f"{icon_set.release(modules)} (npm {icon_set.package} {icon_set.version}),")
        lines.append(f"             by {icon_set.creator}; {icon_set.licence}, {icon_set.licence_url}")
    lines.append(f"- {counts.get('monogram', [0])[0]:4} rows  monogram.tsv: a rounded square with "
                 "letters cut out in Inter Bold 3.019")
    lines.append("             (Debian fonts-inter), by The Inter Project Authors; SIL OFL 1.1,")
    lines.append("             https://openfontlicense.org/open-font-license-official-text/")
    lines.append("")
    lines.append("../symbols.tsv: the symbols for what is not a brand (an e-mail address, a")
    lines.append("web site, ...), each a solid icon of Font Awesome Free listed in")
    lines.append("tools/glyphs/symbols-map.tsv; they are no catalogue rows.")
    lines.append("")
    lines.append("Every icon was rescaled into the box and merged into one path filled with")
    lines.append("the nonzero rule. See ../NOTICE for the full attribution.")
    return "\n".join(lines) + "\n"


MONOGRAM_SOURCE = "Monogram, Inter Bold 3.019, SIL OFL 1.1"
# The monograms' home page (the font's) and licence address, for sets.tsv.
MONOGRAM_LINKS = ("https://rsms.me/inter/",
                  "https://openfontlicense.org/open-font-license-official-text/")


def set_rows(modules=MODULES, sets=None):
    """The lines of catalogue/sets.tsv, by set: "set<TAB>credit<TAB>home
    page<TAB>licence address<TAB>change note". The credit names the set with
    its own release ("NAME RELEASE (STYLE), LICENCE"); the change note is
    "modified" where the licence asks a credit to say that the work was
    changed, else "-"."""
    sets = iconsets.SETS if sets is None else sets
    lines = {}
    for s in sets:
        name, _, style = s.title.partition(" (")
        label = f"{name} {s.release(modules)}" + (f" ({style}" if style else "")
        note = "modified" if s.licence in iconsets.MARK_CHANGES else "-"
        lines[s.id] = f"{label}, {s.licence}\t{s.home}\t{s.licence_url}\t{note}"
    lines["monogram"] = "\t".join((MONOGRAM_SOURCE, *MONOGRAM_LINKS, "-"))
    return "".join(f"{k}\t{lines[k]}\n" for k in sorted(lines))


def write_catalogue(glyphs, symbols, page_brands, folder, modules=MODULES, sets=None):
    """Into the catalogue folder: glyphs/SET.tsv ("key<TAB>path" a glyph, in
    key order), glyphs/README (the notes), sets.tsv (set_rows) and
    symbols.tsv ("key<TAB>title<TAB>hex<TAB>path" a symbol). A folder of
    glyph files is replaced whole."""
    sets = iconsets.SETS if sets is None else sets
    by_set = {s.id: [] for s in sets}
    by_set["monogram"] = []
    for key, _, source, d in glyphs:
        by_set[source.split(":")[0]].append(f"{key}\t{d}\n")
    files = {os.path.join("glyphs", f"{set_id}.tsv"): "".join(sorted(lines))
             for set_id, lines in by_set.items()}
    files[os.path.join("glyphs", "README")] = notes(glyphs, page_brands, modules, sets)
    files["sets.tsv"] = set_rows(modules, sets)
    files["symbols.tsv"] = "".join("\t".join(symbol) + "\n" for symbol in symbols)
    glyph_folder = os.path.join(folder, "glyphs")
    os.makedirs(glyph_folder, exist_ok=True)
    for name in os.listdir(glyph_folder):
        if os.path.join("glyphs", name) not in files:
            os.remove(os.path.join(glyph_folder, name))
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def write_gallery(glyphs, rows_files, folder, per_page=165):
    """Review pages, one series a source set: every glyph with its key and
    title, in its colour on a light and a dark card, plus its icon. Written
    as SET-NN.html (monogram-NN.html for the letter tiles)."""
    colours = {key: hex_ for rows_file in rows_files for key, _, hex_ in read_table(rows_file, 3)}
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
    by_set = {}
    for glyph in glyphs:
        by_set.setdefault(glyph[2].split(":")[0], []).append(glyph)
    for set_id, series in by_set.items():
        pages = [series[i:i + per_page] for i in range(0, len(series), per_page)]
        for number, page in enumerate(pages, 1):
            cells = []
            for key, title, source, d in page:
                svg = f'<svg viewBox="0 0 24 24"><path fill="#{colours[key]}" d="{d}"/></svg>'
                cells.append(
                    f'<div class="c"><div class="p"><div class="l">{svg}</div>'
                    f'<div class="d">{svg}</div></div>'
                    f'<div class="k">{html.escape(key)}</div>'
                    f'<div class="t">{html.escape(title)}</div>'
                    f'<div class="s">{html.escape(source.split(":", 1)[1])}</div></div>')
            with open(os.path.join(folder, f"{set_id}-{number:02d}.html"), "w",
                      encoding="utf-8") as f:
                f.write(f'<!doctype html><meta charset="utf-8"><title>{set_id} {number}'
                        f'</title><style>{style}</style><div class="g">'
                        + "\n".join(cells) + "</div>\n")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=CATALOGUE,
                        help="the catalogue folder to write glyphs/, sets.tsv and symbols.tsv into")
    parser.add_argument("--rows", default=ROWS)
    parser.add_argument("--page-brands", default=PAGE_BRANDS)
    parser.add_argument("--font", default=FONT)
    parser.add_argument("--modules", default=MODULES, help="the npm packages' folder")
    parser.add_argument("--gallery", help="also write review pages into this folder")
    args = parser.parse_args(argv)
    try:
        glyphs = generate(rows_file=args.rows, modules=args.modules, font_file=args.font,
                          page_brands_file=args.page_brands)
        symbols = generate_symbols(rows_file=args.rows, modules=args.modules,
                                   page_brands_file=args.page_brands)
        page_brands = {key for key, _, _ in read_table(args.page_brands, 3)}
    except (InputError, iconsets.SetError, onepath.IconError, monogram.MonogramError,
            svgpath.PathError, OSError) as e:
        print(f"generate.py: {e}", file=sys.stderr)
        return 1
    try:
        write_catalogue(glyphs, symbols, page_brands, args.out, args.modules)
        if args.gallery:
            write_gallery(glyphs, [args.rows, args.page_brands], args.gallery)
    except OSError as e:
        print(f"generate.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
