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
import onepath  # noqa: E402
import render  # noqa: E402
import svgpath  # noqa: E402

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
    # The symbols are Font Awesome icons too.
    fa = next(s for s in iconsets.SETS if s.id == "fa")
    for _, _, name in generate.read_table(generate.SYMBOLS, 3):
        out.append((fa, name))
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


def doc(body, box="0 0 100 100", root=""):
    return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{box}"{root}>{body}</svg>'


# Small documents, each using one feature that the one path must keep.
SHAPES = [
    ("even-odd ring", doc('<path fill-rule="evenodd" d="M10 10h80v80H10zM30 30h40v40H30z"/>')),
    ("even-odd, three nested squares wound alike",
     doc('<path fill-rule="evenodd" d="M5 5h90v90H5zM20 20h60v60H20zM35 35h30v30H35z"/>')),
    ("nonzero hole wound against", doc('<path d="M10 10h80v80H10zM30 30v40h40V30z"/>')),
    ("nonzero, inner contour wound alike stays filled",
     doc('<path d="M10 10h80v80H10zM30 30h40v40H30z"/>')),
    ("whole shape wound anticlockwise", doc('<path d="M10 10v80h80V10z"/>')),
    ("overlapping shapes of both windings",
     doc('<path d="M10 10h50v50H10z"/><path d="M40 40v50h50V40z"/>')),
    ("even-odd shape over a nonzero one",
     doc('<rect x="5" y="5" width="60" height="60"/>'
         '<path fill-rule="evenodd" d="M35 35h60v60H35zM50 50h30v30H50z"/>')),
    ("circle, ellipse, rounded rect, polygon",
     doc('<circle cx="25" cy="25" r="20"/><ellipse cx="75" cy="25" rx="20" ry="10"/>'
         '<rect x="5" y="55" width="40" height="40" rx="8"/>'
         '<polygon points="55,95 75,55 95,95"/>')),
    ("group transforms and inherited fill rule",
     doc('<g fill-rule="evenodd" transform="translate(50 50) rotate(30)">'
         '<g transform="scale(1.5 .8)"><path d="M-25-25h50v50h-50zM-10-10h20v20h-10z"/>'
         '</g></g>')),
    ("matrix with skew, arcs", doc('<path transform="matrix(1 .3 -.2 1 10 0)" '
                                   'd="M20 50a30 20 0 1 1 60 0a30 20 0 0 1-60 0z"/>')),
    ("invisible shapes are left out",
     doc('<path d="M10 10h80v80H10z"/><path fill="none" d="M0 0h100v100H0z"/>'
         '<path style="display:none" d="M0 0h100v100H0z"/>')),
    ("relative commands, quadratics, smooth curves",
     doc('<path d="m10 50q20-40 40 0t40 0v40h-80zM20 20c10-10 20-10 30 0s20 10 30 0v5H20z"/>')),
]

REFUSED = [
    ("a stroke", doc('<path stroke="red" d="M10 10h80v80H10z"/>')),
    ("a gradient", doc('<path fill="url(#g)" d="M10 10h80v80H10z"/>')),
    ("transparency", doc('<path opacity=".5" d="M10 10h80v80H10z"/>')),
    ("a mask", doc('<path mask="url(#m)" d="M10 10h80v80H10z"/>')),
    ("two colours", doc('<path fill="#f00" d="M10 10h30v30H10z"/>'
                        '<path fill="#fff" d="M50 50h30v30H50z"/>')),
    ("text", doc('<text x="10" y="50">Hi</text>')),
    ("nothing filled", doc('<path fill="none" d="M10 10h80v80H10z"/>')),
]


class MergeTest(unittest.TestCase):
    def test_shapes_become_one_path_that_fills_the_same(self):
        for name, svg in SHAPES:
            with self.subTest(name):
                _, contours = onepath.outline(svg)
                left, top, right, bottom = onepath.extent(contours)
                placement = svgpath.Placement(left, top, right - left, bottom - top)
                d = onepath.write(contours, placement)
                self.assertNotIn("fill-rule", d)
                _, _, want = render.alpha(original_in_box(svg, placement))
                _, _, got = render.alpha(render.svg("0 0 24 24", [d], SIZE))
                differ = sum(1 for a, b in zip(want, got) if abs(a - b) > 128)
                ink = sum(1 for a in want if a > 128)
                self.assertGreater(ink, SIZE * SIZE // 10)
                self.assertLessEqual(differ, max(8, ink // 200), d)

    def test_what_one_filled_path_cannot_draw_is_refused(self):
        for name, svg in REFUSED:
            with self.subTest(name):
                with self.assertRaises(onepath.IconError):
                    onepath.outline(svg)


class ReleaseTest(unittest.TestCase):
    def test_an_icon_the_packaging_keeps_hidden_is_refused(self):
        # The pinned MDI packaging keeps glassdoor for old users only; the
        # release that the set's credit names no longer has it.
        mdi = next(s for s in iconsets.SETS if s.id == "mdi")
        with self.assertRaisesRegex(iconsets.SetError, "glassdoor.*no longer in the set's release"):
            mdi.original(generate.MODULES, "glassdoor")
        self.assertIn("<path", mdi.original(generate.MODULES, "minecraft"))


if __name__ == "__main__":
    unittest.main()
