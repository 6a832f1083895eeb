#!/usr/bin/python3
"""Every row's and page brand's glyph, as checked in, has the form the page
relies on, and comes from the source its table gives."""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import svgpath  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
CATALOGUE = os.path.join(TOP, "catalogue")
ROWS = os.path.join(CATALOGUE, "rows.tsv")
PAGE_BRANDS = os.path.join(CATALOGUE, "page_brands.tsv")
GLYPHS = os.path.join(CATALOGUE, "glyphs")
SYMBOLS = os.path.join(CATALOGUE, "symbols.tsv")
MAPS = os.path.dirname(HERE)
COMMON = os.path.join(os.path.dirname(HERE), "common-services.txt")
# Every letter tile starts with the rounded square.
TILE = "M5.5 1h13a4.5 4.5 0 0 1 4.5 4.5v13"

# Commands, plain decimals with at most five fraction digits, separators.
ALLOWED = re.compile(r"[MmLlHhVvCcSsQqTtAaZz0-9., -]*")
NUMBER = re.compile(r"\d*\.\d+|\d+")
LOW, HIGH = -0.06, 24.06


def table(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f]


def glyph_files():
    """{set: [(key, path)]} of catalogue/glyphs/SET.tsv."""
    return {name[:-4]: table(os.path.join(GLYPHS, name))
            for name in sorted(os.listdir(GLYPHS)) if name.endswith(".tsv")}


class RowsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = table(ROWS)
        cls.page_brands = table(PAGE_BRANDS)
        cls.files = glyph_files()
        cls.set_of = {key: s for s, lines in cls.files.items() for key, _ in lines}
        glyph = {key: d for lines in cls.files.values() for key, d in lines}
        # Every path, the rows' in row order, then the page brands'.
        cls.paths = [[key, glyph[key]] for key, _, _ in cls.rows + cls.page_brands
                     if key in glyph]

    def test_each_row_and_page_brand_in_exactly_one_set_file_in_key_order(self):
        keys = [r[0] for r in self.rows + self.page_brands]
        self.assertEqual(sorted(self.set_of), sorted(keys))
        self.assertEqual(sum(len(lines) for lines in self.files.values()), len(keys))
        sets = {line[0] for line in table(os.path.join(CATALOGUE, "sets.tsv"))}
        self.assertEqual(set(self.files), sets)
        for name, lines in self.files.items():
            with self.subTest(name):
                self.assertEqual([k for k, _ in lines], sorted(k for k, _ in lines))
                for line in lines:
                    self.assertEqual(len(line), 2, line[0])

    def test_paths_are_plain_ascii_path_data(self):
        for key, d in self.paths:
            with self.subTest(key):
                self.assertTrue(d.isascii())
                self.assertIn(d[0], "Mm")
                self.assertTrue(ALLOWED.fullmatch(d), "unexpected character")
                for m in re.finditer(r"\.(\d+)", d):
                    self.assertLessEqual(len(m.group(1)), 5)
                svgpath.parse(d)

    def test_symbols_are_paths_of_their_own_beside_the_rows(self):
        keys = {r[0] for r in self.rows + self.page_brands}
        symbols = table(SYMBOLS)
        self.assertGreaterEqual(len(symbols), 7)
        for key, title, hex_, d in symbols:
            with self.subTest(key):
                self.assertNotIn(key, keys)
                self.assertRegex(hex_, r"^[0-9A-F]{6}$")
                self.assertTrue(title)
                self.assertTrue(ALLOWED.fullmatch(d) and d[0] == "M")
                for x, y in svgpath.end_points(d):
                    self.assertTrue(LOW <= x <= HIGH and LOW <= y <= HIGH, (x, y))
        self.assertEqual([s[0] for s in symbols], sorted(s[0] for s in symbols))

    def test_end_points_stay_in_the_box(self):
        for key, d in self.paths:
            with self.subTest(key):
                for x, y in svgpath.end_points(d):
                    self.assertTrue(LOW <= x <= HIGH and LOW <= y <= HIGH, (x, y))

    def test_rows_that_share_a_title_have_their_own_glyph(self):
        by_title = {}
        path = dict(self.paths)
        for key, title, _ in self.rows:
            by_title.setdefault(title, []).append(key)
        for title, keys in by_title.items():
            if len(keys) > 1:
                with self.subTest(title):
                    self.assertEqual(len({path[k] for k in keys}), len(keys), keys)

    def test_most_common_services_draw_their_own_mark(self):
        path = dict(self.paths)
        with open(COMMON, encoding="utf-8") as f:
            keys = [l.strip() for l in f if l.strip() and not l.startswith("#")]
        self.assertGreaterEqual(len(keys), 150)
        for key in keys:
            self.assertIn(key, path)
        tiles = [k for k in keys if self.set_of[k] == "monogram"]
        self.assertEqual(tiles, [k for k in keys if path[k].startswith(TILE)])
        share = 1 - len(tiles) / len(keys)
        # The share these rows have reached; a tile in place of a mark is a
        # step back.
        self.assertGreaterEqual(share, 0.85, f"letter tiles: {tiles}")

    def test_marks_come_from_their_sets_and_page_brands_only_with_a_page_block(self):
        # (key, set, icon, drawn only on a page with a `page` block)
        cases = [
            ("gitbook", "devicon", "gitbook-original", False),
            ("solid", "tabler", "brand-solidjs", False),
            ("mysql", "tabler", "brand-mysql", False),
            ("nginx", "tabler", "brand-nginx", False),
            ("archiveofourown", "tabler", "brand-ao3", False),
            ("jsonwebtokens", "boxicons", "jwt", False),
            ("chessdotcom", "boxicons", "chess-com", True),
            ("deezer", "fa", "deezer", True),
            ("fediverse", "fa", "fediverse", True),
            ("friendica", "forkawesome", "friendica", True),
            ("funkwhale", "forkawesome", "funkwhale", True),
            ("hackernews", "fa", "hacker-news", True),
            ("huggingface", "fa", "hugging-face", True),
            ("pixelfed", "fa", "pixelfed", True),
            ("bookingdotcom", "tabler", "brand-booking", True),
            ("vinted", "tabler", "brand-vinted", True),
            ("zwift", "tabler", "brand-zwift", True),
        ]
        rows = {r[0] for r in self.rows}
        page_brands = {r[0] for r in self.page_brands}
        for key, set_id, icon, page_only in cases:
            with self.subTest(key):
                self.assertEqual(self.set_of.get(key), set_id)
                mapped = {line[0]: line[1] for line in table(os.path.join(MAPS, f"{set_id}-map.tsv"))
                          if not line[0].startswith("#")}
                self.assertEqual(mapped.get(key), icon)
                self.assertEqual(key in page_brands, page_only)
                self.assertEqual(key in rows, not page_only)

    def test_windows_and_windows11_share_one_glyph(self):
        path = dict(self.paths)
        self.assertEqual(path["windows"], path["windows11"])


if __name__ == "__main__":
    unittest.main()
