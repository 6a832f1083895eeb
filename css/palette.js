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

// The colours that the page uses, per scheme, as the stylesheet sets them.
const schemes = {
  light: {
    name: "latte",
    base: "#eff1f5",
    surface0: "#ccd0da",
    surface2: "#acb0be",
    overlay0: "#9ca0b0",
    text: "#4c4f69",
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
    blue: "#89b4fa",
    lavender: "#b4befe",
  },
};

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

module.exports = { readable, schemes, rgba, luminance, contrast };
