// The gallery's search field in a real browser: linkpage-icons writes the
// gallery in a temporary folder, Debian's chromium opens it with a search in
// the page address ("icons.html#words" fills the field), and the test reads
// back which tiles the page's script left shown. One browser serves every
// query: the page is opened anew with a search in its address twice, and the
// other searches change the address of the open page.
//
//   node gallery.test.mjs --icons BIN [--chromium PATH]
//
// --icons is the built linkpage-icons; --chromium (or LINKPAGE_CHROMIUM)
// names the browser, else the chromium on PATH is used. Nothing is fetched:
// every request but the page's own file is refused.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { chromiumArgs, findChromium } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

// The package of this folder, installed with `npm ci` here.
let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch (e) {
  console.error(`gallery.test.mjs: ${e.message}\nrun 'npm ci' in ${here}`);
  process.exit(1);
}

const { values: opts } = parseArgs({
  options: {
    icons: { type: "string" },
    chromium: { type: "string" },
  },
});
if (!opts.icons) {
  console.error("gallery.test.mjs: --icons is required");
  process.exit(2);
}

// The 2950 brands, then the 7 symbols.
const kRows = 2950 + 7;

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
