"""Monograms: a rounded square with one or two characters cut out as holes.

The page draws a glyph with the default nonzero fill rule, so a letter is a
hole only if each of its outer contours winds against the square and each of
its counters winds with it. The winding of every contour is measured here
(the font's own convention is not relied on) and corrected where needed.
"""

import re
import unicodedata

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

import svgpath

# The square: 22 by 22, inset by 1, corner radius 4.5; drawn clockwise on
# screen (positive shoelace area with y pointing down).
SQUARE = ("M5.5 1h13a4.5 4.5 0 0 1 4.5 4.5v13a4.5 4.5 0 0 1-4.5 4.5h-13"
          "a4.5 4.5 0 0 1-4.5-4.5v-13a4.5 4.5 0 0 1 4.5-4.5z")

# Letter sizes in box units: the cap height of one character, of two, and
# the widest the ink may be. Ink must stay this far inside the square.
CAP_ONE = 12.0
CAP_TWO = 10.0
WIDTH_ONE = 15.0
WIDTH_TWO = 18.0
MARGIN = 2.5
GAP = 0.06  # extra space between two characters, in ems

# Steps per cubic when a contour is flattened for measuring.
FLATTEN = 12

# Marks kept as a monogram's second character when they follow the first.
MARKS = "+#"


class MonogramError(ValueError):
    pass


def choose(title):
    """The characters of a title's monogram, before any per-row override.

    Two or more words ("-" separates words too): the initials of the first
    two, passing over short lower-case words after the first ("of", "a",
    "de") when there are more; a second word that is a number of up to three
    digits stays whole ("Windows 95": "W95"). One word:
    - an acronym of two or three capitals stays whole ("HP", "IBM");
    - a name in capitals of four letters or more, or one that starts with a
      run of capitals, keeps its first two ("NASA": "NA", "VMware": "VM");
    - a leading number of two or three digits stays whole ("42", "500px":
      "500");
    - otherwise the first character, and a second where the word has one
      that stands out: a capital or digit after a small letter ("GitHub":
      "GH", "1Password": "1P"), with a run of two digits whole ("N26"; a run
      of three stands alone: "Insta360": "360"), or a mark right after the
      first character ("C++": "C+").
    """
    words = []
    for word in re.split(r"[\s&/_-]+", title):
        if any(c.isalnum() for c in word):
            words.append(word)
    if not words:
        raise MonogramError(f"no letter or digit in {title!r}")
    if len(words) > 2:
        # "League of Legends": LL, "Keep a Changelog": KC.
        words = words[:1] + [w for w in words[1:] if not _small_word(w)] or words
    if len(words) >= 2:
        first = next(c for c in words[0] if c.isalnum()).upper()
        second = words[1]
        if second.isdigit() and len(second) <= 3:
            return first + second
        return first + next(c for c in second if c.isalnum()).upper()
    word = words[0]
    start = next(i for i, c in enumerate(word) if c.isalnum())
    first = word[start]
    rest = word[start + 1:]
    if rest and rest[0] in MARKS:
        return (first + rest[0]).upper()
    core = word[start:]
    capitals = core[:next((i for i, c in enumerate(core) if not c.isupper()), len(core))]
    if start == 0 and core.isalpha() and core.isupper():
        return core if len(core) <= 3 else core[:2]
    if start == 0 and len(capitals) >= 2 and core[len(capitals)].islower():
        # "VMware", "JFrog", "STMicroelectronics".
        return core[:2]
    number = re.match(r"\d+", core)
    if number and 2 <= len(number.group()) <= 3:
        return number.group()
    for i, (prev, c) in enumerate(zip(word[start:], rest)):
        if c.isdigit() and prev.isalpha():
            # At most three characters: "N26", but "Insta360": "360".
            digits = re.match(r"\d+", rest[i:]).group()
            if len(digits) <= 2:
                return (first + digits).upper()
            return digits if len(digits) == 3 else (first + c).upper()
        if (c.isupper() and (prev.islower() or prev.isdigit())) or \
                (c.isalpha() and prev.isdigit()):
            return (first + c).upper()
    return first.upper()


def _small_word(word):
    return word.isalpha() and word.islower() and len(word) <= 3


class _Contours(BasePen):
    """Collects a glyph's contours as lists of segments in font units."""

    def __init__(self, glyphset):
        super().__init__(glyphset)
        self.contours = []

    def _moveTo(self, pt):
        self.contours.append({"start": pt, "segments": []})

    def _lineTo(self, pt):
        self.contours[-1]["segments"].append(("L", [pt]))

    def _curveToOne(self, p1, p2, p3):
        self.contours[-1]["segments"].append(("C", [p1, p2, p3]))

    def _closePath(self):
        pass

    _endPath = _closePath


def _polygon(contour):
    pts = [contour["start"]]
    cur = contour["start"]
    for kind, ps in contour["segments"]:
        if kind == "L":
            pts.append(ps[0])
        else:
            (x0, y0), (x1, y1), (x2, y2), (x3, y3) = cur, *ps
            for k in range(1, FLATTEN + 1):
                t = k / FLATTEN
                u = 1 - t
                pts.append((u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                            u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3))
        cur = ps[-1]
    if pts[-1] == pts[0]:
        pts.pop()
    return pts


def _area(poly):
    """Shoelace area; positive for counter-clockwise with y pointing up."""
    return sum(poly[i - 1][0] * poly[i][1] - poly[i][0] * poly[i - 1][1]
               for i in range(len(poly))) / 2


def _inside(pt, poly):
    x, y = pt
    hit = False
    for i in range(len(poly)):
        (x0, y0), (x1, y1) = poly[i - 1], poly[i]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def _cross(a, b, c, d):
    """Whether segments ab and cd cross at a point inside both."""
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    d1, d2 = orient(c, d, a), orient(c, d, b)
    d3, d4 = orient(a, b, c), orient(a, b, d)
    return d1 * d2 < 0 and d3 * d4 < 0


def _edges(poly):
    return [(poly[i - 1], poly[i]) for i in range(len(poly))]


def overlapping(polys):
    """Whether any two contours cross, or a contour crosses itself."""
    boxes = [(min(p[0] for p in q), min(p[1] for p in q),
              max(p[0] for p in q), max(p[1] for p in q)) for q in polys]
    edges = [_edges(q) for q in polys]
    for i in range(len(polys)):
        for j in range(i, len(polys)):
            a, b = boxes[i], boxes[j]
            if a[0] > b[2] or b[0] > a[2] or a[1] > b[3] or b[1] > a[3]:
                continue
            for m, (p, q) in enumerate(edges[i]):
                for n, (r, s) in enumerate(edges[j]):
                    if i == j and abs(m - n) <= 1 or i == j and {m, n} == {0, len(edges[i]) - 1}:
                        continue
                    if _cross(p, q, r, s):
                        return True
    return False


def _reverse(contour):
    pts = [contour["start"]]
    for _, ps in contour["segments"]:
        pts.extend(ps)
    # pts holds every on- and off-curve point in drawing order; rebuild the
    # segments backwards from the last on-curve point.
    segments = []
    end = len(pts) - 1
    for kind, ps in reversed(contour["segments"]):
        if kind == "L":
            segments.append(("L", [pts[end - 1]]))
            end -= 1
        else:
            segments.append(("C", [pts[end - 1], pts[end - 2], pts[end - 3]]))
            end -= 3
    return {"start": pts[-1], "segments": segments}


class Font:
    """Inter Bold's outlines, prepared for cutting out of the square."""

    def __init__(self, path):
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.cap = self.font["OS/2"].sCapHeight
        self.em = self.font["head"].unitsPerEm
        self.cache = {}

    def _outline(self, ch):
        name = self.cmap.get(ord(ch))
        if name is None:
            raise MonogramError(f"the font has no {ch!r}")
        pen = _Contours(self.glyphs)
        self.glyphs[name].draw(pen)
        contours = [c for c in pen.contours if c["segments"]]
        polys = [_polygon(c) for c in contours]
        return name, contours, polys

    def letter(self, ch):
        """(character used, contours wound as holes, advance width).

        Contours come back wound so that, once y is flipped for the page,
        outer contours run against the square and counters with it, each the
        opposite of the contour around it. A
        character whose contours cross falls back to its base letter.
        """
        if ch in self.cache:
            return self.cache[ch]
        used = ch
        name, contours, polys = self._outline(ch)
        if overlapping(polys):
            base = unicodedata.normalize("NFD", ch)[0]
            if base == ch:
                raise MonogramError(f"{ch!r} has overlapping contours")
            used = base
            name, contours, polys = self._outline(base)
            if overlapping(polys):
                raise MonogramError(f"{base!r} has overlapping contours")
        fixed = []
        for i, (contour, poly) in enumerate(zip(contours, polys)):
            depth = sum(1 for j, other in enumerate(polys)
                        if j != i and _inside(poly[0], other))
            # With y up, counter-clockwise is positive area; flipping y for
            # the page flips the sign, so a counter-clockwise contour ends up
            # against the square. Outer contours (even depth) must.
            want_ccw_up = depth % 2 == 0
            if (_area(poly) > 0) != want_ccw_up:
                contour = _reverse(contour)
            fixed.append(contour)
        advance = self.font["hmtx"][name][0]
        result = (used, fixed, advance)
        self.cache[ch] = result
        return result

    def path(self, chars):
        """The monogram's path data for one or two characters."""
        letters = [self.letter(c) for c in chars]
        # Lay the characters out on one baseline, in font units.
        placed = []
        x = 0.0
        for used, contours, advance in letters:
            placed.append((x, contours))
            x += advance + GAP * self.em
        xs, ys = [], []
        for dx, contours in placed:
            for c in contours:
                for _, ps in [("M", [c["start"]])] + c["segments"]:
                    for px, py in ps:
                        xs.append(px + dx)
                        ys.append(py)
        left, right = min(xs), max(xs)
        low, high = min(ys), max(ys)
        one = len(chars) == 1
        s = (CAP_ONE if one else CAP_TWO) / self.cap
        s = min(s, (WIDTH_ONE if one else WIDTH_TWO) / (right - left))
        # Centre the ink across, the cap height up and down; then keep any
        # accent or tail inside the square.
        inner = (MARGIN, 24 - MARGIN)
        s = min(s, (inner[1] - inner[0]) / (high - low))
        ox = 12 - (left + right) / 2 * s
        oy = 12 + self.cap / 2 * s  # page y = oy - font y * s
        top, bottom = oy - high * s, oy - low * s
        if top < inner[0]:
            oy += inner[0] - top
        elif bottom > inner[1]:
            oy -= bottom - inner[1]

        out = svgpath.Writer()
        out.parts.append(SQUARE)
        for dx, contours in placed:
            for c in contours:
                def page(pt):
                    return (svgpath.fixed(ox + (pt[0] + dx) * s),
                            svgpath.fixed(oy - pt[1] * s))
                out.contour(page(c["start"]), [(kind, [page(p) for p in ps]) for kind, ps in c["segments"]])
        return out.text()
