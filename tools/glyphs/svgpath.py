"""SVG path data: parsing, placing into the 24 by 24 glyph box, writing.

Coordinates are written with a fixed number of fraction digits. Internally a
written coordinate is an integer count of 10**-DIGITS units, so that the
current point that a reader reconstructs from relative steps is exactly the
one the writer used: every relative step is taken from the already rounded
current point, and rounding errors never accumulate along a path.
"""

import math
import re

DIGITS = 3
SCALE = 10 ** DIGITS

# How many numbers each command takes per repetition.
ARITY = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2,
         "A": 7, "Z": 0}

_NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_SPACE = " \t\r\n,"


class PathError(ValueError):
    pass


def parse(d):
    """Splits path data into [(letter, [[numbers of one repetition], ...])].

    Arc flags are read as single characters, as path data allows them to be
    written without separators ("a1 1 0 011 1").
    """
    commands = []
    i, n = 0, len(d)

    def skip(i):
        while i < n and d[i] in _SPACE:
            i += 1
        return i

    def read_group(i, letter, arity):
        group = []
        for k in range(arity):
            i = skip(i)
            if letter in "Aa" and k in (3, 4):
                if i < n and d[i] in "01":
                    group.append(int(d[i]))
                    i += 1
                    continue
                raise PathError(f"bad arc flag at {i}")
            m = _NUMBER.match(d, i)
            if not m:
                raise PathError(f"number expected at {i} in {letter}")
            group.append(float(m.group()))
            i = m.end()
        return i, group

    i = skip(i)
    while i < n:
        letter = d[i]
        if letter.upper() not in ARITY:
            raise PathError(f"unexpected {letter!r} at {i}")
        arity = ARITY[letter.upper()]
        i = skip(i + 1)
        groups = []
        if arity:
            i, group = read_group(i, letter, arity)
            groups.append(group)
            i = skip(i)
            while i < n and (d[i].isdigit() or d[i] in "-+."):
                i, group = read_group(i, letter, arity)
                groups.append(group)
                i = skip(i)
        commands.append((letter, groups))
    if not commands or commands[0][0] not in "Mm":
        raise PathError("path does not begin with a moveto")
    return commands


def fixed(v):
    """A coordinate in output units as the integer the writer will use."""
    return math.floor(v * SCALE + 0.5)


def number(q):
    """Writes an integer count of 10**-DIGITS units: "-.5", "12", ".001"."""
    sign = "-" if q < 0 else ""
    q = abs(q)
    whole, frac = divmod(q, SCALE)
    text = "" if whole == 0 and frac else str(whole)
    if frac:
        text += "." + str(frac).rjust(DIGITS, "0").rstrip("0")
    return sign + text


class Writer:
    """Joins commands and numbers with the fewest separators a reader needs."""

    def __init__(self):
        self.parts = []
        self.last = None  # the last number written, or None after a letter
        self.command = None

    def letter(self, c):
        self.parts.append(c)
        self.last = None
        self.command = c

    def repeat(self, c):
        """Writes a command letter unless it repeats the one before it."""
        if self.command == c and c not in "MmZz":
            return
        self.letter(c)

    def num(self, text):
        if self.last is not None:
            if not (text[0] == "-" or (text[0] == "." and "." in self.last)):
                self.parts.append(" ")
        self.parts.append(text)
        self.last = text

    def fixed(self, q):
        self.num(number(q))

    def contour(self, start, steps):
        """One closed contour: an absolute moveto to `start`, then each step
        relative to the rounded current point, then "z". `steps` are (kind,
        points), "L" with one point or "C" with three, all already placed
        and rounded. A last line back to the start is what "z" draws
        anyway, so it is left out."""
        cur = start
        self.letter("M")
        self.fixed(cur[0])
        self.fixed(cur[1])
        if steps and steps[-1][0] == "L" and steps[-1][1][0] == start:
            steps = steps[:-1]
        for kind, qs in steps:
            end = qs[-1]
            if kind == "L":
                if end == cur:
                    continue
                if end[1] == cur[1]:
                    self.repeat("h")
                    self.fixed(end[0] - cur[0])
                elif end[0] == cur[0]:
                    self.repeat("v")
                    self.fixed(end[1] - cur[1])
                else:
                    self.repeat("l")
                    self.fixed(end[0] - cur[0])
                    self.fixed(end[1] - cur[1])
            else:
                self.repeat("c")
                for q in qs:
                    self.fixed(q[0] - cur[0])
                    self.fixed(q[1] - cur[1])
            cur = end
        self.letter("z")

    def text(self):
        return "".join(self.parts)


class Placement:
    """The uniform scale and offset that put a source box into the 24 box."""

    def __init__(self, minx, miny, width, height, size=24.0):
        self.s = size / max(width, height)
        self.tx = (size - width * self.s) / 2 - minx * self.s
        self.ty = (size - height * self.s) / 2 - miny * self.s

    def point(self, x, y):
        return (x * self.s + self.tx, y * self.s + self.ty)


def transform(d, placement):
    """Places path data into the glyph box, keeping every command as it is.

    Absolute commands get the placed, rounded coordinates; relative ones get
    the difference between the placed, rounded point and the rounded current
    point. Arcs keep their rotation and flags and have their radii scaled.
    """
    p = placement
    out = Writer()
    cur = (0.0, 0.0)       # current point in source units
    start = (0.0, 0.0)     # start of the subpath in source units
    rcur = (0, 0)          # current point as written (fixed units)
    rstart = (0, 0)
    first = True
    for letter, groups in parse(d):
        up = letter.upper()
        rel = letter != up
        out.letter(letter)
        if up == "Z":
            cur, rcur = start, rstart
            continue
        for g_index, g in enumerate(groups):
            base = cur

            def absolute(x, y):
                return (base[0] + x, base[1] + y) if rel else (x, y)

            def emit_point(pt):
                tx, ty = p.point(*pt)
                q = (fixed(tx), fixed(ty))
                if rel:
                    out.fixed(q[0] - rcur[0])
                    out.fixed(q[1] - rcur[1])
                else:
                    out.fixed(q[0])
                    out.fixed(q[1])
                return q

            if up == "M":
                if first and g_index == 0:
                    # A leading "m" takes its first pair as absolute; written
                    # relative to the origin it stays so.
                    end = (g[0], g[1])
                else:
                    end = absolute(g[0], g[1])
                q = emit_point(end)
                cur, rcur = end, q
                if g_index == 0:
                    start, rstart = end, q
            elif up == "H":
                x = base[0] + g[0] if rel else g[0]
                qx = fixed(p.point(x, 0)[0])
                out.fixed(qx - rcur[0] if rel else qx)
                cur, rcur = (x, base[1]), (qx, rcur[1])
            elif up == "V":
                y = base[1] + g[0] if rel else g[0]
                qy = fixed(p.point(0, y)[1])
                out.fixed(qy - rcur[1] if rel else qy)
                cur, rcur = (base[0], y), (rcur[0], qy)
            elif up == "A":
                out.fixed(fixed(g[0] * p.s))
                out.fixed(fixed(g[1] * p.s))
                out.fixed(fixed(g[2]))  # rotation in degrees
                out.num(str(g[3]))
                out.num(str(g[4]))
                end = absolute(g[5], g[6])
                q = emit_point(end)
                cur, rcur = end, q
            else:
                pts = [absolute(g[k], g[k + 1]) for k in range(0, len(g), 2)]
                for pt in pts[:-1]:
                    emit_point(pt)
                q = emit_point(pts[-1])
                cur, rcur = pts[-1], q
            first = False
    return out.text()


def segments(d):
    """Yields every drawn segment of path data in absolute coordinates:
    ("L", p0, p1), ("C", p0, c1, c2, p1), ("Q", p0, c, p1) or
    ("A", p0, rx, ry, rotation, large, sweep, p1). A moveto yields
    ("M", p0, p1) and a closepath ("Z", p0, start)."""
    cur = (0.0, 0.0)
    start = cur
    last_c = last_q = None  # reflected control points for S and T
    for index, (letter, groups) in enumerate(parse(d)):
        up = letter.upper()
        rel = letter != up
        if up == "Z":
            yield ("Z", cur, start)
            cur = start
            last_c = last_q = None
            continue
        for g_index, g in enumerate(groups):
            def pt(x, y):
                return (cur[0] + x, cur[1] + y) if rel else (x, y)
            c_next = q_next = None
            if up == "M":
                end = (g[0], g[1]) if index == 0 and g_index == 0 else pt(g[0], g[1])
                yield ("M" if g_index == 0 else "L", cur, end)
                if g_index == 0:
                    start = end
            elif up == "L" or up == "H" or up == "V":
                if up == "H":
                    end = (cur[0] + g[0] if rel else g[0], cur[1])
                elif up == "V":
                    end = (cur[0], cur[1] + g[0] if rel else g[0])
                else:
                    end = pt(g[0], g[1])
                yield ("L", cur, end)
            elif up in "CS":
                if up == "C":
                    c1, c2, end = pt(g[0], g[1]), pt(g[2], g[3]), pt(g[4], g[5])
                else:
                    c1 = (2 * cur[0] - last_c[0], 2 * cur[1] - last_c[1]) if last_c else cur
                    c2, end = pt(g[0], g[1]), pt(g[2], g[3])
                yield ("C", cur, c1, c2, end)
                c_next = c2
            elif up in "QT":
                if up == "Q":
                    c, end = pt(g[0], g[1]), pt(g[2], g[3])
                else:
                    c = (2 * cur[0] - last_q[0], 2 * cur[1] - last_q[1]) if last_q else cur
                    end = pt(g[0], g[1])
                yield ("Q", cur, c, end)
                q_next = c
            else:
                end = pt(g[5], g[6])
                yield ("A", cur, g[0], g[1], g[2], g[3], g[4], end)
            cur = end
            last_c, last_q = c_next, q_next


def end_points(d):
    """Yields the absolute end point of every segment of path data."""
    for seg in segments(d):
        yield seg[-1]


def arc_center(p0, rx, ry, rotation, large, sweep, p1):
    """An arc's centre form from its end-point form (SVG's own algorithm):
    (cx, cy, rx, ry, cos, sin, t1, delta), the radii scaled up where they
    cannot reach, the angles in radians. Both radii must be non-zero and
    the end points apart."""
    phi = math.radians(rotation)
    cos, sin = math.cos(phi), math.sin(phi)
    dx, dy = (p0[0] - p1[0]) / 2, (p0[1] - p1[1]) / 2
    x1, y1 = cos * dx + sin * dy, -sin * dx + cos * dy
    lam = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry)
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1
    den = rx * rx * y1 * y1 + ry * ry * x1 * x1
    coef = math.sqrt(max(0.0, num / den)) * (1 if large != sweep else -1)
    cx1, cy1 = coef * rx * y1 / ry, -coef * ry * x1 / rx
    cx = cos * cx1 - sin * cy1 + (p0[0] + p1[0]) / 2
    cy = sin * cx1 + cos * cy1 + (p0[1] + p1[1]) / 2
    t1 = math.atan2((y1 - cy1) / ry, (x1 - cx1) / rx)
    t2 = math.atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx)
    delta = t2 - t1
    if sweep and delta < 0:
        delta += 2 * math.pi
    elif not sweep and delta > 0:
        delta -= 2 * math.pi
    return cx, cy, rx, ry, cos, sin, t1, delta


def _arc_points(p0, rx, ry, rotation, large, sweep, p1, steps):
    """Points along an arc, from its end-point form."""
    rx, ry = abs(rx), abs(ry)
    if rx == 0 or ry == 0 or p0 == p1:
        return [p1]
    cx, cy, rx, ry, cos, sin, t1, delta = arc_center(p0, rx, ry, rotation, large, sweep, p1)
    out = []
    for k in range(1, steps + 1):
        t = t1 + delta * k / steps
        out.append((cx + rx * cos * math.cos(t) - ry * sin * math.sin(t),
                    cy + rx * sin * math.cos(t) + ry * cos * math.sin(t)))
    return out


def extent(d, steps=32):
    """(minx, miny, maxx, maxy) of the outline that path data draws."""
    xs, ys = [], []
    for seg in segments(d):
        kind, p0, p1 = seg[0], seg[1], seg[-1]
        if kind == "C":
            c1, c2 = seg[2], seg[3]
            pts = []
            for k in range(steps + 1):
                t = k / steps
                u = 1 - t
                pts.append(tuple(u * u * u * p0[i] + 3 * u * u * t * c1[i]
                                 + 3 * u * t * t * c2[i] + t * t * t * p1[i] for i in (0, 1)))
        elif kind == "Q":
            c = seg[2]
            pts = [tuple((1 - t) ** 2 * p0[i] + 2 * (1 - t) * t * c[i] + t * t * p1[i]
                         for i in (0, 1)) for t in (k / steps for k in range(steps + 1))]
        elif kind == "A":
            pts = _arc_points(*seg[1:], steps)
        else:
            pts = [p1]
        for x, y in pts:
            xs.append(x)
            ys.append(y)
    return min(xs), min(ys), max(xs), max(ys)
