// The page's colours in each scheme, and how readable one is on another:
// the stylesheet's config and the browser tests take both from here, and the
// colours from the themes' table, list/themes.tsv (which says what each
// colour is for).
//
// The body carries the palette plugin's "latte" flavour, and "dark:mocha"
// when the reader prefers a dark scheme; the config sets the default's
// colours of the table on them (a few of the plugin's are too faint where the
// page uses them), and a theme's stylesheet sets its own over them.
const fs = require("node:fs");
const path = require("node:path");

const table = fs
  .readFileSync(path.join(__dirname, "..", "list", "themes.tsv"), "utf8")
  .split("\n")
  .filter((line) => line && !line.startsWith("#"))
  .map((line) => line.split("\t"));
const [header, ...rows] = table;

// The colour names of a scheme, as the table's columns name them.
const colourNames = header.slice(3);

// theme -> scheme -> { name: "latte" or "mocha", cards: "palette" or
// "brand", and each colour "#rrggbb" }, in the table's order (the default
// first).
const themes = {};
for (const [theme, scheme, cards, ...colours] of rows) {
  themes[theme] ??= {};
  themes[theme][scheme] = {
    name: scheme === "light" ? "latte" : "mocha",
    cards,
    ...Object.fromEntries(colourNames.map((name, i) => [name, colours[i]])),
  };
}
const schemes = themes.default;

// "#rrggbb" or a computed "rgb(r, g, b)" / "rgba(r, g, b, a)" as [r, g, b, a].
function rgba(colour) {
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(colour);
  if (hex) return [...hex.slice(1).map((h) => parseInt(h, 16)), 1];
  const fn = /^rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?\)$/.exec(colour);
  if (!fn) throw new Error(`not a colour: ${colour}`);
  return [Number(fn[1]), Number(fn[2]), Number(fn[3]), fn[4] === undefined ? 1 : Number(fn[4])];
}

// WCAG 2 relative luminance of an opaque colour.
function luminance(colour) {
  const [r, g, b] = rgba(colour)
    .slice(0, 3)
    .map((v) => {
      const c = v / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// WCAG 2 contrast ratio of two opaque colours.
function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// Graphics read at 3:1 against what is behind them. A glyph keeps its brand
// colour alone where it reads on its card, at rest ("surface0") or under
// the pointer ("surface2"); where it does not, it gets the outline below
// (outlined at rest, it keeps the outline under the pointer). linkpage
// writes the same rules for a page with a `page` block (site/stylesheet.cc).
const kGlyphContrast = 3;
function reads(hex, card) {
  return contrast(hex, card) >= kGlyphContrast;
}

// The outline of a glyph that does not: 1/24 of its box wide, in the card's
// text colour, drawn under its fill.
const glyphOutline = { stroke: "currentColor", strokeWidth: "1", strokeLinejoin: "round", paintOrder: "stroke" };

module.exports = { schemes, themes, colourNames, rgba, luminance, contrast, kGlyphContrast, reads, glyphOutline };
