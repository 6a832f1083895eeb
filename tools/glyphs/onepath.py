"""Icons drawn with several shapes become one path that the page can fill.

The page draws a glyph as a single path with the default nonzero fill rule
and the row's own colour. An icon of another set may have several shapes,
each with its own fill rule and transform, circles and rectangles among
them. Here every shape is turned into outlines in one coordinate space
(transforms applied, arcs and quadratics as cubics), every contour's winding
is set so that the nonzero rule fills what the icon's own rules filled, and
the contours are written as one path placed into the 24 by 24 box.

Shapes that only a stroke, a gradient, a mask or a second colour would draw
are refused: they cannot be one filled path of one colour.
"""

import math
import re
import xml.etree.ElementTree as ET

import svgpath

SVG_NS = "{http://www.w3.org/2000/svg}"

# Steps per curve when a contour is flattened to measure it.
FLATTEN = 16


class IconError(ValueError):
    pass


# -- transforms ------------------------------------------------------------

IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def multiply(m, n):
    """The transform that applies n first, then m (both as a b c d e f)."""
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + c * b2, b * a2 + d * b2,
            a * c2 + c * d2, b * c2 + d * d2,
            a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def apply(m, pt):
    a, b, c, d, e, f = m
    return (a * pt[0] + c * pt[1] + e, b * pt[0] + d * pt[1] + f)


def parse_transform(text):
    m = IDENTITY
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text or ""):
        v = [float(x) for x in re.findall(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", args)]
        if name == "matrix" and len(v) == 6:
            t = tuple(v)
        elif name == "translate":
            t = (1, 0, 0, 1, v[0], v[1] if len(v) > 1 else 0)
        elif name == "scale":
            t = (v[0], 0, 0, v[1] if len(v) > 1 else v[0], 0, 0)
        elif name == "rotate":
            r = math.radians(v[0])
            t = (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)
            if len(v) == 3:
                t = multiply(multiply((1, 0, 0, 1, v[1], v[2]), t), (1, 0, 0, 1, -v[1], -v[2]))
        elif name == "skewX":
            t = (1, 0, math.tan(math.radians(v[0])), 1, 0, 0)
        elif name == "skewY":
            t = (1, math.tan(math.radians(v[0])), 0, 1, 0, 0)
        else:
            raise IconError(f"transform {name!r}")
        m = multiply(m, t)
    return m


# -- outlines --------------------------------------------------------------

def _arc_to_cubics(p0, rx, ry, rotation, large, sweep, p1):
    """An elliptical arc as cubic Bezier pieces [(c1, c2, end)], each at most
    a quarter turn."""
    rx, ry = abs(rx), abs(ry)
    if rx == 0 or ry == 0:
        return [(p0, p1, p1)]
    if p0 == p1:
        return []
    cx, cy, rx, ry, cos, sin, t1, delta = svgpath.arc_center(p0, rx, ry, rotation, large, sweep, p1)
    pieces = max(1, math.ceil(abs(delta) / (math.pi / 2) - 1e-9))
    step = delta / pieces
    k = 4 / 3 * math.tan(step / 4)

    def point(t):
        return (cx + rx * cos * math.cos(t) - ry * sin * math.sin(t),
                cy + rx * sin * math.cos(t) + ry * cos * math.sin(t))

    def deriv(t):
        return (-rx * cos * math.sin(t) - ry * sin * math.cos(t),
                -rx * sin * math.sin(t) + ry * cos * math.cos(t))

    out = []
    for i in range(pieces):
        a, b = t1 + step * i, t1 + step * (i + 1)
        pa, pb, da, db = point(a), point(b), deriv(a), deriv(b)
        end = p1 if i == pieces - 1 else pb
        out.append(((pa[0] + k * da[0], pa[1] + k * da[1]),
                    (pb[0] - k * db[0], pb[1] - k * db[1]), end))
    return out


def contours_of(d, matrix=IDENTITY):
    """Path data as contours: [(start, [("L", p) | ("C", c1, c2, p)])], all
    points absolute and transformed. A contour without a drawn segment is
    left out; every contour is closed."""
    contours = []
    current = None
    for seg in svgpath.segments(d):
        kind = seg[0]
        if kind == "M":
            current = (seg[2], [])
            contours.append(current)
            continue
        if current is None:
            raise IconError("segment before a moveto")
        if kind == "Z":
            current = (seg[2], [])
            contours.append(current)
            continue
        if kind == "L":
            current[1].append(("L", seg[2]))
        elif kind == "C":
            current[1].append(("C", seg[2], seg[3], seg[4]))
        elif kind == "Q":
            p0, c, p1 = seg[1], seg[2], seg[3]
            current[1].append(("C", (p0[0] + 2 / 3 * (c[0] - p0[0]), p0[1] + 2 / 3 * (c[1] - p0[1])),
                               (p1[0] + 2 / 3 * (c[0] - p1[0]), p1[1] + 2 / 3 * (c[1] - p1[1])), p1))
        elif kind == "A":
            for c1, c2, end in _arc_to_cubics(*seg[1:]):
                current[1].append(("C", c1, c2, end))
    out = []
    for start, segs in contours:
        if not segs:
            continue
        start = apply(matrix, start)
        segs = [(s[0],) + tuple(apply(matrix, p) for p in s[1:]) for s in segs]
        out.append((start, segs))
    return out


def _polygon(contour):
    start, segs = contour
    pts = [start]
    cur = start
    for s in segs:
        if s[0] == "L":
            pts.append(s[1])
        else:
            (x0, y0), (x1, y1), (x2, y2), (x3, y3) = cur, s[1], s[2], s[3]
            for k in range(1, FLATTEN + 1):
                t = k / FLATTEN
                u = 1 - t
                pts.append((u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                            u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3))
        cur = s[-1]
    return pts


def area(poly):
    """Shoelace area; positive for clockwise on screen (y pointing down)."""
    return sum(poly[i - 1][0] * poly[i][1] - poly[i][0] * poly[i - 1][1]
               for i in range(len(poly))) / 2


def winding(pt, poly):
    """Winding number of a closed polygon around a point."""
    x, y = pt
    w = 0
    for i in range(len(poly)):
        (x0, y0), (x1, y1) = poly[i - 1], poly[i]
        if y0 <= y < y1 or y1 <= y < y0:
            cross = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)
            if y1 > y0 and cross > 0:
                w += 1
            elif y1 < y0 and cross < 0:
                w -= 1
    return w


def reverse(contour):
    start, segs = contour
    points = [start] + [s[-1] for s in segs]
    out = []
    for i in range(len(segs) - 1, -1, -1):
        s = segs[i]
        begin = points[i]
        if s[0] == "L":
            out.append(("L", begin))
        else:
            out.append(("C", s[2], s[1], begin))
    return (points[-1], out)


def _inner_point(poly):
    """A point just inside a contour, next to the middle of its longest
    edge, on the side that its winding fills."""
    best = max(range(len(poly)), key=lambda i: math.dist(poly[i - 1], poly[i]))
    (x0, y0), (x1, y1) = poly[best - 1], poly[best]
    length = math.dist((x0, y0), (x1, y1)) or 1
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    # For a clockwise contour on screen the inside is to the right.
    nx, ny = -(y1 - y0) / length, (x1 - x0) / length
    eps = 1e-3 * (max(abs(x0 - x1), abs(y0 - y1)) + 1)
    sign = 1 if area(poly) > 0 else -1
    return (mx + sign * nx * eps, my + sign * ny * eps)


def fix_winding(contours, fill_rule):
    """Contours wound so that, filled with the nonzero rule, they cover what
    the shape's own rule covers, with a winding of 0 or 1 everywhere where
    contours nest rather than cross."""
    polys = [_polygon(c) for c in contours]
    out = []
    for i, (contour, poly) in enumerate(zip(contours, polys)):
        probe = _inner_point(poly)
        others = [winding(probe, q) for j, q in enumerate(polys) if j != i]
        if fill_rule == "evenodd":
            depth = sum(1 for w in others if w % 2)
            inside_filled = depth % 2 == 0
        else:
            own = 1 if area(poly) > 0 else -1
            around = sum(others)
            inside_filled = around + own != 0
            outside_filled = around != 0
            if inside_filled == outside_filled:
                # A contour that changes nothing under the icon's rule.
                continue
        # The contour must wind +1 if it starts a filled region, -1 if it
        # cuts a hole; nesting gives the region outside it the other state.
        want_clockwise = inside_filled
        if (area(poly) > 0) != want_clockwise:
            contour = reverse(contour)
        out.append(contour)
    return out


# -- documents -------------------------------------------------------------

_SKIP = {"title", "desc", "metadata", "defs", "namedview", "style"}
_SHAPES = {"path", "circle", "ellipse", "rect", "polygon", "polyline", "line"}


def _local(tag):
    return tag.rsplit("}", 1)[-1]


def _style(el):
    out = {}
    for part in (el.get("style") or "").split(";"):
        if ":" in part:
            k, v = part.split(":", 1)
            out[k.strip()] = v.strip()
    for k in ("fill", "fill-rule", "stroke", "stroke-width", "opacity", "fill-opacity",
              "display", "visibility", "clip-path", "mask", "filter"):
        if el.get(k) is not None and k not in out:
            out[k] = el.get(k).strip()
    return out


def _num(v, default=0.0):
    if v is None:
        return default
    m = re.match(r"\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)", v)
    if not m:
        raise IconError(f"number expected: {v!r}")
    return float(m.group(1))


def _shape_data(el, tag):
    """Path data for a basic shape, as SVG defines each."""
    if tag == "path":
        return el.get("d") or ""
    if tag in ("circle", "ellipse"):
        cx, cy = _num(el.get("cx")), _num(el.get("cy"))
        if tag == "circle":
            rx = ry = _num(el.get("r"))
        else:
            rx, ry = _num(el.get("rx")), _num(el.get("ry"))
        if rx <= 0 or ry <= 0:
            return ""
        return (f"M{cx + rx} {cy}A{rx} {ry} 0 0 1 {cx} {cy + ry}A{rx} {ry} 0 0 1 {cx - rx} {cy}"
                f"A{rx} {ry} 0 0 1 {cx} {cy - ry}A{rx} {ry} 0 0 1 {cx + rx} {cy}Z")
    if tag == "rect":
        x, y = _num(el.get("x")), _num(el.get("y"))
        w, h = _num(el.get("width")), _num(el.get("height"))
        if w <= 0 or h <= 0:
            return ""
        rx, ry = el.get("rx"), el.get("ry")
        rx = _num(rx if rx is not None else ry)
        ry = _num(ry if ry is not None else el.get("rx"))
        rx, ry = min(rx, w / 2), min(ry, h / 2)
        if rx <= 0 or ry <= 0:
            return f"M{x} {y}H{x + w}V{y + h}H{x}Z"
        return (f"M{x + rx} {y}H{x + w - rx}A{rx} {ry} 0 0 1 {x + w} {y + ry}V{y + h - ry}"
                f"A{rx} {ry} 0 0 1 {x + w - rx} {y + h}H{x + rx}A{rx} {ry} 0 0 1 {x} {y + h - ry}"
                f"V{y + ry}A{rx} {ry} 0 0 1 {x + rx} {y}Z")
    if tag in ("polygon", "polyline"):
        v = re.findall(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", el.get("points") or "")
        if len(v) < 4:
            return ""
        pts = [f"{v[i]} {v[i + 1]}" for i in range(0, len(v) - 1, 2)]
        return "M" + "L".join(pts) + "Z"
    return ""


def _is_paint(v):
    return v is not None and v != "none"


def shapes(svg_text):
    """(view box, [(path data, fill rule, transform)]) of the filled shapes
    of an SVG document, in document order."""
    try:
        root = ET.fromstring(svg_text)
    except ET.ParseError as e:
        raise IconError(f"not SVG: {e}")
    box = root.get("viewBox")
    if box:
        view = tuple(float(v) for v in re.split(r"[\s,]+", box.strip()))
    else:
        view = (0.0, 0.0, _num(root.get("width")), _num(root.get("height")))
    out = []
    colours = set()

    def walk(el, matrix, inherited):
        tag = _local(el.tag)
        if tag in _SKIP:
            return
        style = dict(inherited)
        own = _style(el)
        for k in ("clip-path", "mask", "filter"):
            if own.get(k, "none") != "none":
                raise IconError(f"{k} on <{tag}>")
        style.update({k: v for k, v in own.items() if k not in ("opacity",)})
        if own.get("display") == "none" or own.get("visibility") == "hidden":
            return
        for k in ("opacity", "fill-opacity"):
            if k in own and _num(own[k], 1.0) < 0.999:
                raise IconError(f"{k} {own[k]} on <{tag}>")
        matrix = multiply(matrix, parse_transform(el.get("transform")))
        if tag in ("svg", "g", "a", "switch"):
            for child in el:
                walk(child, matrix, style)
            return
        if tag not in _SHAPES:
            raise IconError(f"<{tag}> cannot be drawn as a path")
        fill = style.get("fill", "black")
        stroke = style.get("stroke", "none")
        if _is_paint(stroke) and _num(style.get("stroke-width"), 1.0) > 0:
            raise IconError(f"<{tag}> has a stroke")
        if not _is_paint(fill) or tag == "line":
            return  # a line has no inside to fill
        if fill.startswith("url("):
            raise IconError(f"<{tag}> is filled with {fill}")
        colours.add(fill.lower())
        d = _shape_data(el, tag)
        if d.strip():
            out.append((d, style.get("fill-rule", "nonzero"), matrix))

    walk(root, IDENTITY, {})
    if len(colours) > 1:
        raise IconError("shapes in more than one colour: " + " ".join(sorted(colours)))
    if not out:
        raise IconError("nothing is filled")
    return view, out


def outline(svg_text):
    """(view box, contours) of an SVG document: every filled shape, wound
    for the nonzero rule, in the document's coordinates."""
    view, parts = shapes(svg_text)
    contours = []
    for d, rule, matrix in parts:
        contours.extend(fix_winding(contours_of(d, matrix), rule))
    if not contours:
        raise IconError("nothing is filled")
    return view, contours


def extent(contours):
    xs, ys = [], []
    for poly in (_polygon(c) for c in contours):
        xs.extend(p[0] for p in poly)
        ys.extend(p[1] for p in poly)
    return min(xs), min(ys), max(xs), max(ys)


def write(contours, placement):
    """One path: each contour from an absolute moveto, then relative steps
    taken from the rounded current point, closed with "z"."""
    out = svgpath.Writer()
    for start, segs in contours:
        def page(pt):
            x, y = placement.point(*pt)
            return (svgpath.fixed(x), svgpath.fixed(y))
        out.contour(page(start), [(seg[0], [page(p) for p in seg[1:]]) for seg in segs])
    return out.text()
