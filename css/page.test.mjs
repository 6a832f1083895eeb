// The example page as a reader sees it: linkpage builds it in a temporary
// folder (build-css.sh expands its stylesheet when linkpage wrote the
// source), and Debian's chromium opens it over loopback HTTP in the light and
// in the dark colour scheme.
//
//   node page.test.mjs --linkpage BIN --example DIR --catalogue ROWS
//                      [--without-page] [--shots DIR] [--chromium PATH]
//   node page.test.mjs --built DIR --catalogue ROWS [--chromium PATH]
//
// --example is a folder holding links.yaml; with --without-page its links
// alone make the template's page. --built is a folder where the page has been built
// already (links.yaml and dist/, as the package test leaves them), opened as
// it is. --catalogue is the catalogue's rows file (key, title, hex per line);
// --shots is where the screenshots of both schemes go (example-light.png and
// example-dark.png, or template-*.png with --without-page); --chromium (or
// LINKPAGE_CHROMIUM) names the browser, else the chromium on PATH is used.
// Nothing is fetched from outside: every request that is not to the loopback
// server is refused, except the avatar, for which a stand-in is served.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import palette from "./palette.js";
import {
  buildExample,
  chromiumArgs,
  findChromium,
  importPackages,
  parseOptions,
  routeToLoopback,
  serve,
} from "./browser.mjs";

const [{ chromium }, { default: YAML }] = await importPackages("page.test.mjs", ["playwright-core", "yaml"]);

const opts = parseOptions(
  "page.test.mjs",
  {
    linkpage: { type: "string" },
    example: { type: "string" },
    built: { type: "string" },
    "without-page": { type: "boolean" },
    catalogue: { type: "string" },
    shots: { type: "string" },
    chromium: { type: "string" },
  },
  (values) => (values.built ? ["catalogue"] : ["linkpage", "example", "catalogue"]),
);

// The page's colours per scheme, and how they are compared.
const flavours = palette.schemes;
const { rgba, contrast } = palette;

function assertColour(actual, expected, what) {
  assert.deepEqual(rgba(actual), rgba(expected), `${what}: ${actual}, want ${expected}`);
}

// The colour that layers of background colours (topmost first) show over a
// white canvas.
function composite(layers) {
  let [r, g, b] = [255, 255, 255];
  for (const layer of [...layers].reverse()) {
    const [lr, lg, lb, a] = rgba(layer);
    [r, g, b] = [lr * a + r * (1 - a), lg * a + g * (1 - a), lb * a + b * (1 - a)];
  }
  return `rgb(${r}, ${g}, ${b})`;
}

// The catalogue's keys and brand colours, from its rows file.
function readCatalogue(file) {
  const rows = new Map();
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    if (!line) continue;
    const [key, , hex] = line.split("\t");
    rows.set(key, { hex });
  }
  return rows;
}

// The text, background and border colours of card `i` and the outline around
// it, once the transitions into its present state have ended. Runs in the
// page, as does measure(); each is whole in itself.
function cardState(i) {
  for (const animation of document.getAnimations()) animation.finish();
  const a = document.querySelectorAll("nav > a")[i];
  const style = getComputedStyle(a);
  const span = a.querySelector("span");
  const behind = [];
  for (let e = span; e; e = e.parentElement) behind.push(getComputedStyle(e).backgroundColor);
  return {
    hovered: a.matches(":hover"),
    focused: document.activeElement === a,
    background: style.backgroundColor,
    border: style.borderTopColor,
    label: { colour: getComputedStyle(span).color, behind },
    outline: {
      style: style.outlineStyle,
      width: parseFloat(style.outlineWidth),
      offset: parseFloat(style.outlineOffset),
      colour: style.outlineColor,
    },
  };
}

// The contrast of text of colour `colour` over the background layers
// `behind` (topmost first).
function textContrast({ colour, behind }) {
  const ground = composite(behind);
  return contrast(composite([colour, ground]), ground);
}

// Everything about the page that the checks look at, in one pass.
function measure() {
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height };
  };
  // An element's text colour and the background colours behind it, itself
  // first, to the root.
  const colours = (el) => {
    const behind = [];
    for (let e = el; e; e = e.parentElement) behind.push(getComputedStyle(e).backgroundColor);
    return { colour: getComputedStyle(el).color, behind };
  };
  const body = document.body;
  const handle = document.querySelector("header p");
  // The classes of the page that no rule of its stylesheets selects.
  const selected = new Set();
  const unescape = (name) =>
    name.replace(/\\([0-9a-f]{1,6}) ?|\\(.)/gi, (_, hex, ch) => (hex ? String.fromCodePoint(parseInt(hex, 16)) : ch));
  const collect = (rules) => {
    for (const rule of rules) {
      for (const [, name] of (rule.selectorText || "").matchAll(/\.((?:\\[0-9a-f]{1,6} ?|\\.|[\w-])+)/gi)) {
        selected.add(unescape(name));
      }
      if (rule.cssRules) collect(rule.cssRules);
    }
  };
  for (const sheet of document.styleSheets) collect(sheet.cssRules);
  const classes = new Set([...document.querySelectorAll("[class]")].flatMap((el) => [...el.classList]));
  const unstyled = [...classes].filter((c) => !selected.has(c));
  return {
    classes: classes.size,
    unstyled,
    body: { background: getComputedStyle(body).backgroundColor },
    handle: handle && { text: handle.textContent, ...colours(handle) },
    cards: [...document.querySelectorAll("nav > a")].map((a) => {
      const style = getComputedStyle(a);
      const svg = a.querySelector("svg");
      const path = svg && svg.querySelector("path");
      const span = a.querySelector("span");
      const bbox = path && path.getBBox();
      return {
        href: a.getAttribute("href"),
        title: a.getAttribute("title"),
        box: box(a),
        background: style.backgroundColor,
        colour: style.color,
        border: style.borderTopColor,
        borderWidth: style.borderTopWidth,
        glyph: svg && {
          box: box(svg),
          shape: { width: bbox.width, height: bbox.height },
          fill: getComputedStyle(path).fill,
          visible: getComputedStyle(svg).visibility === "visible",
        },
        label: span && {
          text: span.textContent,
          box: box(span),
          ...colours(span),
          fontSize: parseFloat(getComputedStyle(span).fontSize),
          clipped: span.scrollWidth > span.clientWidth + 1,
        },
      };
    }),
  };
}

const list = YAML.parse(fs.readFileSync(path.join(opts.built ?? opts.example, "links.yaml"), "utf8"));
const links = list.links ?? [];
const handle = (!opts["without-page"] && list.page?.handle) || "velkaroth";
const catalogue = readCatalogue(opts.catalogue);

let work;
let server;
let origin;
let browser;

before(async () => {
  if (!opts.built) work = buildExample(opts.linkpage, opts.example, { withoutPage: opts["without-page"] });
  server = await serve(path.join(opts.built ?? work, "dist"));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: findChromium(opts.chromium),
    args: chromiumArgs,
    timeout: 0,
  });
  if (opts.shots) fs.mkdirSync(opts.shots, { recursive: true });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

for (const [scheme, colours] of Object.entries(flavours)) {
  describe(`the example page in the ${scheme} colour scheme (${colours.name})`, () => {
    let page;
    let tab;

    before(async () => {
      const context = await browser.newContext({
        colorScheme: scheme,
        viewport: { width: 800, height: 600 },
        deviceScaleFactor: 1,
      });
      await routeToLoopback(context, origin);
      tab = await context.newPage();
      tab.setDefaultTimeout(0);
      await tab.goto(origin + "/index.html", { waitUntil: "load" });
      if (opts.shots) {
        await tab.screenshot({ path: path.join(opts.shots, `${opts["without-page"] ? "template" : "example"}-${scheme}.png`), fullPage: true });
      }
      page = await tab.evaluate(measure);
    });

    it("shows one card per link, in list order, with its address and name (and a title only on the template's page)", () => {
      assert.ok(links.length > 0, "the example has no links");
      assert.equal(page.cards.length, links.length, "cards on the page");
      page.cards.forEach((card, i) => {
        assert.equal(card.href, links[i].url, `card ${i} href`);
        // The template's page repeats the label in a title; a page block's does not.
        assert.equal(card.title, opts["without-page"] ? links[i].name : null, `card ${i} title`);
        assert.equal(card.label?.text, links[i].name, `card ${i} label`);
      });
      assert.equal(page.handle?.text, `@${handle}`);
    });

    it("has a rule for every class that the page uses", () => {
      assert.ok(page.classes > 0, "the page uses no class");
      assert.deepEqual(page.unstyled, [], `${page.unstyled.length} of ${page.classes} classes without a rule`);
    });

    it(`paints the body, the handle and the cards in ${colours.name}'s colours`, () => {
      assertColour(page.body.background, colours.base, "body background");
      assertColour(page.handle.colour, colours.lavender, "handle");
      page.cards.forEach((card, i) => {
        assertColour(card.background, colours.surface0, `card ${i} background`);
        assertColour(card.colour, colours.text, `card ${i} text`);
        assertColour(card.border, colours.overlay0, `card ${i} border`);
        assert.equal(card.borderWidth, "2px", `card ${i} border width`);
        assert.equal(card.box.height, 64, `card ${i} height`);
      });
    });

    it("draws each catalogue glyph in its brand colour, 40 by 40 px, at the left of its card", () => {
      let drawn = 0;
      page.cards.forEach((card, i) => {
        const row = catalogue.get(links[i].icon);
        if (!row) return;
        drawn++;
        const { glyph, box, label } = card;
        assert.ok(glyph, `card ${i} has no svg`);
        assert.ok(glyph.visible, `card ${i} glyph is hidden`);
        assert.ok(glyph.shape.width > 0 && glyph.shape.height > 0, `card ${i} glyph draws nothing`);
        assert.equal(glyph.box.width, 40, `card ${i} glyph width`);
        assert.equal(glyph.box.height, 40, `card ${i} glyph height`);
        assertColour(glyph.fill, `#${row.hex}`, `card ${i} glyph fill`);
        // Inside the card, vertically, and in its left part, clear of the label.
        assert.ok(glyph.box.top >= box.top && glyph.box.bottom <= box.bottom, `card ${i} glyph outside its card vertically`);
        assert.ok(glyph.box.left > box.left && glyph.box.left - box.left <= 32, `card ${i} glyph is not at the left: ${glyph.box.left - box.left} px in`);
        assert.ok(glyph.box.right <= label.box.left, `card ${i} glyph overlaps its label`);
      });
      assert.ok(drawn > 0, "no card of the example has a catalogue key");
    });

    it("writes the card labels readably: large enough, unclipped, AA contrast", () => {
      page.cards.forEach((card, i) => {
        const { label } = card;
        assert.ok(label.fontSize >= 16, `card ${i} label is ${label.fontSize} px`);
        assert.ok(!label.clipped, `card ${i} label is clipped`);
        assert.ok(
          label.box.left >= card.box.left && label.box.right <= card.box.right &&
            label.box.top >= card.box.top && label.box.bottom <= card.box.bottom,
          `card ${i} label spills out of its card`,
        );
        const ratio = textContrast(label);
        assert.ok(ratio >= 4.5, `card ${i} label contrast ${ratio.toFixed(2)}:1`);
      });
    });

    it("writes the handle at AA contrast on what is behind it", () => {
      const ratio = textContrast(page.handle);
      assert.ok(ratio >= 4.5, `handle contrast ${ratio.toFixed(2)}:1`);
    });

    it("keeps each card readable under the pointer, in the hover colours", async () => {
      const cards = tab.locator("nav > a");
      for (let i = 0; i < page.cards.length; i++) {
        await cards.nth(i).hover();
        const card = await tab.evaluate(cardState, i);
        assert.ok(card.hovered, `card ${i} is not under the pointer`);
        const ratio = textContrast(card.label);
        assert.ok(ratio >= 4.5, `hovered card ${i} label contrast ${ratio.toFixed(2)}:1`);
        assertColour(card.label.colour, colours.blue, `hovered card ${i} text`);
        assertColour(card.background, colours.surface2, `hovered card ${i} background`);
        assertColour(card.border, colours.lavender, `hovered card ${i} border`);
      }
      await tab.mouse.move(0, 0);
    });

    it("rings the card that has the keyboard focus, visibly on the base", async () => {
      await tab.mouse.move(0, 0);
      for (let i = 0; i < page.cards.length; i++) {
        await tab.keyboard.press("Tab");
        const card = await tab.evaluate(cardState, i);
        assert.ok(card.focused, `Tab ${i + 1} does not focus card ${i}`);
        const { outline } = card;
        assert.equal(outline.style, "solid", `card ${i} focus ring style`);
        assert.ok(outline.width >= 2, `card ${i} focus ring is ${outline.width} px`);
        assert.ok(outline.offset >= 0, `card ${i} focus ring overlaps the card`);
        // A ring drawn outside the card lies on the body's base; it needs
        // 3:1 there to be seen.
        const ratio = contrast(composite([outline.colour, colours.base]), colours.base);
        assert.ok(ratio >= 3, `card ${i} focus ring contrast ${ratio.toFixed(2)}:1`);
      }
      // A card that is neither focused nor hovered has no ring.
      await tab.keyboard.press("Shift+Tab");
      const rest = await tab.evaluate(cardState, page.cards.length - 1);
      assert.ok(!rest.focused && !rest.hovered, "the last card is still focused or hovered");
      assert.equal(rest.outline.style, "none", "a card at rest has an outline");
    });
  });
}
