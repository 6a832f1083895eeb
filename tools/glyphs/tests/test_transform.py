#!/usr/bin/python3
"""Placing icon paths into the glyph box keeps their shape.

Each source path is rendered in its own box and, transformed, in the 24 by 24
box, both at the same pixel size; the two images must match. A box that is
wider or taller than square is centred, as the renderer centres a view box.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import render  # noqa: E402
import svgpath  # noqa: E402

WIDE = (0, 0, 640, 512)
TALL = (0, 0, 256, 512)
SHIFTED = (-40, 30, 448, 512)

# (name, box, path): every command, in absolute and in relative form.
CASES = [
    ("M and L", WIDE, "M100 100L540 100L320 400Z"),
    ("m and l, implicit lines", WIDE, "m100 100 440 0-220 300z"),
    ("H and V", WIDE, "M100 100H500V400H100Z"),
    ("h and v", WIDE, "m100 100h400v300h-400z"),
    ("C", WIDE, "M100 400C100 100 540 100 540 400Z"),
    ("c", WIDE, "m100 400c0-300 440-300 440 0z"),
    ("S", WIDE, "M100 300C150 100 250 100 320 300S490 500 540 300Z"),
    ("s", WIDE, "m100 300c50-200 150-200 220 0s170 200 220 0z"),
    ("Q", WIDE, "M100 400Q320 20 540 400Z"),
    ("q", WIDE, "m100 400q220-380 440 0z"),
    ("T", WIDE, "M60 300Q160 100 260 300T460 300T600 250L600 450L60 450Z"),
    ("t", WIDE, "m60 300q100-200 200 0t200 0 140-50v200h-540z"),
    ("A, both flags", WIDE, "M150 200A130 130 0 1 1 350 200ZM400 350A130 130 0 0 0 600 350Z"),
    ("a, rotated ellipse", WIDE, "m180 256a150 80 30 1 1 280 0a150 80 30 0 1-280 0z"),
    ("a, flags without separators", WIDE, "m180 256a150 80 30 11280 0 150 80 30 01-280 0z"),
    ("m after z starts from the subpath's start", WIDE,
     "M100 100h150v150h-150zm250 0h150v150h-150zm-250 200h400v100h-400z"),
    ("counter", WIDE, "M100 50h440v400H100zM200 150v200h240V150z"),
    ("exponents, plus signs, commas", WIDE, "M1e2,1e2L+540,100,320,4e2z"),
    ("tall box, centred across", TALL, "M20 20h216v472H20zm40 40v392h136V60z"),
    ("box that does not start at 0", SHIFTED, "M-40 30h448v512h-448zm100 100l248 0-124 312z"),
]

SIZE = 192


def box_text(box):
    return " ".join(str(v) for v in box)


class TransformTest(unittest.TestCase):
    def test_rendering_is_unchanged(self):
        for name, box, d in CASES:
            with self.subTest(name):
                placed = svgpath.transform(d, svgpath.Placement(*box))
                w, h, want = render.alpha(render.svg(box_text(box), [d], SIZE))
                _, _, got = render.alpha(render.svg("0 0 24 24", [placed], SIZE))
                self.assertGreater(sum(1 for a in want if a > 128), SIZE * SIZE // 20,
                                   "the case draws too little to compare")
                worst = max(abs(a - b) for a, b in zip(want, got))
                self.assertLessEqual(worst, 24, f"{name}: {placed}")

    def test_long_relative_chain_does_not_drift(self):
        # A thousand steps of a length that does not round exactly: relative
        # steps must be taken from the written, rounded current point.
        d = "m10 10" + "l.3.1" * 1000 + "h.7" * 500 + "v-.3" * 500
        box = WIDE
        place = svgpath.Placement(*box)
        *_, last = svgpath.end_points(svgpath.transform(d, place))
        want = place.point(10 + 300 + 350, 10 + 100 - 150)
        self.assertAlmostEqual(last[0], want[0], delta=1 / svgpath.SCALE)
        self.assertAlmostEqual(last[1], want[1], delta=1 / svgpath.SCALE)

    def test_leading_relative_moveto_is_absolute(self):
        # "m" first in a path takes its first pair as absolute; it must stay
        # at the same place once placed, and so must its implicit lines.
        place = svgpath.Placement(*WIDE)
        points = list(svgpath.end_points(svgpath.transform("m320 256 64 0 0 64", place)))
        for got, src in zip(points, [(320, 256), (384, 256), (384, 320)]):
            want = place.point(*src)
            self.assertAlmostEqual(got[0], want[0], delta=1 / svgpath.SCALE)
            self.assertAlmostEqual(got[1], want[1], delta=1 / svgpath.SCALE)


class ExtentTest(unittest.TestCase):
    """The outline's extent, by which icons that leave their box are fitted."""

    def test_extent_follows_curves_and_arcs(self):
        cases = [
            ("circle of two arcs", "M100 256a100 100 0 1 0 200 0a100 100 0 1 0-200 0z",
             (100, 156, 300, 356)),
            ("small arc bulging down", "M0 0A50 50 0 0 0 100 0", (0, 0, 100, 50)),
            ("same arc, other sweep", "M0 0A50 50 0 0 1 100 0", (0, -50, 100, 0)),
            ("radius too small is scaled up", "M0 0A10 10 0 0 0 100 0", (0, 0, 100, 50)),
            ("cubic", "M0 0C0 100 100 100 100 0", (0, 0, 100, 75)),
            ("reflected cubic", "M0 0C0 50 50 50 50 0S100-50 100 0", (0, -37.5, 100, 37.5)),
            ("quadratic", "M0 0Q50 100 100 0", (0, 0, 100, 50)),
            ("reflected quadratic", "M0 0Q25 50 50 0T100 0", (0, -25, 100, 25)),
        ]
        for name, d, want in cases:
            with self.subTest(name):
                got = svgpath.extent(d)
                for g, w in zip(got, want):
                    self.assertAlmostEqual(g, w, delta=0.2)


class ParseTest(unittest.TestCase):
    def test_rejects_malformed_data(self):
        for d in ["L1 2", "M1", "M1 2x3", "M0 0a1 1 0 2 0 1 1", ""]:
            with self.subTest(d):
                with self.assertRaises(svgpath.PathError):
                    svgpath.parse(d)


if __name__ == "__main__":
    unittest.main()
