// The page's colours in each scheme and how readable one is on another: the
// stylesheet's config and the browser tests take both from here.
//
// The body carries the palette's "latte" flavour, and "dark:mocha" when the
// reader prefers a dark scheme. A few of the palette's colours are too faint
// where the page uses them; each is moved in lightness only (hue kept, and
// chroma where the screen can show it) until the text reads at 4.5:1 or
// better against what is behind it:
//   latte lavender, the handle on base:              #7287fd 2.81:1 -> 4.63:1
//   latte blue, a hovered card's text on surface2:   #1e66f5 2.27:1 -> 4.62:1
//   mocha surface2, under a hovered card's blue:     #585b70 3.17:1 -> 4.62:1
// (In mocha the hovered card darkens rather than its blue paling, which
// would leave the text close to the resting one.)
const readable = {
  latte: { lavender: "#5161d4", blue: "#0138a4" },
  mocha: { surface2: "#404357" },
};

// The colours that the page uses, per scheme, as the stylesheet sets them:
// the cards (surface0, surface2 under the pointer), their border (overlay0,
// lavender under the pointer), the labels (text, blue under the pointer),
// the handle and the focus ring (lavender), the description and the foot
// line (subtext1), all on base.
const schemes = {
  light: {
    name: "latte",
    base: "#eff1f5",
    surface0: "#ccd0da",
    surface2: "#acb0be",
    overlay0: "#9ca0b0",
    text: "#4c4f69",
    subtext1: "#5c5f77",
    blue: readable.latte.blue,
    lavender: readable.latte.lavender,
  },
  dark: {
    name: "mocha",
    base: "#1e1e2e",
    surface0: "#313244",
    surface2: readable.mocha.surface2,
    overlay0: "#6c7086",
    text: "#cdd6f4",
    subtext1: "#bac2de",
    blue: "#89b4fa",
    lavender: "#b4befe",
  },
};

// The looks that `page: {theme: NAME}` selects, each with the same colours
// as `schemes` (the default one): a theme changes what the body's flavour
// classes give, not the classes. Each meets the same checks as the default:
// the labels, the handle, the description and the foot line at 4.5:1 on
// what is behind them, the focus ring at 3:1 on base.
const themes = {
  default: schemes,
  ocean: {
    light: { name: "latte", base: "#eef5f8", surface0: "#cde3ec", surface2: "#a6cad8", overlay0: "#6fa3b8",
             text: "#153e4d", subtext1: "#2b5463", blue: "#003f66", lavender: "#0a5a78" },
    dark: { name: "mocha", base: "#0b1b24", surface0: "#14313e", surface2: "#0b2230", overlay0: "#3f7386",
            text: "#d2ecf4", subtext1: "#a6c9d5", blue: "#7fd3f0", lavender: "#86d6e8" },
  },
  forest: {
    light: { name: "latte", base: "#f1f5ed", surface0: "#d4e2ca", surface2: "#b3cca3", overlay0: "#86a873",
             text: "#22391b", subtext1: "#3a5032", blue: "#1b4710", lavender: "#356424" },
    dark: { name: "mocha", base: "#131b11", surface0: "#22301c", surface2: "#182414", overlay0: "#557847",
            text: "#dbeacf", subtext1: "#b2caa6", blue: "#a6de8a", lavender: "#b4d99c" },
  },
  mono: {
    light: { name: "latte", base: "#f5f5f5", surface0: "#e0e0e0", surface2: "#c2c2c2", overlay0: "#8f8f8f",
             text: "#212121", subtext1: "#444444", blue: "#000000", lavender: "#333333" },
    dark: { name: "mocha", base: "#121212", surface0: "#262626", surface2: "#1a1a1a", overlay0: "#6e6e6e",
            text: "#e6e6e6", subtext1: "#bdbdbd", blue: "#ffffff", lavender: "#d6d6d6" },
  },
};

// The colour names of a scheme that the stylesheet sets.
const colourNames = ["base", "surface0", "surface2", "overlay0", "text", "subtext1", "blue", "lavender"];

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

module.exports = { readable, schemes, themes, colourNames, rgba, luminance, contrast, kGlyphContrast, reads, glyphOutline };
