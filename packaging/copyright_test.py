#!/usr/bin/python3
"""The copyright file gives every glyph its own set's licence, as Debian's
parser reads it.

    packaging/copyright_test.py SOURCE_DIR

For every glyph of every file catalogue/glyphs/SET.tsv, and for every symbol
of catalogue/symbols.tsv (drawn with the set fa), python3-debian finds the
Files paragraph that applies to the glyph's file, as the format says (the
last paragraph that matches), and that paragraph's licence must be the one
that catalogue/sets.tsv gives the set, with a Copyright field. A paragraph
other than "Files: *" must name only files of one set, so that no set's
glyphs are claimed under another's licence. Every set of sets.tsv has a
paragraph that names its file, and an entry in catalogue/NOTICE with its
address; a fault names the file to change.
"""

import os
import sys

from debian import copyright as dep5

# A licence as a credit in sets.tsv names it, and as the copyright file does.
LICENCES = {"MIT": "Expat", "CC BY 4.0": "CC-BY-4.0", "SIL OFL 1.1": "OFL-1.1",
            "Apache 2.0": "Apache-2.0"}


def glyph_files(source):
    """[(file relative to the source, set, keys)] of every glyph file and of
    the symbols."""
    out = []
    folder = os.path.join(source, "catalogue", "glyphs")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".tsv"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                keys = [line.split("\t")[0] for line in f if line.strip()]
            out.append((f"catalogue/glyphs/{name}", name[:-4], keys))
    with open(os.path.join(source, "catalogue", "symbols.tsv"), encoding="utf-8") as f:
        out.append(("catalogue/symbols.tsv", "fa", [line.split("\t")[0] for line in f]))
    return out


def check(copyright_file, source):
    """The faults found, one text each."""
    with open(copyright_file, encoding="utf-8") as f:
        parsed = dep5.Copyright(f, strict=True)
    with open(os.path.join(source, "catalogue", "sets.tsv"), encoding="utf-8") as f:
        sets = {line.split("\t")[0]: line.rstrip("\n") for line in f if line.strip()}
    faults = []
    files = glyph_files(source)
    set_of = {path: set_key for path, set_key, _ in files}
    for path, set_key, keys in files:
        if set_key not in sets:
            faults.append(f"{path}: no set {set_key} in catalogue/sets.tsv")
            continue
        # The parser resolves a file; every glyph of the file has its answer.
        want = LICENCES.get(sets[set_key].split("\t")[1].rpartition(", ")[2])
        paragraph = parsed.find_files_paragraph(path)
        got = paragraph.license.synopsis if paragraph and paragraph.license else None
        if got != want:
            faults.append(f"{path}: its {len(keys)} glyphs of set {set_key} resolve to "
                          f"licence {got!r}, not {want!r}")
        elif not (paragraph.copyright or "").strip():
            faults.append(f"{path}: its paragraph has no Copyright field")
    # Each set's own paragraph names its file by name, and NOTICE has its
    # entry: a new row of sets.tsv needs both.
    named = {p for paragraph in parsed.all_files_paragraphs() for p in paragraph.files}
    with open(os.path.join(source, "catalogue", "NOTICE"), encoding="utf-8") as f:
        notice = f.read()
    for set_key, line in sets.items():
        path = f"catalogue/glyphs/{set_key}.tsv"
        if path not in named:
            faults.append(f"packaging/copyright: no Files paragraph names {path}; add one "
                          f"with the notice and licence of set {set_key}")
        home = line.split("\t")[2]
        if f"(set {set_key};" not in notice and f"(set {set_key}:" not in notice:
            faults.append(f"catalogue/NOTICE: no entry \"(set {set_key}; ...)\"; add one "
                          f"with its notice, licence and address")
        elif home not in notice:
            faults.append(f"catalogue/NOTICE: the entry of set {set_key} lacks its address {home}")
    for paragraph in parsed.all_files_paragraphs():
        if "*" in paragraph.files:
            continue  # the project's own files, every other paragraph overrides it
        named = {set_of[p] for p in set_of if paragraph.matches(p)}
        if len(named) > 1:
            faults.append(f"the paragraph of {' '.join(paragraph.files)} names the files "
                          f"of several sets: {', '.join(sorted(named))}")
    return faults


def main(argv):
    source = argv[1]
    faults = check(os.path.join(source, "packaging", "copyright"), source)
    for fault in faults:
        print(f"copyright_test.py: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
