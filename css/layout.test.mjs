// The page of a list with a `page` block on every screen and in every look:
// for each theme, linkpage builds a page of long and wrapping labels and a
// page with one card per catalogue key, and Debian's chromium opens each in
// both colour schemes. For every card it checks, at rest and under the
// pointer, that the glyph reads at 3:1 on the card by its computed fill or
// its outline (computed stroke), and its label at 4.5:1; and that the
// handle, the description and the credits read at 4.5:1 on the base, and the
// focused card's ring at 3:1; and that the avatar's alternative text, where
// the image does not load (the labels page's), or the initials drawn without
// one (the every-key page's), are in the text colour on a neutral circle. At 320, 360, 412 and 800 px it checks the
// geometry (the card inside the screen with a margin, its label's text boxes
// clear of the glyph and inside the card, the glyph 40 px at its place,
// nothing scrolling sideways): of the labels page in every theme, and of the
// every-key page in the default theme alone, since a theme sets colours and
// glyph outlines only, which move nothing.
//
//   node layout.test.mjs --linkpage BIN --catalogue ROWS --labels YAML --example DIR
//                        [--shots DIR] [--chromium PATH]
//
// --catalogue is the catalogue's rows file (page_brands.tsv beside it, whose
// brands the every-key page draws as well, after the rows); --labels
// the list of long labels; --shots is where the screenshots of the labels
// page go, at 360 and 800 px, per theme and scheme; --example is the folder
// of the example list, whose first card the test finds on a phone in each
// theme.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import palette from "./palette.js";
import {
  buildList,
  chromiumArgs,
  findChromium,
  importPackages,
  parseOptions,
  readCatalogue,
  routeToLoopback,
  serve,
} from "./browser.mjs";

const [{ chromium }, { default: YAML }] = await importPackages("layout.test.mjs", ["playwright-core", "yaml"]);

const opts = parseOptions(
  "layout.test.mjs",
  {
    linkpage: { type: "string" },
    catalogue: { type: "string" },
    labels: { type: "string" },
    example: { type: "string" },
    shots: { type: "string" },
    chromium: { type: "string" },
  },
  ["linkpage", "catalogue", "labels", "example"],
);

const { themes, contrast, rgba, kGlyphContrast } = palette;
const [defaultTheme] = Object.keys(themes);
const widths = [320, 360, 412, 800];
const kMargin = 8; // the least room between a card and the screen's edge
const kPhone = 360; // the width of the phone screenshots

const catalogue = new Map([
  ...readCatalogue(opts.catalogue),
  ...readCatalogue(path.join(path.dirname(opts.catalogue), "page_brands.tsv")),
]);
// The colour that the catalogue draws its symbols in (symbols.tsv beside the
// rows), which each theme replaces with its own.
const symbolHex = `#${fs.readFileSync(path.join(path.dirname(opts.catalogue), "symbols.tsv"), "utf8").split("\t")[2]}`;
// The label on a card of a "brand" theme: white or black, whichever reads better.
const labelOn = (colour) => (contrast(colour, "#ffffff") >= contrast(colour, "#000000") ? "#ffffff" : "#000000");
const labels = YAML.parse(fs.readFileSync(opts.labels, "utf8"));
const everyKey = {
  page: { handle: "every-key" },
  links: [...catalogue.keys()].map((key) => ({ name: catalogue.get(key).title, url: `https://example.org/${key}`, icon: key })),
};

function sameColour(a, b) {
  return rgba(a).join() === rgba(b).join();
}

function assertColour(actual, expected, what) {
  assert.deepEqual(rgba(actual), rgba(expected), `${what}: ${actual}, want ${expected}`);
}

// Everything about the cards that the checks look at, in one pass. With
// `hover`, every card is in the state that the pointer gives it: each rule
// of the page's stylesheets that selects ":hover" is copied with a class in
// its place, which every card then carries. Runs in the page.
function measure(hover) {
  if (hover && !document.getElementById("hover-copy")) {
    const copies = [];
    const walk = (rules, wrap) => {
      for (const rule of rules) {
        if (rule.selectorText?.includes(":hover")) copies.push(wrap(rule.cssText.replaceAll(":hover", ".as-hovered")));
        else if (rule.media) walk(rule.cssRules, (text) => wrap(`@media ${rule.media.mediaText}{${text}}`));
      }
    };
    for (const sheet of document.styleSheets) walk(sheet.cssRules, (text) => text);
    const style = document.createElement("style");
    style.id = "hover-copy";
    style.textContent = copies.join("\n") + "\n.as-hovered,.as-hovered *{transition:none!important}";
    document.head.append(style);
  }
  const anchors = [...document.querySelectorAll("nav > a")];
  for (const a of anchors) a.classList.toggle("as-hovered", hover);
  // Leaving the state starts the cards' transitions back: end them.
  for (const animation of document.getAnimations()) animation.finish();
  const box = (r) => ({ left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height });
  const text = (el) => el && { colour: getComputedStyle(el).color, ground: getComputedStyle(document.body).backgroundColor };
  return {
    viewport: document.documentElement.clientWidth,
    scrollWidth: document.documentElement.scrollWidth,
    base: getComputedStyle(document.body).backgroundColor,
    avatar: (() => {
      const img = document.querySelector("header > img.avatar");
      if (img) {
        const after = getComputedStyle(img, "::after");
        return { failed: img.complete && img.naturalWidth === 0, colour: after.color, ground: after.backgroundColor };
      }
      const svg = document.querySelector("header > svg.avatar");
      return svg && { initials: svg.querySelector("text")?.textContent, colour: getComputedStyle(svg.querySelector("text")).fill, ground: getComputedStyle(svg.querySelector("circle")).fill };
    })(),
    texts: {
      handle: text(document.querySelector("header > p")),
      description: text(document.querySelector("header > p + p")),
      credits: text(document.querySelector("footer")),
      "credit links": text(document.querySelector("footer a")),
    },
    cards: anchors.map((a) => {
      const style = getComputedStyle(a);
      const svg = a.querySelector("svg");
      const path = svg.querySelector("path");
      const glyph = getComputedStyle(path);
      const range = document.createRange();
      range.selectNodeContents(a.querySelector("span"));
      return {
        box: box(a.getBoundingClientRect()),
        background: style.backgroundColor,
        colour: style.color,
        border: style.borderTopColor,
        glyph: {
          box: box(svg.getBoundingClientRect()),
          draws: path.getAttribute("d") !== "",
          hex: path.getAttribute("fill"),
          lineArt: svg.classList.contains("line-art"),
          fill: glyph.fill,
          stroke: glyph.stroke,
          strokeWidth: parseFloat(glyph.strokeWidth),
          // Whether the outline is cut at the glyph's 24 by 24 box: the
          // path's bounds and half its outline (the half outside the fill)
          // reach past the box, and the box clips what it draws.
          clipped: (() => {
            if (getComputedStyle(svg).overflow === "visible" || glyph.stroke === "none") return false;
            const b = path.getBBox();
            const half = parseFloat(glyph.strokeWidth) / 2;
            return b.x - half < 0 || b.y - half < 0 || b.x + b.width + half > 24 || b.y + b.height + half > 24;
          })(),
        },
        texts: [...range.getClientRects()].filter((r) => r.width > 0).map(box),
      };
    }),
  };
}

// Whether a card's glyph reads on its card, and how: "brand" by its fill
// alone, "outline" with an outline (its stroke, of another colour) that
// reads, else "faint". A stroke of the fill's own colour only thickens it.
function reading({ glyph, background }) {
  if (glyph.stroke !== "none" && !sameColour(glyph.stroke, glyph.fill)) {
    const reads = glyph.strokeWidth >= 1 && contrast(glyph.stroke, background) >= kGlyphContrast;
    return reads ? "outline" : "faint";
  }
  return contrast(glyph.fill, background) >= kGlyphContrast ? "brand" : "faint";
}

// Takes every card out of the state that measure(true) gave it. Runs in the
// page.
function leaveHover() {
  for (const a of document.querySelectorAll("nav > a.as-hovered")) a.classList.remove("as-hovered");
  for (const animation of document.getAnimations()) animation.finish();
}

// The geometry faults of the cards, as text, none when all is well.
function layoutFaults(page, width) {
  const faults = [];
  if (page.scrollWidth > page.viewport) faults.push(`the page scrolls sideways: ${page.scrollWidth} px wide`);
  page.cards.forEach((card, i) => {
    const { box, glyph, texts } = card;
    const at = `${width} px, card ${i}`;
    if (box.left < kMargin || page.viewport - box.right < kMargin) {
      faults.push(`${at} is at the screen's edge: ${box.left}..${box.right} of ${page.viewport}`);
    }
    if (glyph.box.width !== 40 || glyph.box.height !== 40) faults.push(`${at}: glyph ${glyph.box.width}x${glyph.box.height}`);
    if (Math.abs(glyph.box.left - box.left - 22) > 0.5) faults.push(`${at}: glyph ${glyph.box.left - box.left} px in`);
    if (Math.abs(glyph.box.top + glyph.box.bottom - box.top - box.bottom) > 2) faults.push(`${at}: glyph not centred`);
    if (box.height < 64) faults.push(`${at}: ${box.height} px high`);
    if (texts.length === 0) faults.push(`${at}: no label`);
    for (const t of texts) {
      const clear = t.left >= glyph.box.right || t.right <= glyph.box.left || t.top >= glyph.box.bottom || t.bottom <= glyph.box.top;
      if (!clear) faults.push(`${at}: label under its glyph (${t.left}..${t.right} against ${glyph.box.left}..${glyph.box.right})`);
      const inside = t.left >= box.left && t.right <= box.right && t.top >= box.top && t.bottom <= box.bottom;
      if (!inside) faults.push(`${at}: label outside its card`);
    }
  });
  return faults;
}

let browser;
let totals = [];

// The pages and their colour schemes are checked at once, each in a context
// of its own in the one browser.
describe("the pages in every theme", { concurrency: true }, () => {
  before(async () => {
    browser = await chromium.launch({ executablePath: findChromium(opts.chromium), args: chromiumArgs, timeout: 0 });
    if (opts.shots) fs.mkdirSync(opts.shots, { recursive: true });
  });

  after(async () => {
    await browser?.close();
    for (const line of totals.sort()) console.log(`# ${line}`);
  });

  for (const theme of Object.keys(themes)) {
    for (const [pageName, list] of [["labels", labels], ["every key", everyKey]]) {
      describe(`the ${pageName} page in the ${theme} theme`, { concurrency: true }, () => {
        let work;
        let server;
        let origin;
        const listed = { ...list, page: { ...list.page, theme } };
        const geometry = pageName === "labels" || theme === defaultTheme;

        before(async () => {
          work = buildList(opts.linkpage, YAML.stringify(listed));
          server = await serve(path.join(work, "dist"));
          origin = `http://127.0.0.1:${server.address().port}`;
        });

        after(() => {
          server?.close();
          if (work) fs.rmSync(work, { recursive: true, force: true });
        });

        for (const [scheme, colours] of Object.entries(themes[theme])) {
          // The checks of one tab, one after another: they move its pointer,
          // its focus and its width.
          describe(`${scheme} colour scheme`, { concurrency: false }, () => {
            let context;
            let tab;
            // The cards at 412 px, at rest and under the pointer, as measure()
            // gives them: what the colour checks below read.
            let states;

            before(async () => {
              context = await browser.newContext({ colorScheme: scheme, viewport: { width: 412, height: 800 }, deviceScaleFactor: 1 });
              await routeToLoopback(context, origin);
              tab = await context.newPage();
              tab.setDefaultTimeout(0);
              await tab.goto(origin + "/index.html", { waitUntil: "load" });
              states = [
                { hover: false, page: await tab.evaluate(measure, false) },
                { hover: true, page: await tab.evaluate(measure, true) },
              ];
              await tab.evaluate(leaveHover);
            });

            after(async () => {
              await context?.close();
            });

            if (geometry) it(`keeps every card inside the screen and every label clear of its glyph at ${widths.join(", ")} px`, async () => {
              for (const width of widths) {
                await tab.setViewportSize({ width, height: 800 });
                const page = await tab.evaluate(measure, false);
                assert.equal(page.cards.length, listed.links.length, "cards on the page");
                const faults = layoutFaults(page, width);
                assert.deepEqual(faults.slice(0, 20), [], `${faults.length} faults`);
                if (opts.shots && pageName === "labels" && (width === kPhone || width === 800)) {
                  const name = width === kPhone ? "phone" : "desktop";
                  await tab.screenshot({ path: path.join(opts.shots, `${name}-${theme}-${scheme}.png`), fullPage: true });
                }
              }
              await tab.setViewportSize({ width: 412, height: 800 });
            });

            // What a card is painted in: in a "brand" theme, a card that
            // draws a glyph in its brand's colour (a symbol's in the theme's
            // symbol colour) with a white or black label, at rest and under
            // the pointer alike; else the theme's card colours.
            const paint = (card, hover) => {
              if (colours.cards === "brand" && card.glyph.draws) {
                const ground = card.glyph.hex === symbolHex ? colours.symbol : card.glyph.hex;
                return [ground, labelOn(ground)];
              }
              return hover ? [colours.surface2, colours.blue] : [colours.surface0, colours.text];
            };

            it("paints the cards in the theme's colours, at rest and under the pointer", async () => {
              for (const { hover, page } of states) {
                assert.equal(page.cards.length, listed.links.length, "cards on the page");
                assertColour(page.base, colours.base, "body background");
                page.cards.forEach((card, i) => {
                  const [ground, text] = paint(card, hover);
                  assertColour(card.background, ground, `card ${i} background${hover ? " under the pointer" : ""}`);
                  assertColour(card.colour, text, `card ${i} text${hover ? " under the pointer" : ""}`);
                  // A brand's card shows the pointer by its border, in the label's colour.
                  if (hover && colours.cards === "brand" && card.glyph.draws) assertColour(card.border, text, `card ${i} border under the pointer`);
                });
              }
              // The copied hover rules give what the pointer gives.
              const simulated = states[1].page.cards[0];
              await tab.locator("nav > a").first().hover();
              const real = await tab.evaluate(() => {
                for (const animation of document.getAnimations()) animation.finish();
                const a = document.querySelector("nav > a");
                const p = getComputedStyle(a.querySelector("path"));
                return { background: getComputedStyle(a).backgroundColor, colour: getComputedStyle(a).color, fill: p.fill, stroke: p.stroke };
              });
              await tab.mouse.move(0, 0);
              assert.deepEqual(real, { background: simulated.background, colour: simulated.colour, fill: simulated.glyph.fill, stroke: simulated.glyph.stroke });
            });

            it("writes the labels, the handle, the description and the credits at 4.5:1, and rings the focused card at 3:1", async () => {
              for (const { hover, page } of states) {
                page.cards.forEach((card, i) => {
                  const ratio = contrast(card.colour, card.background);
                  assert.ok(ratio >= 4.5, `card ${i} label${hover ? " under the pointer" : ""}: ${ratio.toFixed(2)}:1`);
                });
                for (const [what, t] of Object.entries(page.texts)) {
                  if (!t) continue;
                  const ratio = contrast(t.colour, t.ground);
                  assert.ok(ratio >= 4.5, `${what}: ${ratio.toFixed(2)}:1`);
                }
              }
              await tab.mouse.move(0, 0);
              await tab.evaluate(() => document.activeElement?.blur());
              await tab.keyboard.press("Tab");
              const ring = await tab.evaluate(() => {
                for (const animation of document.getAnimations()) animation.finish();
                const a = document.activeElement;
                const style = getComputedStyle(a);
                return {
                  card: a.matches("nav > a"),
                  style: style.outlineStyle,
                  width: parseFloat(style.outlineWidth),
                  colour: style.outlineColor,
                  background: style.backgroundColor,
                  inner: /^(rgba?\([^)]*\)) 0px 0px 0px (\d+)px$/.exec(style.boxShadow),
                };
              });
              assert.ok(ring.card, "Tab does not focus a card");
              assert.equal(ring.style, "solid");
              assert.ok(ring.width >= 2, `ring ${ring.width} px`);
              const ratio = contrast(ring.colour, colours.base);
              assert.ok(ratio >= 3, `focus ring ${ratio.toFixed(2)}:1 on the base`);
              // On a brand's card, where no one colour reads against every
              // card and the page, a ring in the label's colour runs inside it.
              if (colours.cards === "brand") {
                assert.ok(ring.inner && Number(ring.inner[2]) >= 2, `no inner ring: ${ring.inner}`);
                const inner = contrast(ring.inner[1], ring.background);
                assert.ok(inner >= 3, `inner focus ring ${inner.toFixed(2)}:1 on the card`);
              }
            });

            it("writes the failed avatar's alternative text, or the initials, in the text colour on a neutral circle", async () => {
              const { avatar } = states[0].page;
              assert.ok(avatar, "no avatar in the header");
              if (pageName === "labels") assert.equal(avatar.failed, true, "the labels page's avatar loads");
              else assert.equal(avatar.initials, "E", "the every-key page's initials");
              assertColour(avatar.colour, colours.text, "the avatar's text");
              assertColour(avatar.ground, colours.surface0, "the avatar's circle");
              const ratio = contrast(avatar.colour, avatar.ground);
              assert.ok(ratio >= 4.5, `the avatar's text: ${ratio.toFixed(2)}:1`);
            });

            it("draws every glyph at 3:1 or more on its card, by its brand colour where that reads", async () => {
              for (const { hover, page } of states) {
                const count = { brand: 0, outline: 0, faint: 0, before: 0, clipped: 0, lineArt: 0 };
                const faint = [];
                for (const card of page.cards) {
                  if (!card.glyph.draws) continue;
                  const how = reading(card);
                  count[how]++;
                  if (how === "faint") faint.push(`${card.glyph.hex} on ${card.background}`);
                  if (contrast(card.glyph.hex, card.background) < kGlyphContrast) count.before++;
                  if (card.glyph.clipped) count.clipped++;
                  // A glyph is drawn in its brand colour; a symbol in the
                  // theme's symbol colour, never outlined; in a "brand" theme
                  // every glyph in its label's colour.
                  if (colours.cards === "brand") {
                    assertColour(card.glyph.fill, card.colour, "a glyph's fill is its label's colour");
                  } else if (card.glyph.hex === symbolHex) {
                    assertColour(card.glyph.fill, colours.symbol, "a symbol's fill is the theme's symbol colour");
                    assert.equal(card.glyph.stroke, "none", "a symbol is not outlined");
                  } else if (card.glyph.lineArt) {
                    // Line art is never outlined in another colour: where
                    // its brand colour fades (at rest or under the pointer,
                    // as the outline rules go) it is drawn in the card's
                    // text colour, its stroke too.
                    const filled = sameColour(card.glyph.fill, card.colour);
                    if (!filled) assertColour(card.glyph.fill, card.glyph.hex, "line art's fill is its brand colour");
                    if (contrast(card.glyph.hex, card.background) < kGlyphContrast) {
                      assert.ok(filled, `faint line art ${card.glyph.hex} is drawn in the card's text colour`);
                    }
                    assert.ok(card.glyph.stroke === "none" || (filled && sameColour(card.glyph.stroke, card.colour)),
                      `line art ${card.glyph.hex} is outlined in ${card.glyph.stroke}`);
                    if (filled) count.lineArt++;
                  } else {
                    assertColour(card.glyph.fill, card.glyph.hex, "a glyph's fill is its brand colour");
                  }
                }
                const state = hover ? "under the pointer" : "at rest";
                if (pageName === "every key") {
                  totals.push(`${theme} ${scheme} ${state}: ${count.brand} glyphs in their brand colour alone, ${count.outline} outlined; ${count.before} below 3:1 by their brand colour alone, ${count.faint} below 3:1 as drawn, ${count.clipped} outlines cut at the glyph's box, ${count.lineArt} line-art marks in the text colour`);
                }
                assert.deepEqual(faint.slice(0, 20), [], `${faint.length} glyphs below 3:1 ${state}`);
                assert.equal(count.clipped, 0, `outlines cut at the glyph's box ${state}`);
                if (pageName === "every key" && colours.cards !== "brand") {
                  assert.ok(count.lineArt > 0, `no line art in the text colour ${state}`);
                }
              }
            });
          });
        }
      });
    }
  }

  // The header of the example leaves room for the links on a phone: the
  // first card starts 260 px down or less at 360x800, in every theme.
  describe("the example's header on a phone", { concurrency: true }, () => {
    const text = fs.readFileSync(path.join(opts.example, "links.yaml"), "utf8");
    for (const theme of Object.keys(themes)) {
      it(`starts the first card at 260 px or less in the ${theme} theme`, async () => {
        const doc = YAML.parseDocument(text);
        doc.setIn(["page", "theme"], theme);
        const work = buildList(opts.linkpage, doc.toString());
        const server = await serve(path.join(work, "dist"));
        const origin = `http://127.0.0.1:${server.address().port}`;
        const context = await browser.newContext({ viewport: { width: 360, height: 800 }, deviceScaleFactor: 1 });
        try {
          await routeToLoopback(context, origin);
          const tab = await context.newPage();
          await tab.goto(origin + "/index.html", { waitUntil: "load" });
          const top = await tab.evaluate(() => document.querySelector("nav > a").getBoundingClientRect().top);
          totals.push(`${theme}: the example's first card at ${top} px on a 360x800 phone`);
          assert.ok(top <= 260, `first card at ${top} px`);
        } finally {
          await context.close();
          server.close();
          fs.rmSync(work, { recursive: true, force: true });
        }
      });
    }
  });
});
