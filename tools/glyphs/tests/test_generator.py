#!/usr/bin/python3
"""The generator's output: what is checked in, byte for byte, every time."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(os.path.dirname(HERE), "generate.py")
TOP = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
CATALOGUE = os.path.join(TOP, "catalogue")
# The generator's files in the catalogue folder, all checked in.
WRITTEN = ["sets.tsv", "symbols.tsv"]
FONT = "/usr/share/fonts/opentype/inter/Inter-Bold.otf"


def written(folder):
    """The generator's files under `folder`: glyphs/ and WRITTEN."""
    glyphs = os.path.join(folder, "glyphs")
    names = [os.path.join("glyphs", n) for n in sorted(os.listdir(glyphs))] if os.path.isdir(
        glyphs) else []
    return names + WRITTEN


def run(out, *args, seed="0", cwd=None):
    env = dict(os.environ, PYTHONHASHSEED=seed)
    return subprocess.run(["/usr/bin/python3", GENERATOR, "--out", out, *args],
                          env=env, cwd=cwd, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class CheckedInTest(unittest.TestCase):
    def test_checked_in_glyphs_are_what_the_generator_writes(self):
        with tempfile.TemporaryDirectory() as tmp:
            result = run(tmp)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(written(tmp), written(CATALOGUE),
                             "catalogue/glyphs/ holds other files than the generator writes")
            for name in written(tmp):
                fresh = read(os.path.join(tmp, name)).splitlines()
                checked_in = read(os.path.join(CATALOGUE, name)).splitlines()
                for new, old in zip(fresh, checked_in):
                    if new != old:
                        key = old.split(b"\t")[0].decode()
                        self.fail(f"catalogue/{name} differs from the generator from line "
                                  f"{key!r} on; run tools/glyphs/generate.py and commit the result")
                self.assertEqual(len(fresh), len(checked_in), f"catalogue/{name}: number of lines")


class ReadmeTest(unittest.TestCase):
    def test_readme_gives_the_count_of_each_source(self):
        with open(os.path.join(CATALOGUE, "rows.tsv"), encoding="utf-8") as f:
            rows = {line.split("\t")[0] for line in f}
        counts = {}
        for name in os.listdir(os.path.join(CATALOGUE, "glyphs")):
            if name.endswith(".tsv"):
                with open(os.path.join(CATALOGUE, "glyphs", name), encoding="utf-8") as f:
                    counts[name[:-4]] = sum(1 for line in f if line.split("\t")[0] in rows)
        with open(os.path.join(CATALOGUE, "sets.tsv"), encoding="utf-8") as f:
            names = dict(line.rstrip("\n").split("\t")[:2] for line in f)
        # The catalogue's page of the documentation, which the README links.
        with open(os.path.join(TOP, "docs", "catalogue.md"), encoding="utf-8") as f:
            section = f.read()
        marks = sum(n for s, n in counts.items() if s != "monogram")
        self.assertIn(f"{marks} rows draw the brand's own mark", section)
        self.assertIn(f"the other {counts['monogram']} a monogram", section)
        for source, n in counts.items():
            if n == 0:
                continue
            # The table names each source as sets.tsv does, without its licence.
            name = names[source].split(",")[0].split(" (")[0]
            if source == "monogram":
                name = "monograms, Inter Bold"
            rows_of = [l for l in section.splitlines() if l.startswith(f"| {name}")]
            self.assertEqual(len(rows_of), 1, f"docs/catalogue.md: no row for {name}")
            self.assertTrue(rows_of[0].endswith(f"| {n} |"), rows_of[0])


class DeterminismTest(unittest.TestCase):
    def test_same_inputs_give_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            for out, seed in ((a, "1"), (b, "2")):
                result = run(out, seed=seed, cwd=out)
                self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(written(a), written(b))
            for name in written(a):
                self.assertEqual(read(os.path.join(a, name)), read(os.path.join(b, name)), name)

    def test_a_font_file_that_differs_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            # The same font with one byte more: still readable, but not the
            # file the monograms were drawn from.
            font = os.path.join(tmp, "Inter-Bold.otf")
            with open(font, "wb") as f:
                f.write(read(FONT) + b"\0")
            result = run(tmp, "--font", font)
            self.assertEqual(result.returncode, 1)
            self.assertIn("SHA-256", result.stderr)
            self.assertFalse(os.path.exists(os.path.join(tmp, "glyphs")))


if __name__ == "__main__":
    unittest.main()
