"""The icon sets that catalogue glyphs are taken from, each an npm package
pinned in package-lock.json, with its map file of reviewed rows.

Every set answers two questions: the original SVG document of one of its
icons (`original`), and that icon as one path in the 24 by 24 box (`path`).
Font Awesome's brand icons are single paths already and are placed as they
are; every other set's icons go through onepath, which merges their shapes
and fits the outline into the box.
"""

import datetime
import json
import os
import re
import shutil
import subprocess
import tempfile
from xml.sax.saxutils import escape

import onepath
import svgpath

HERE = os.path.dirname(os.path.abspath(__file__))


class SetError(ValueError):
    pass


# The licences the sets come under, by the name a credit gives, with the
# address of each one's text.
LICENCES = {
    "CC BY 4.0": "https://creativecommons.org/licenses/by/4.0/",
    "MIT": "https://opensource.org/license/mit",
    "SIL OFL 1.1": "https://openfontlicense.org/open-font-license-official-text/",
    "Apache 2.0": "https://www.apache.org/licenses/LICENSE-2.0",
}
# The licences that ask a credit to say whether the work was changed (CC BY
# 4.0, section 3(a)(1)(B)): every glyph was rescaled and merged into one
# path, so the credit of such a set says "modified".
MARK_CHANGES = {"CC BY 4.0"}


class IconSet:
    def __init__(self, id, package, version, title, creator, licence, home):
        self.id = id
        self.package = package
        self.version = version
        self.title = title
        self.creator = creator
        self.licence = licence
        self.licence_url = LICENCES[licence]
        self.home = home  # the set's home page, which a page's credits link to
        self.map_file = os.path.join(HERE, f"{id}-map.tsv")

    def folder(self, modules):
        return os.path.join(modules, *self.package.split("/"))

    def check(self, modules):
        with open(os.path.join(HERE, "package.json"), encoding="utf-8") as f:
            pinned = json.load(f)["dependencies"].get(self.package)
        if pinned != self.version:
            raise SetError(f"{self.package}: {HERE}/package.json pins {pinned}, not "
                           f"{self.version}; run `npm install --save-exact "
                           f"{self.package}@{self.version}` there")
        try:
            with open(os.path.join(self.folder(modules), "package.json"), encoding="utf-8") as f:
                version = json.load(f)["version"]
        except OSError:
            raise SetError(f"{self.package}: not installed; run `npm ci` in {HERE}")
        if version != self.version:
            raise SetError(f"{self.package}: version {version}, expected {self.version}")

    def release(self, modules):
        """The set's own release, as its package states it: the package's
        version, where the package is the set's own."""
        return self.version

    def original(self, modules, name):
        """The icon's SVG document as the set ships it."""
        path = os.path.join(self.folder(modules), self.file(name))
        try:
            with open(path, encoding="utf-8") as f:
                return f.read()
        except FileNotFoundError:
            raise SetError(f"{self.id}: no icon {name!r} ({path})")

    def file(self, name):
        raise NotImplementedError

    def path(self, modules, name):
        """The icon as one path in the 24 box."""
        return self.fitted(modules, name)[1]

    def fitted(self, modules, name):
        """(placement, path): the icon's outline fitted into the 24 box, and
        the scale and offset that took it there from the original's units."""
        try:
            _, contours = onepath.outline(self.original(modules, name))
        except (onepath.IconError, svgpath.PathError) as e:
            raise SetError(f"{self.id}:{name}: {e}")
        left, top, right, bottom = onepath.extent(contours)
        placement = svgpath.Placement(left, top, right - left, bottom - top)
        return placement, onepath.write(contours, placement)


class FontAwesome(IconSet):
    """Brand icons, and a few solid ones named "solid/NAME"."""

    def file(self, name):
        style, _, icon = name.rpartition("/")
        return os.path.join("svgs", style or "brands", icon + ".svg")

    def fitted(self, modules, name):
        svg = self.original(modules, name)
        box = re.search(r'viewBox="([^"]*)"', svg)
        paths = re.findall(r'<path[^>]*\sd="([^"]*)"', svg)
        if not box or len(paths) != 1:
            raise SetError(f"{name}.svg: expected a view box and one path")
        minx, miny, width, height = (float(v) for v in box.group(1).split())
        # A few icons reach a little beyond their view box; fit the union of
        # the box and the outline so that nothing leaves the glyph box.
        left, top, right, bottom = svgpath.extent(paths[0])
        left, top = min(left, minx), min(top, miny)
        right, bottom = max(right, minx + width), max(bottom, miny + height)
        placement = svgpath.Placement(left, top, right - left, bottom - top)
        return placement, svgpath.transform(paths[0], placement)


class Iconify(IconSet):
    """An icon set in one JSON file: each icon an SVG body. The package's
    version is the packaging's, not the set's.

    set_release names the set's own release whose icons the pinned
    packaging holds, where its info.json states none: found by comparing
    the packaging's icons, name by name and drawn, with the icons of the
    set's own npm releases (packaging/copyright says which). It holds for
    the pinned packaging only: check it again when version changes."""

    def __init__(self, set_release=None, **kw):
        super().__init__(**kw)
        self.set_release = set_release

    def release(self, modules):
        """The set's release as the packaging's info.json states it, else
        set_release; where neither names one, the date of the icons'
        snapshot ("of 2025-01-20")."""
        with open(os.path.join(self.folder(modules), "info.json"), encoding="utf-8") as f:
            info = json.load(f)
        if "version" in info:
            return info["version"]
        if self.set_release:
            return self.set_release
        with open(os.path.join(self.folder(modules), "icons.json"), encoding="utf-8") as f:
            modified = json.load(f)["lastModified"]
        day = datetime.datetime.fromtimestamp(modified, datetime.timezone.utc).date()
        return f"of {day.isoformat()}"

    def original(self, modules, name):
        path = os.path.join(self.folder(modules), "icons.json")
        if not hasattr(self, "_data"):
            with open(path, encoding="utf-8") as f:
                self._data = json.load(f)
        icon = self._data["icons"].get(name)
        if icon is None:
            raise SetError(f"{self.id}: no icon {name!r}")
        if icon.get("hidden"):
            # Kept by the packaging for old users only: the set's own
            # release, which the credit names, no longer has it.
            raise SetError(f"{self.id}: icon {name!r} is no longer in the set's release")
        w = icon.get("width", self._data.get("width", 16))
        h = icon.get("height", self._data.get("height", 16))
        return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}">'
                f'{icon["body"]}</svg>')


class Files(IconSet):
    """One SVG file an icon; pattern gives its place in the package."""

    def __init__(self, pattern, **kw):
        super().__init__(**kw)
        self.pattern = pattern

    def file(self, name):
        base = re.sub(r"-(plain|line|original)(-wordmark)?$", "", name)
        return self.pattern.format(name=name, base=base)


class SvgFont(IconSet):
    """Glyphs of an SVG font: outlines in font units with y pointing up."""

    def __init__(self, font_file, **kw):
        super().__init__(**kw)
        self.font_file = font_file

    def original(self, modules, name):
        if not hasattr(self, "_glyphs"):
            with open(os.path.join(self.folder(modules), self.font_file), encoding="utf-8") as f:
                text = f.read()
            face = re.search(r"<font-face[^>]*>", text).group(0)
            self._ascent = float(re.search(r'ascent="([^"]*)"', face).group(1))
            self._em = float(re.search(r'units-per-em="([^"]*)"', face).group(1))
            default = float(re.search(r'<font[^>]*horiz-adv-x="([^"]*)"', text).group(1))
            glyphs = {}
            for g in re.findall(r"<glyph\b[^>]*>", text):
                n = re.search(r'glyph-name="([^"]*)"', g)
                d = re.search(r'\sd="([^"]*)"', g)
                adv = re.search(r'horiz-adv-x="([^"]*)"', g)
                if n and d:
                    glyphs[n.group(1)] = (d.group(1), float(adv.group(1)) if adv else default)
            # Set whole, last: the tests ask for glyphs from several threads,
            # and another thread must never see a table still being filled.
            self._glyphs = glyphs
        if name not in self._glyphs:
            raise SetError(f"{self.id}: no glyph {name!r}")
        d, adv = self._glyphs[name]
        return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {adv:g} {self._em:g}">'
                f'<path transform="matrix(1 0 0 -1 0 {self._ascent:g})" d="{escape(d)}"/></svg>')


class Strokes:
    """For a set whose icons are drawn with strokes. Inkscape turns every
    stroke into the filled outline that it paints (caps and joins as drawn),
    all icons of a run in one Inkscape process; the outlines then go through
    onepath as any other set's shapes do."""

    INKSCAPE = "inkscape"

    def prepare(self, modules, names):
        names = sorted(set(names) - set(getattr(self, "_outlined", {})))
        if not names:
            return
        if shutil.which(self.INKSCAPE) is None:
            raise SetError(f"{self.id}: needs {self.INKSCAPE} (Debian package inkscape) "
                           "to turn strokes into outlines")
        outlined = getattr(self, "_outlined", {})
        with tempfile.TemporaryDirectory() as tmp:
            commands = []
            for i, name in enumerate(names):
                src = os.path.join(tmp, f"{i}.svg")
                with open(src, "w", encoding="utf-8") as f:
                    f.write(self.original(modules, name))
                commands.append(f"file-open:{src}; select-all:all; object-stroke-to-path; "
                                f"export-plain-svg; export-filename:{tmp}/{i}-out.svg; "
                                "export-do; file-close")
            env = dict(os.environ, HOME=tmp)
            run = subprocess.run([self.INKSCAPE, "--shell"], input="\n".join(commands) + "\n",
                                 text=True, env=env, cwd=tmp, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE)
            for i, name in enumerate(names):
                out = os.path.join(tmp, f"{i}-out.svg")
                if run.returncode != 0 or not os.path.exists(out):
                    raise SetError(f"{self.id}:{name}: Inkscape wrote no outline "
                                   f"(exit {run.returncode})")
                with open(out, encoding="utf-8") as f:
                    outlined[name] = f.read()
        self._outlined = outlined

    def fitted(self, modules, name):
        self.prepare(modules, [name])
        svg = self._outlined[name]
        # The strokes are outlines now; what the root still says of strokes
        # no longer draws anything.
        start = re.search(r"<svg\b[^>]*>", svg)
        root = re.sub(r'\sstroke(-[a-z]+)?="[^"]*"', "", start.group(0))
        svg = svg[:start.start()] + root + svg[start.end():]
        # Inkscape paints the outlines black; shapes that were filled to
        # begin with keep the icon's own colour, which is the same ink.
        svg = svg.replace("currentColor", "#000000")
        try:
            _, contours = onepath.outline(svg)
        except (onepath.IconError, svgpath.PathError) as e:
            raise SetError(f"{self.id}:{name}: {e}")
        left, top, right, bottom = onepath.extent(contours)
        placement = svgpath.Placement(left, top, right - left, bottom - top)
        return placement, onepath.write(contours, placement)


class StrokeSet(Strokes, Files):
    """Stroked icons, one SVG file each."""


class IconifyStrokes(Strokes, Iconify):
    """Stroked icons in one Iconify JSON file."""


SETS = [
    FontAwesome(id="fa", package="@fortawesome/fontawesome-free", version="7.3.1",
                title="Font Awesome Free", creator="Fonticons, Inc. and the Font Awesome Team",
                licence="CC BY 4.0", home="https://fontawesome.com"),
    Iconify(id="streamline", package="@iconify-json/streamline-logos", version="1.2.0",
            title="Streamline Logos (free, solid)", creator="Streamline (webalys)",
            licence="CC BY 4.0", home="https://github.com/webalys-hq/streamline-vectors"),
    Files(id="devicon", package="devicon", version="2.17.0", pattern="icons/{base}/{name}.svg",
          title="Devicon (plain, line and one-colour original)", creator="konpa and the Devicon contributors",
          licence="MIT", home="https://devicon.dev"),
    Files(id="academicons", package="academicons", version="1.9.5", pattern="svg/{name}.svg",
          title="Academicons", creator="James Walsh and the Academicons contributors",
          licence="SIL OFL 1.1", home="https://jpswalsh.github.io/academicons/"),
    SvgFont(id="forkawesome", package="fork-awesome", version="1.2.0",
            font_file="fonts/forkawesome-webfont.svg",
            title="Fork Awesome", creator="Dave Gandy and the Fork Awesome contributors",
            licence="SIL OFL 1.1", home="https://forkawesome.github.io"),
    Files(id="bootstrap", package="bootstrap-icons", version="1.13.2",
          pattern="icons/{name}.svg",
          title="Bootstrap Icons", creator="The Bootstrap Authors",
          licence="MIT", home="https://icons.getbootstrap.com"),
    Files(id="phosphor", package="@phosphor-icons/core", version="2.1.1",
          pattern="assets/fill/{name}.svg",
          title="Phosphor Icons (fill)", creator="Phosphor Icons",
          licence="MIT", home="https://phosphoricons.com"),
    StrokeSet(id="tabler", package="@tabler/icons", version="3.60.0",
              pattern="icons/outline/{name}.svg",
              title="Tabler Icons (outline, strokes outlined)", creator="Paweł Kuna",
              licence="MIT", home="https://tabler.io/icons"),
    Files(id="ionicons", package="ionicons", version="8.1.0", pattern="dist/svg/{name}.svg",
          title="Ionicons", creator="Ionic",
          licence="MIT", home="https://ionic.io/ionicons"),
    Iconify(id="boxicons", package="@iconify-json/bxl", version="1.2.4",
            title="Boxicons Brands", creator="Boxicons",
            licence="MIT", home="https://boxicons.com"),
    IconifyStrokes(id="hugeicons", package="@iconify-json/hugeicons", version="1.2.35",
                   title="Hugeicons (stroke, strokes outlined)", creator="Hugeicons",
                   licence="MIT", home="https://hugeicons.com"),
    # Its icons but the hidden ones are, name for name and drawn alike, the
    # 7447 of npm @mdi/svg 7.4.47; a hidden one is no longer in that release.
    Iconify(id="mdi", package="@iconify-json/mdi", version="1.2.3", set_release="7.4.47",
            title="Material Design Icons", creator="Pictogrammers",
            licence="Apache 2.0", home="https://pictogrammers.com/library/mdi/"),
    # It holds the 896 icons of npm jam-icons 2.0.0, drawn alike, and 44
    # drawn after that release (discord, telegram, the table-* icons, ...),
    # which no row may use while the credit names 2.0.0.
    Iconify(id="jam", package="@iconify-json/jam", version="1.2.3", set_release="2.0.0",
            title="Jam Icons", creator="Michael Amprimo",
            licence="MIT", home="https://jam-icons.com"),
]
