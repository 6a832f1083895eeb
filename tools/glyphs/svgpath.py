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


def end_points(d):
    """Yields the absolute end point of every segment of path data."""
    cur = (0.0, 0.0)
    start = cur
    for index, (letter, groups) in enumerate(parse(d)):
        up = letter.upper()
        rel = letter != up
        if up == "Z":
            cur = start
            yield cur
            continue
        for g_index, g in enumerate(groups):
            if up == "H":
                cur = (cur[0] + g[0] if rel else g[0], cur[1])
            elif up == "V":
                cur = (cur[0], cur[1] + g[0] if rel else g[0])
            else:
                x, y = g[-2], g[-1]
                if rel and not (index == 0 and g_index == 0):
                    x, y = cur[0] + x, cur[1] + y
                cur = (x, y)
                if up == "M" and g_index == 0:
                    start = cur
            yield cur
