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
CHECKED_IN = os.path.join(CATALOGUE, "paths.tsv")
# Written beside the paths, and checked in as well.
BESIDE = ["paths.README", "sets.tsv", "sources.tsv", "symbols.tsv"]
FONT = "/usr/share/fonts/opentype/inter/Inter-Bold.otf"


def run(out, *args, seed="0", cwd=None):
    env = dict(os.environ, PYTHONHASHSEED=seed)
    return subprocess.run(["/usr/bin/python3", GENERATOR, "--out", out, *args],
                          env=env, cwd=cwd, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class CheckedInTest(unittest.TestCase):
    def test_checked_in_paths_are_what_the_generator_writes(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "paths.tsv")
            result = run(out)
            self.assertEqual(result.returncode, 0, result.stderr)
            fresh, checked_in = read(out).splitlines(), read(CHECKED_IN).splitlines()
            for new, old in zip(fresh, checked_in):
                if new != old:
                    key = old.split(b"\t")[0].decode()
                    self.fail(f"catalogue/paths.tsv differs from the generator from row "
                              f"{key!r} on; run tools/glyphs/generate.py and commit the result")
            self.assertEqual(len(fresh), len(checked_in), "number of rows differs")
            for name in BESIDE:
                self.assertEqual(read(os.path.join(tmp, name)),
                                 read(os.path.join(CATALOGUE, name)),
                                 f"catalogue/{name} differs from the generator's; "
                                 "run tools/glyphs/generate.py and commit the result")


class ReadmeTest(unittest.TestCase):
    def test_readme_gives_the_count_of_each_source(self):
        counts = {}
        with open(os.path.join(CATALOGUE, "sources.tsv"), encoding="utf-8") as f:
            for line in f:
                source = line.rstrip("\n").split("\t")[1]
                counts[source] = counts.get(source, 0) + 1
        with open(os.path.join(CATALOGUE, "sets.tsv"), encoding="utf-8") as f:
            names = dict(line.rstrip("\n").split("\t")[:2] for line in f)
        # The catalogue's page of the documentation, which the README links.
        with open(os.path.join(TOP, "docs", "catalogue.md"), encoding="utf-8") as f:
            section = f.read()
        marks = sum(n for s, n in counts.items() if s != "monogram")
        self.assertIn(f"{marks} rows draw the brand's own mark", section)
        self.assertIn(f"the other {counts['monogram']} a monogram", section)
        for source, n in counts.items():
            # The table names each source as sets.tsv does, without its licence.
            name = names[source].split(",")[0].split(" (")[0]
            if source == "monogram":
                name = "monograms, Inter Bold"
            rows = [l for l in section.splitlines() if l.startswith(f"| {name}")]
            self.assertEqual(len(rows), 1, name)
            self.assertTrue(rows[0].endswith(f"| {n} |"), rows[0])


class DeterminismTest(unittest.TestCase):
    def test_same_inputs_give_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            first, second = os.path.join(a, "paths.tsv"), os.path.join(b, "paths.tsv")
            for out, seed, cwd in ((first, "1", a), (second, "2", b)):
                result = run(out, seed=seed, cwd=cwd)
                self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(read(first), read(second))

    def test_a_font_file_that_differs_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            # The same font with one byte more: still readable, but not the
            # file the monograms were drawn from.
            font = os.path.join(tmp, "Inter-Bold.otf")
            with open(font, "wb") as f:
                f.write(read(FONT) + b"\0")
            out = os.path.join(tmp, "paths.tsv")
            result = run(out, "--font", font)
            self.assertEqual(result.returncode, 1)
            self.assertIn("SHA-256", result.stderr)
            self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
