// Two pages under a page auditor: the example's links as today's page
// (linkpage builds it in a temporary folder from the list without its `page`
// block, build-css.sh expands its stylesheet) and the example as a page of
// its own (with a `page` block, and linkpage's complete stylesheet). A loopback server serves each compressed, and Lighthouse
// audits it in Debian's chromium (one browser, a tab for each colour scheme)
// with its default settings: a mid-range phone on a throttled mobile network.
//
//   node audit.test.mjs --linkpage BIN --example DIR [--chromium PATH]
//                       [--reports DIR]
//
// The `page` block is the example's own, or one made here when the example
// has none. --chromium (or
// LINKPAGE_CHROMIUM) names the browser, else the chromium on PATH is used.
// --reports is where the auditor's reports go (audit-light.json,
// audit-dark.json, page-audit-light.json, page-audit-dark.json).
// Nothing is fetched from outside: the avatar gets a stand-in, and every
// other request to another host gets an empty 404 and fails the test.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { avatarFor, buildExample, buildList, chromiumArgs, findChromium, isAvatar, serve } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

// The packages of this folder, installed with `npm ci` here.
let lighthouse;
let puppeteer;
let YAML;
try {
  ({ default: lighthouse } = await import("lighthouse"));
  ({ default: puppeteer } = await import("puppeteer-core"));
  ({ default: YAML } = await import("yaml"));
} catch (e) {
  console.error(`audit.test.mjs: ${e.message}\nrun 'npm ci' in ${here}`);
  process.exit(1);
}

const { values: opts } = parseArgs({
  options: {
    linkpage: { type: "string" },
    example: { type: "string" },
    chromium: { type: "string" },
    reports: { type: "string" },
  },
});
for (const name of ["linkpage", "example"]) {
  if (!opts[name]) {
    console.error(`audit.test.mjs: --${name} is required`);
    process.exit(2);
  }
}

// The audits that fail on today's page because of its markup, which
// linkpage writes fixed to the byte and which the stylesheet cannot change.
// The page of a list with a `page` block fails none.
const markupFailures = {
  // best practices: the page starts at <head>, with no <!DOCTYPE html>
  doctype: "Page lacks the HTML doctype",
  // accessibility: there is no <html> element, so no lang on it
  "html-has-lang": "<html> element does not have a [lang] attribute",
  // search engines: the head has no <meta name="description">
  "meta-description": "Document does not have a meta description",
  // best practices: the avatar is asked for at 125 px (?s=125) and shown at
  // 125 px, which a phone's 1.75 device pixels a px would want at 188
  "image-size-responsive": "Serves images with low resolution",
};

// The audits that this Lighthouse cannot compute from the trace of Debian's
// chromium (156): its trace reader expects a field of the frame events that
// this chromium does not write ("Cannot read properties of undefined
// (reading 'frame_sequence')"). None weighs in a category's score.
const traceErrors = new Set([
  "largest-contentful-paint-element",
  "lcp-lazy-loaded",
  "layout-shifts",
  "non-composited-animations",
  "prioritize-lcp-image",
  "render-blocking-resources",
]);

// An audit passes at 0.9 and above, as in the auditor's own report. The
// performance metrics are judged by the category's score alone.
function failing(lhr) {
  const failed = new Map();
  for (const category of Object.values(lhr.categories)) {
    for (const ref of category.auditRefs) {
      if (ref.group === "metrics" || ref.group === "hidden") continue;
      const audit = lhr.audits[ref.id];
      if (["binary", "numeric", "metricSavings"].includes(audit.scoreDisplayMode) && audit.score < 0.9) {
        failed.set(ref.id, audit.title);
      }
    }
  }
  return failed;
}

// The example list with a `page` block: its own, or the template's owner
// with a description and a language.
function withPage(list) {
  return list.page ? list : { page: { description: "Where to find velkaroth on the web.", lang: "en" }, ...list };
}

const pages = [
  {
    name: "the example's links as today's page",
    reports: "audit",
    expected: markupFailures,
    build: () => buildExample(opts.linkpage, opts.example, { withoutPage: true }),
  },
  {
    name: "the example as a page of its own",
    reports: "page-audit",
    expected: {},
    build: () => {
      const list = withPage(YAML.parse(fs.readFileSync(path.join(opts.example, "links.yaml"), "utf8")));
      return buildList(opts.linkpage, YAML.stringify(list));
    },
  },
];

let browser;

before(async () => {
  browser = await puppeteer.launch({
    executablePath: findChromium(opts.chromium),
    // Chromium refuses to start as root with its sandbox.
    args: [...chromiumArgs, ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
    headless: true,
    timeout: 0,
  });
  if (opts.reports) fs.mkdirSync(opts.reports, { recursive: true });
});

after(async () => {
  await browser?.close();
});

for (const audited of pages) {
  describe(audited.name, () => {
    let work;
    let server;
    let origin;

    before(async () => {
      work = audited.build();
      server = await serve(path.join(work, "dist"), { gzip: true });
      origin = `http://127.0.0.1:${server.address().port}`;
    });

    after(() => {
      server?.close();
      if (work) fs.rmSync(work, { recursive: true, force: true });
    });

    for (const scheme of ["light", "dark"]) {
      describe(`under Lighthouse, ${scheme} colour scheme`, () => {
        let lhr;
        let shown;
        const foreign = [];

        before(async () => {
          const tab = await browser.newPage();
          await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
          await tab.setRequestInterception(true);
          tab.on("request", (request) => {
            const url = request.url();
            if (url.startsWith(origin + "/") || /^(about|data|blob):/.test(url)) return request.continue();
            if (isAvatar(url)) {
              return request.respond({
                status: 200,
                contentType: "image/svg+xml",
                headers: { "cache-control": "no-cache" },
                body: avatarFor(url),
              });
            }
            foreign.push(url);
            return request.respond({ status: 404, body: "" });
          });
          // The full-page screenshot only illustrates a report; no audit reads it.
          const flags = { logLevel: "error", disableFullPageScreenshot: true };
          const result = await lighthouse(origin + "/index.html", flags, undefined, tab);
          assert.ok(result, "Lighthouse gave no result");
          lhr = result.lhr;
          if (opts.reports) {
            fs.writeFileSync(path.join(opts.reports, `${audited.reports}-${scheme}.json`), JSON.stringify(lhr));
          }
          // The scheme that the audited tab showed, read once the audit is done.
          shown = await tab.evaluate(() => ({
            dark: matchMedia("(prefers-color-scheme: dark)").matches,
            base: getComputedStyle(document.body).backgroundColor,
          }));
          await tab.close();
        });

        it("audits the page as served, in this colour scheme, asking no other host", (t) => {
          assert.equal(lhr.runtimeError, undefined, `runtime error: ${JSON.stringify(lhr.runtimeError)}`);
          assert.equal(lhr.finalDisplayedUrl, origin + "/index.html");
          assert.equal(shown.dark, scheme === "dark", "prefers-color-scheme in the audited tab");
          assert.equal(shown.base, scheme === "dark" ? "rgb(30, 30, 46)" : "rgb(239, 241, 245)", "body background");
          assert.deepEqual(foreign, [], "requests to other hosts than the avatar's");
          const scores = Object.values(lhr.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`);
          t.diagnostic(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.environment.hostUserAgent.match(/Chrome\/\S+/)}: ${scores.join(", ")}`);
        });

        it("fails only the audits that the markup causes", (t) => {
          const failed = failing(lhr);
          t.diagnostic(`failing: ${[...failed.keys()].join(", ") || "none"}`);
          const unexpected = [...failed].filter(([id]) => !(id in audited.expected));
          assert.deepEqual(unexpected.map(([id, title]) => `${id}: ${title}`), []);
        });

        it("computes every audit but those that the trace reader cannot", () => {
          const errors = Object.values(lhr.audits).filter((a) => a.scoreDisplayMode === "error" && !traceErrors.has(a.id));
          assert.deepEqual(errors.map((a) => `${a.id}: ${a.errorMessage}`), []);
        });

        if (Object.keys(audited.expected).length === 0) {
          it("scores 100 in every category", () => {
            const scores = Object.fromEntries(Object.entries(lhr.categories).map(([id, c]) => [id, c.score]));
            assert.deepEqual(scores, { performance: 1, accessibility: 1, "best-practices": 1, seo: 1 });
          });
        } else {
          it("scores performance at 0.95 or more", () => {
            assert.ok(lhr.categories.performance.score >= 0.95, `performance ${lhr.categories.performance.score}`);
          });
        }
      });
    }
  });
}
