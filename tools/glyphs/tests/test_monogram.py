#!/usr/bin/python3
"""Monogram letters are holes in the square, under the page's fill rule.

The page fills glyphs with the default nonzero rule. With the even-odd rule
a letter inside the square is a hole and its counters are filled whatever
the winding, so a monogram is right when both rules draw the same pixels.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import generate  # noqa: E402
import monogram  # noqa: E402
import render  # noqa: E402

CELL = 48  # pixels a glyph


def grid(paths, fill_rule=None):
    """All paths side by side in one image, CELL pixels each."""
    columns = 24
    rows = (len(paths) + columns - 1) // columns
    body = "".join(
        f'<path transform="translate({24 * (i % columns)} {24 * (i // columns)})" '
        f'd="{d}"{f" fill-rule={chr(34)}{fill_rule}{chr(34)}" if fill_rule else ""}/>'
        for i, d in enumerate(paths))
    w, h = 24 * columns, 24 * rows
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{columns * CELL}" '
            f'height="{rows * CELL}" viewBox="0 0 {w} {h}">{body}</svg>')


def opaque(image, x, y):
    """Whether the pixel at box coordinates (x, y) of a CELL-sized glyph is filled."""
    w, _, a = image
    return a[int(y * CELL / 24) * w + int(x * CELL / 24)] > 200


class MonogramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.font = monogram.Font(generate.FONT)

    def one(self, chars):
        d = self.font.path(chars)
        return render.alpha(render.svg("0 0 24 24", [d], CELL))

    def test_every_monogram_of_the_catalogue_cuts_its_letters(self):
        glyphs = generate.generate()
        paths = sorted({d for _, _, source, d in glyphs if source.startswith("monogram:")})
        _, _, nonzero = render.alpha(grid(paths))
        _, _, evenodd = render.alpha(grid(paths, "evenodd"))
        differ = sum(1 for a, b in zip(nonzero, evenodd) if abs(a - b) > 64)
        self.assertEqual(differ, 0, "a letter fills where it should cut, or a counter is empty")

    def test_counter_filled_stroke_cut(self):
        # (characters, a point in a counter, a point in a stroke), in box units;
        # the font's letters at these sizes put them there.
        cases = [
            ("O", (12, 12), (12, 6.6)),
            ("D", (11, 12), (7.6, 12)),
            ("0", (12, 12), (12, 6.6)),
            ("B", (11, 9), (7.6, 12)),
            ("A", (12, 11), (7.5, 17.5)),
        ]
        for chars, counter, stroke in cases:
            with self.subTest(chars):
                image = self.one(chars)
                self.assertTrue(opaque(image, *counter), "counter not filled")
                self.assertFalse(opaque(image, *stroke), "stroke not cut")
                self.assertTrue(opaque(image, 2, 12), "square not filled beside the letter")
                self.assertFalse(opaque(image, 0.3, 0.3), "corner outside the rounded square")

    def test_characters_from_the_title(self):
        cases = [
            ("GitHub", "GH"), ("1Password", "1P"), ("C++", "C+"), ("C#", "C#"),
            ("Amazon Web Services", "AW"), ("Game & Watch", "GW"), ("AT&T", "AT"),
            ("zyte", "Z"), ("/e/", "E"), (".NET", "N"), ("PlayStation 5", "P5"),
            ("tado°", "T"), ("V8", "V8"), ("1001Tracklists", "1T"),
            # "-" separates words.
            ("Coca-Cola", "CC"), ("T-Mobile", "TM"),
            # An acronym of two or three capitals stays whole.
            ("BT", "BT"), ("HP", "HP"), ("IBM", "IBM"), ("KFC", "KFC"), ("BSD", "BSD"),
            # A name in capitals of four letters or more keeps two of them.
            ("NASA", "NA"), ("IFTTT", "IF"),
            # So does a name that starts with a run of capitals.
            ("VMware", "VM"), ("JFrog", "JF"), ("STMicroelectronics", "ST"),
            # A run of digits stays whole up to three digits, leading, after a
            # letter, or as the second word.
            # At most three characters in all.
            ("42", "42"), ("99designs", "99"), ("500px", "500"), ("N26", "N26"),
            ("Windows 95", "W95"), ("4chan", "4C"), ("Insta360", "360"),
            ("i18next", "I18"),
            # Capitals are upper-case letters of any script, and only those.
            ("Müller", "M"), ("ŠKODA", "ŠK"),
        ]
        for title, want in cases:
            with self.subTest(title):
                self.assertEqual(monogram.choose(title), want)

    def test_rows_whose_tile_is_set_by_hand(self):
        # Two words whose second is the part people know: the rule's
        # initials ("BS", "WX") would name something else.
        overrides = dict(generate.read_table(generate.OVERRIDES, 2))
        self.assertEqual(overrides["bitcoinsv"], "BSV")
        self.assertEqual(overrides["windowsxp"], "XP")
        self.assertEqual(monogram.choose("Bitcoin SV"), "BS")
        self.assertEqual(monogram.choose("Windows XP"), "WX")

    def test_tiles_that_read_as_their_brand(self):
        # Rows whose mark no permitted set draws legibly at 40 px, each a tile
        # with the letters its brand goes by; the checked-in glyph is that
        # tile.
        cases = [
            ("amazonsqs", "SQS"), ("basicattentiontoken", "BAT"),
            ("privateinternetaccess", "PIA"), ("macos", "mac"), ("notepadplusplus", "N++"),
            ("insta360", "i360"), ("s7airlines", "S7"), ("majorleaguehacking", "MLH"),
            ("myanimelist", "MAL"), ("tryhackme", "THM"), ("opengl", "GL"),
            ("travisci", "TCI"), ("sqlalchemy", "SA"),
            # The rule's own letter.
            ("podman", "P"), ("mongoose", "M"), ("electron", "E"), ("glassdoor", "G"),
        ]
        overrides = dict(generate.read_table(generate.OVERRIDES, 2))
        titles = {key: title for key, title, _ in generate.read_table(generate.ROWS, 3)}
        tiles = dict(generate.read_table(
            os.path.join(generate.CATALOGUE, "glyphs", "monogram.tsv"), 2))
        font = monogram.Font(generate.FONT)
        for key, chars in cases:
            with self.subTest(key):
                self.assertEqual(overrides.get(key) or monogram.choose(titles[key]), chars)
                self.assertEqual(tiles.get(key), font.path(chars))

    def test_crossing_contours_fall_back_to_the_base_letter(self):
        font = monogram.Font(generate.FONT)
        real = font._outline

        def outline(ch):
            name, contours, polys = real(ch)
            if ch == "É":
                # Move the accent (the highest contour) down into the E, as
                # some fonts draw it.
                i = max(range(len(polys)), key=lambda k: min(y for _, y in polys[k]))
                shift = min(y for _, y in polys[i]) - 1000
                c = contours[i]
                contours = list(contours)
                polys = list(polys)
                contours[i] = {"start": (c["start"][0], c["start"][1] - shift),
                               "segments": [(k, [(x, y - shift) for x, y in ps])
                                            for k, ps in c["segments"]]}
                polys[i] = [(x, y - shift) for x, y in polys[i]]
            return name, contours, polys

        font._outline = outline
        self.assertEqual(font.letter("É")[0], "E")
        self.assertEqual(font.letter("Î")[0], "Î")


if __name__ == "__main__":
    unittest.main()
