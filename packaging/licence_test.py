#!/usr/bin/python3
"""The built package credits every icon set and font that the glyphs come from.

    packaging/licence_test.py BUILD_DIR SOURCE_DIR

Builds the Debian package from BUILD_DIR into a scratch folder, unpacks it,
and checks its documentation against SOURCE_DIR/catalogue/sets.tsv: for
every set, the copyright file has the set's stanza under the set's licence
and that licence's full text (for Apache 2.0 the pointer to the copy in
/usr/share/common-licenses, as Debian's policy asks), and NOTICE has the set's entry with its
upstream address. A stanza for a set that sets.tsv does not name fails too,
and so does a glyph file that Debian's parser resolves to another licence
than its set's (copyright_test.py).
"""

import glob
import os
import re
import subprocess
import sys
import tempfile

import copyright_test

# The licence part of a set's credit text, its name in the copyright file,
# and sentences that only the full text holds.
LICENCES = {
    "MIT": ("Expat", ["Permission is hereby granted, free of charge",
                      "THE SOFTWARE IS PROVIDED \"AS IS\""]),
    "CC BY 4.0": ("CC-BY-4.0", ["Attribution 4.0 International Public License",
                                "Section 8 -- Interpretation."]),
    "SIL OFL 1.1": ("OFL-1.1", ["PERMISSION & CONDITIONS",
                                "OTHER DEALINGS IN THE FONT SOFTWARE."]),
    # Debian's policy has the copyright file point at the text that every
    # system holds, rather than repeat it.
    "Apache 2.0": ("Apache-2.0", ["/usr/share/common-licenses/Apache-2.0"]),
}
COMMON_LICENCES = {"Apache-2.0": "/usr/share/common-licenses/Apache-2.0"}


def paragraphs(text):
    """The copyright file's paragraphs, each {field: value}, continuation
    lines unfolded (" ." as an empty line)."""
    out = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.split("\n"):
            if line.startswith((" ", "\t")) and name:
                fields[name] += "\n" + ("" if line.strip() == "." else line.strip())
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        out.append(fields)
    return out


def check(doc, sets_file):
    """The faults found, one text each."""
    faults = []
    try:
        with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
            copyright = paragraphs(f.read())
        with open(os.path.join(doc, "NOTICE"), encoding="utf-8") as f:
            notice = f.read()
    except OSError as e:
        return [f"the package lacks {e.filename}"]
    texts = {p["License"].split("\n")[0]: p["License"] for p in copyright
             if "License" in p and "Files" not in p}
    stanzas = {}
    for p in copyright:
        m = re.match(r"Set (\w+):", p.get("Comment", ""))
        if "Files" in p and m:
            stanzas[m.group(1)] = p
    with open(sets_file, encoding="utf-8") as f:
        sets = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for key, credit, home, *_ in sets:
        licence = credit.rpartition(", ")[2]
        if licence not in LICENCES:
            faults.append(f"set {key}: no known licence in {credit!r}")
            continue
        name, sentences = LICENCES[licence]
        stanza = stanzas.get(key)
        if stanza is None:
            faults.append(f"set {key}: no stanza in the copyright file")
        else:
            if stanza.get("License") != name:
                faults.append(f"set {key}: its stanza's licence is {stanza.get('License')!r}, "
                              f"not {name!r}")
            if not stanza.get("Copyright"):
                faults.append(f"set {key}: its stanza has no copyright line")
        text = texts.get(name, "")
        if name in COMMON_LICENCES and not os.path.exists(COMMON_LICENCES[name]):
            faults.append(f"set {key}: {COMMON_LICENCES[name]} is missing")
        for sentence in sentences:
            if sentence not in text.replace("\n", " "):
                faults.append(f"set {key}: the copyright file lacks the full text of {name}")
                break
        if f"(set {key};" not in notice and f"(set {key}:" not in notice:
            faults.append(f"set {key}: no entry in NOTICE")
        if home not in notice:
            faults.append(f"set {key}: NOTICE lacks its address {home}")
    for key in stanzas.keys() - {s[0] for s in sets}:
        faults.append(f"the copyright file has a stanza for {key}, which sets.tsv lacks")
    return faults


def main(argv):
    build, source = argv[1:3]
    with tempfile.TemporaryDirectory() as tmp:
        run = subprocess.run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"),
                              "-B", os.path.join(tmp, "out")],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        debs = glob.glob(os.path.join(tmp, "out", "*.deb"))
        if run.returncode != 0 or len(debs) != 1:
            print(run.stdout, file=sys.stderr)
            print("licence_test.py: cpack built no package", file=sys.stderr)
            return 1
        subprocess.run(["dpkg-deb", "-x", debs[0], os.path.join(tmp, "root")], check=True)
        doc = os.path.join(tmp, "root", "usr", "share", "doc", "linkpage")
        faults = check(doc, os.path.join(source, "catalogue", "sets.tsv"))
        faults += copyright_test.check(os.path.join(doc, "copyright"), source)
    for fault in faults:
        print(f"licence_test.py: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
