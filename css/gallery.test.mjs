// The gallery's search field in a real browser: linkpage-icons writes the
// gallery in a temporary folder, Debian's chromium opens it with a search in
// the page address ("icons.html#words" fills the field), and the test reads
// back which tiles the page's script left shown. One browser serves every
// query: the page is opened anew with a search in its address twice, and the
// other searches change the address of the open page.
//
// Then its look: the page's colours in the reader's scheme and after the
// switch, and every glyph at 3:1 on its tile as on the page.
//
//   node gallery.test.mjs --icons BIN [--shots DIR] [--chromium PATH]
//
// --icons is the built linkpage-icons; --shots is where the screenshots of
// both schemes go (gallery-light.png, gallery-dark.png); --chromium (or
// LINKPAGE_CHROMIUM) names the browser, else the chromium on PATH is used.
// Nothing is fetched: every request but the page's own file is refused.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { chromiumArgs, findChromium, importPackages, parseOptions } from "./browser.mjs";
import palette from "./palette.js";

const [{ chromium }] = await importPackages("gallery.test.mjs", ["playwright-core"]);

const opts = parseOptions(
  "gallery.test.mjs",
  {
    icons: { type: "string" },
    shots: { type: "string" },
    chromium: { type: "string" },
  },
  ["icons"],
);

// Every tile: the catalogue's rows, the page brands and the symbols, one a
// line of their files.
const catalogue = path.join(path.dirname(new URL(import.meta.url).pathname), "..", "catalogue");
const kRows = ["rows.tsv", "page_brands.tsv", "symbols.tsv"]
  .map((name) => fs.readFileSync(path.join(catalogue, name), "utf8").split("\n").filter(Boolean).length)
  .reduce((a, b) => a + b, 0);

let work;
let pageURL;
let browser;
let context;
let tab;

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), "linkpage-gallery-"));
  execFileSync(path.resolve(opts.icons), ["gallery"], { cwd: work, stdio: ["ignore", "pipe", "pipe"] });
  pageURL = pathToFileURL(path.join(work, "icons.html")).href;
  browser = await chromium.launch({
    executablePath: findChromium(opts.chromium),
    args: chromiumArgs,
    timeout: 0,
  });
  context = await browser.newContext();
  await context.route("**/*", (route) =>
    route.request().url().startsWith(pageURL) ? route.continue() : route.abort(),
  );
});

after(async () => {
  await browser?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// What the page shows: the keys of the tiles left shown, and the counter.
async function read() {
  const { tiles, counter } = await tab.evaluate(() => ({
    tiles: [...document.querySelectorAll("figure[data-search]")].map((f) => ({
      key: f.querySelector("code")?.textContent,
      hidden: f.hidden,
    })),
    counter: document.getElementById("n")?.textContent ?? null,
  }));
  assert.equal(tiles.length, kRows, "every tile is in the page");
  assert.notEqual(counter, null, "the page has its counter");
  return { keys: tiles.filter((t) => !t.hidden).map((t) => t.key), counter };
}

// Opens the page anew with `query` in its address.
async function open(query) {
  await tab?.close();
  tab = await context.newPage();
  await tab.goto(`${pageURL}#${encodeURIComponent(query)}`, { waitUntil: "load" });
  return read();
}

// Puts `query` in the address of the open page, as a followed link to
// "icons.html#words" does, once the page has handled the change. A load of
// the whole page takes about a second; a change of its address, a tenth.
async function search(query) {
  if (!tab) return open(query);
  await tab.evaluate(async (hash) => {
    if (location.hash === hash) return;
    const changed = new Promise((resolve) => window.addEventListener("hashchange", resolve, { once: true }));
    location.hash = hash;
    await changed;
  }, `#${encodeURIComponent(query)}`);
  return read();
}

describe("the gallery's search field", () => {
  it("shows every tile when the field is empty", async () => {
    const { keys, counter } = await open("");
    assert.equal(keys.length, kRows);
    assert.equal(counter, `${kRows} of ${kRows}`);
  });

  it("fills the field from the address it is opened at", async () => {
    const { keys, counter } = await open("Citro\u00ebn");
    assert.ok(keys.includes("citroen"));
    assert.ok(keys.length < kRows);
    assert.equal(counter, `${keys.length} of ${kRows}`);
  });

  it("folds letter case, accents and marks", async () => {
    for (const [query, key] of [
      ["Citro\u00ebn", "citroen"],
      ["\u0160KODA", "skoda"],
      ["CITROEN", "citroen"],
      ["nodejs", "nodedotjs"],
      ["Node.js", "nodedotjs"],
      ["AT&T", "atandt"],
      ["l'\u00c9quipe", "lequipe"],
      ["envelope", "email"],
    ]) {
      const { keys, counter } = await search(query);
      assert.ok(keys.includes(key), `${JSON.stringify(query)} shows ${key}`);
      assert.equal(counter, `${keys.length} of ${kRows}`, `the counter for ${JSON.stringify(query)}`);
    }
  });

  it("shows only the tiles that hold every word", async () => {
    const { keys } = await search("google  drive");
    assert.ok(keys.includes("googledrive"));
    assert.ok(!keys.includes("google"));
    assert.ok(!keys.includes("onedrive"));
  });

  it("shows nothing for an unknown word", async () => {
    const { keys, counter } = await search("zzqqxx");
    assert.deepEqual(keys, []);
    assert.equal(counter, `0 of ${kRows}`);
  });
});

// The scheme the gallery shows, its colours, and how each tile's glyph reads
// on its tile ("brand" by its fill alone, "outline" by an outline that
// reads, else "faint"). Runs in the page.
function look() {
  const tiles = [...document.querySelectorAll("main figure")];
  return {
    scheme: document.documentElement.dataset.scheme,
    switch: document.getElementById("scheme")?.textContent,
    base: getComputedStyle(document.body).backgroundColor,
    tiles: tiles.map((f) => {
      const p = getComputedStyle(f.querySelector("path"));
      return {
        key: f.querySelector("code").textContent,
        background: getComputedStyle(f).backgroundColor,
        fill: p.fill,
        stroke: p.stroke,
        strokeWidth: parseFloat(p.strokeWidth),
      };
    }),
  };
}

function reading(tile) {
  const { contrast, kGlyphContrast } = palette;
  if (tile.stroke !== "none") {
    return tile.strokeWidth >= 1 && contrast(tile.stroke, tile.background) >= kGlyphContrast ? "outline" : "faint";
  }
  return contrast(tile.fill, tile.background) >= kGlyphContrast ? "brand" : "faint";
}

function assertLook(shown, scheme) {
  const colours = palette.schemes[scheme];
  assert.equal(shown.scheme, scheme);
  assert.equal(shown.switch, scheme === "dark" ? "Light scheme" : "Dark scheme");
  assert.deepEqual(palette.rgba(shown.base), palette.rgba(colours.base), "the gallery's base");
  const faint = [];
  const count = { brand: 0, outline: 0 };
  for (const tile of shown.tiles) {
    assert.deepEqual(palette.rgba(tile.background), palette.rgba(colours.surface0), `${tile.key}'s tile`);
    const how = reading(tile);
    if (how === "faint") faint.push(tile.key);
    else count[how]++;
  }
  assert.deepEqual(faint.slice(0, 20), [], `${faint.length} glyphs below 3:1 on their tile`);
  return count;
}

describe("the gallery's look", () => {
  for (const scheme of ["light", "dark"]) {
    it(`follows the reader's ${scheme} scheme, in the page's colours, every glyph at 3:1`, async (t) => {
      const other = await browser.newContext({ colorScheme: scheme });
      await other.route("**/*", (route) => (route.request().url().startsWith(pageURL) ? route.continue() : route.abort()));
      const view = await other.newPage();
      await view.goto(pageURL, { waitUntil: "load" });
      const count = assertLook(await view.evaluate(look), scheme);
      t.diagnostic(`${scheme}: ${count.brand} glyphs in their brand colour alone, ${count.outline} outlined`);
      if (opts.shots) {
        fs.mkdirSync(opts.shots, { recursive: true });
        await view.screenshot({ path: path.join(opts.shots, `gallery-${scheme}.png`) });
      }
      // The switch shows the other scheme, and back.
      const flipped = scheme === "dark" ? "light" : "dark";
      await view.click("#scheme");
      assertLook(await view.evaluate(look), flipped);
      await view.click("#scheme");
      assert.equal(await view.evaluate(() => document.documentElement.dataset.scheme), scheme);
      await other.close();
    });
  }
});
