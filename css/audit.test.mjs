// Two pages under a page auditor: the example's links as the template's page
// (linkpage builds it in a temporary folder from the list without its `page`
// block, build-css.sh expands its stylesheet) and the example as a page of
// its own (with a `page` block, and linkpage's complete stylesheet). A loopback server serves each compressed, and Lighthouse
// audits it in Debian's chromium (one browser, a tab for each colour scheme)
// with its default settings: a mid-range phone on a throttled mobile network.
// What the page decides is asserted (what blocks rendering, what it weighs,
// its elements, its images, no layout shift, and on the page of its own 100
// in accessibility, best practices and search engines); what the browser
// times (the performance score, main-thread work, blocking time) follows the
// machine's load and is only printed.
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
import {
  avatarFor,
  buildExample,
  buildList,
  chromiumArgs,
  findChromium,
  importPackages,
  isAvatar,
  parseOptions,
  serve,
} from "./browser.mjs";

const [{ default: lighthouse }, { default: puppeteer }, { default: YAML }] = await importPackages(
  "audit.test.mjs",
  ["lighthouse", "puppeteer-core", "yaml"],
);

const opts = parseOptions(
  "audit.test.mjs",
  {
    linkpage: { type: "string" },
    example: { type: "string" },
    chromium: { type: "string" },
    reports: { type: "string" },
  },
  ["linkpage", "example"],
);

// The audits that fail on the template's page because of its markup, which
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

// The figures that Lighthouse times in the browser (the metrics, and so the
// performance score made of them, and these audits): they follow the load of
// the machine, not the page, so they are printed and never asserted.
const timed = new Set(["mainthread-work-breakdown", "bootup-time", "server-response-time", "long-tasks"]);

// The audits of what the page itself decides, reported even when they pass:
// what it weighs, how many elements it has, how its images are sized.
const decided = ["total-byte-weight", "dom-size", "unsized-images", "uses-responsive-images", "image-aspect-ratio",
  "image-size-responsive"];

// An audit passes at 0.9 and above, as in the auditor's own report. The
// metrics and the timed audits are left out.
function failing(lhr) {
  const failed = new Map();
  for (const category of Object.values(lhr.categories)) {
    for (const ref of category.auditRefs) {
      if (ref.group === "metrics" || ref.group === "hidden" || timed.has(ref.id)) continue;
      const audit = lhr.audits[ref.id];
      const scored = ["binary", "numeric", "metricSavings"].includes(audit.scoreDisplayMode) || decided.includes(ref.id);
      if (scored && audit.score < 0.9) failed.set(ref.id, audit.title);
    }
  }
  return failed;
}

// The timed figures of a report, for the log: "performance 0.99, LCP 1.4 s, ...".
function timings(lhr) {
  const figures = [`performance ${lhr.categories.performance.score}`];
  for (const ref of lhr.categories.performance.auditRefs) {
    if (ref.group === "metrics" && ref.acronym !== "CLS") figures.push(`${ref.acronym} ${lhr.audits[ref.id].displayValue}`);
  }
  for (const id of timed) {
    if (lhr.audits[id]?.displayValue) figures.push(`${id} ${lhr.audits[id].displayValue}`);
  }
  return figures.join(", ");
}

// The example list with a `page` block: its own, or the template's owner
// with a description and a language.
function withPage(list) {
  return list.page ? list : { page: { description: "Where to find velkaroth on the web.", lang: "en" }, ...list };
}

const pages = [
  {
    name: "the example's links as the template's page",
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
            blocking: performance
              .getEntriesByType("resource")
              .filter((e) => e.renderBlockingStatus === "blocking")
              .map((e) => e.name),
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
          t.diagnostic(`timed, not asserted: ${timings(lhr)}`);
        });

        it("fails only the audits that the markup causes, and none of what the page weighs and sizes", (t) => {
          const failed = failing(lhr);
          t.diagnostic(`failing: ${[...failed.keys()].join(", ") || "none"}`);
          t.diagnostic(decided.map((id) => `${id} ${lhr.audits[id].displayValue || lhr.audits[id].score}`).join(", "));
          const unexpected = [...failed].filter(([id]) => !(id in audited.expected));
          assert.deepEqual(unexpected.map(([id, title]) => `${id}: ${title}`), []);
          const uncomputed = decided.filter((id) => !["binary", "numeric", "metricSavings", "informative"].includes(lhr.audits[id].scoreDisplayMode));
          assert.deepEqual(uncomputed, [], "audits of the page's weight and images left uncomputed");
        });

        it("blocks rendering on the stylesheet alone, and shifts nothing as it loads", () => {
          assert.deepEqual(shown.blocking, [origin + "/styles.css"], "render-blocking requests");
          assert.equal(lhr.audits["cumulative-layout-shift"].numericValue, 0, "cumulative layout shift");
        });

        it("computes every audit but those that the trace reader cannot", () => {
          const errors = Object.values(lhr.audits).filter((a) => a.scoreDisplayMode === "error" && !traceErrors.has(a.id));
          assert.deepEqual(errors.map((a) => `${a.id}: ${a.errorMessage}`), []);
        });

        // The performance score is printed above, with the other timed figures.
        if (Object.keys(audited.expected).length === 0) {
          it("scores 100 in accessibility, best practices and search engines", () => {
            const scores = Object.fromEntries(Object.entries(lhr.categories).map(([id, c]) => [id, c.score]));
            delete scores.performance;
            assert.deepEqual(scores, { accessibility: 1, "best-practices": 1, seo: 1 });
          });
        }
      });
    }
  });
}
