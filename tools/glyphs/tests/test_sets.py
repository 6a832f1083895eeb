#!/usr/bin/python3
"""Every mapped icon of every set looks the same as one path.

Each icon is rasterised twice at the same size: from the SVG document its
set ships (its own shapes, transforms and fill rules), looking at the part
of its coordinates that our placement puts into the 24 by 24 box, and from
the one path that the catalogue holds, filled with the page's nonzero rule.
The two coverages must agree but for antialiasing along the edges.
"""

import concurrent.futures
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import generate  # noqa: E402
import iconsets  # noqa: E402
import render  # noqa: E402

SIZE = 96  # pixels a glyph


def original_in_box(svg, placement):
    """The original document, its view box set to the source region that the
    placement maps onto the 24 box, SIZE pixels square."""
    p = placement
    box = f"{-p.tx / p.s:.6f} {-p.ty / p.s:.6f} {24 / p.s:.6f} {24 / p.s:.6f}"
    start = re.search(r"<svg\b[^>]*>", svg)
    tag = re.sub(r'\s(width|height|viewBox|preserveAspectRatio)="[^"]*"', "", start.group(0))
    tag = tag[:-1].rstrip("/") + f' width="{SIZE}" height="{SIZE}" viewBox="{box}">'
    return svg[:start.start()] + tag + svg[start.end():]


def differing_pixels(case):
    """(pixels where the two renderings differ, pixels that either fills)."""
    icon_set, name = case
    svg = icon_set.original(generate.MODULES, name)
    placement, d = icon_set.fitted(generate.MODULES, name)
    _, _, want = render.alpha(original_in_box(svg, placement))
    _, _, got = render.alpha(render.svg("0 0 24 24", [d], SIZE))
    differ = sum(1 for a, b in zip(want, got) if abs(a - b) > 128)
    ink = sum(1 for a, b in zip(want, got) if a > 128 or b > 128)
    return differ, ink


def mapped():
    out = []
    for icon_set in iconsets.SETS:
        for _, name in generate.read_table(icon_set.map_file, 2):
            if (icon_set, name) not in out:
                out.append((icon_set, name))
    return out


class OnePathTest(unittest.TestCase):
    def test_every_mapped_icon_keeps_its_pixels(self):
        cases = mapped()
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            results = list(pool.map(differing_pixels, cases))
        bad = []
        for (icon_set, name), (differ, ink) in zip(cases, results):
            # Rounding to a thousandth of the box moves an edge by well under
            # a pixel; a wrong winding or a lost shape changes whole areas.
            if ink == 0 or differ > max(8, ink // 200):
                bad.append(f"{icon_set.id}:{name} ({differ} of {ink} pixels)")
        self.assertEqual(bad, [])


if __name__ == "__main__":
    unittest.main()
