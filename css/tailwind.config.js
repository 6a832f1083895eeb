// The stylesheet of the links page: the framework's rules for the classes the
// page uses, and the palette plugin's colours (body class "latte", and
// "dark:mocha" when the reader prefers a dark scheme).
//
// The page whose classes are scanned is LINKPAGE_PAGE when set (build-css.sh
// sets it), else the example's page.
const fs = require("node:fs");
const path = require("node:path");

const page =
  process.env.LINKPAGE_PAGE ||
  path.join(__dirname, "..", "example", "dist", "index.html");

const { schemes, colourNames, glyphOutline, reads } = require("./palette.js");

// A glyph whose brand colour reads at less than 3:1 on its card, at rest or
// under the pointer, is outlined there in the card's text colour (so in the
// hover colour under the pointer), drawn under its fill so that the brand
// colour and the shape both stay. Only the colours that the page uses are
// listed. linkpage writes the same rules for a page with a `page` block.
function glyphOutlines({ addBase }) {
  // A glyph with no colour of its own ("#") is drawn in the text colour,
  // not in the black that an unreadable fill gives.
  addBase({ 'a>svg>path[fill="#"]': { fill: "currentColor" } });
  let html = "";
  try {
    html = fs.readFileSync(page, "utf8");
  } catch {
    return;
  }
  const fills = [...new Set(html.match(/fill="#[0-9A-Fa-f]{6}"/g) || [])].map((f) =>
    f.slice(6, 13),
  );
  const rules = {};
  for (const [name, scheme] of Object.entries(schemes)) {
    const rest = fills.filter((f) => !reads(f, scheme.surface0));
    const hover = fills.filter((f) => reads(f, scheme.surface0) && !reads(f, scheme.surface2));
    const selectors = [
      ...rest.map((f) => `a>svg>path[fill="${f}"]`),
      ...hover.map((f) => `a:hover>svg>path[fill="${f}"]`),
    ];
    if (selectors.length === 0) continue;
    rules[`@media (prefers-color-scheme: ${name})`] = { [selectors.join(",")]: glyphOutline };
  }
  addBase(rules);
}

// The default's colours of palette.js, set as the palette plugin sets its
// own: as variables on the flavour classes. These rules come after its own,
// and "dark:mocha" copies them with the rest. The symbols' colour is the
// stylesheet's that linkpage writes, not a class's.
function defaultColours({ addBase }) {
  const rules = {};
  for (const colours of Object.values(schemes)) {
    rules[`.${colours.name}`] = Object.fromEntries(
      colourNames
        .filter((name) => name !== "symbol")
        .map((name) => [`--ctp-${name}`, [1, 3, 5].map((i) => parseInt(colours[name].slice(i, i + 2), 16)).join(", ")]),
    );
  }
  addBase(rules);
}

// The browser's own focus ring is a thin dark line, lost on the dark base.
// A keyboard user sees the focused card by a lavender ring around it, clear
// of its border (lavender is above 4.5:1 on base in both flavours).
function focusRing({ addBase }) {
  addBase({
    "nav > a:focus-visible": { outline: "3px solid rgb(var(--ctp-lavender))", outlineOffset: "2px" },
  });
}

// The avatar is asked for at 125 px square and has no size in the markup, so
// the page would move down by its height when it arrives. Its box is kept
// from the start (the framework's base already keeps it within the screen).
function avatarBox({ addBase }) {
  addBase({ "header > img": { width: "125px", aspectRatio: "1 / 1" } });
}

// Phones and long labels. The column keeps 1rem from each edge of a narrow
// screen (from 672 px up it is its 640 px, as before). A label keeps clear
// of the glyph on both sides, so that it stays centred, and wraps, at a
// word or inside a long one; a card grows from its 64 px to hold it, and the
// glyph stays centred at its left. "a[href]" outweighs the height utility.
// The handle and the description keep 1rem from the edges and break too.
function phones({ addBase }) {
  addBase({
    nav: { width: "calc(100% - 2rem)" },
    "nav > a[href]": { height: "auto", minHeight: "4rem" },
    "nav > a > span": { minWidth: "0", marginInline: "3.25rem", textAlign: "center", overflowWrap: "anywhere" },
    "header > p": { paddingInline: "1rem" },
    "header > p, footer": { overflowWrap: "anywhere" },
  });
}

/** @type {import('tailwindcss').Config} */
module.exports = {
  content: [page],
  darkMode: "media",
  theme: {
    extend: {},
  },
  plugins: [require("@catppuccin/tailwindcss"), defaultColours, focusRing, avatarBox, phones, glyphOutlines],
};
