// The README's screenshots, made from the example list with the browser
// tests' harness, and the record of what each one shows: the SHA-256 of the
// page and the stylesheet that linkpage wrote for it, and of the picture.
//
//   node css/screenshots.mjs --linkpage BIN --example DIR --out DIR [--chromium BIN]
//       writes every picture of `shots` below and DIR/screenshots.json;
//   node css/screenshots.mjs --check --linkpage BIN --example DIR --out DIR --readme FILE
//       builds the same pages with this build's linkpage and fails when a picture
//       was made from another page or stylesheet (or is missing, or was
//       changed by hand), or when the README shows a picture of DIR that the
//       record does not hold. No browser is needed for the check.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

import palette from "./palette.js";
import { avatarFor, buildList, chromiumArgs, findChromium, isAvatar, serve } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const YAML = createRequire(import.meta.url)("yaml");

const kDesktop = 800;
const kPhone = 360;
// The themes, from their table (list/themes.tsv).
const kThemes = Object.keys(palette.themes);

// Every picture the README shows: the example in both schemes at a desktop
// width and on a phone, and the example in each theme, both schemes, on a
// phone. `theme` null leaves the example's list as it is.
const shots = [
  { name: "example-light.png", theme: null, scheme: "light", width: kDesktop },
  { name: "example-dark.png", theme: null, scheme: "dark", width: kDesktop },
  { name: "example-phone.png", theme: null, scheme: "light", width: kPhone },
  ...kThemes.flatMap((theme) =>
    ["light", "dark"].map((scheme) => ({ name: `theme-${theme}-${scheme}.png`, theme, scheme, width: kPhone })),
  ),
];

const { values: opts } = parseArgs({
  options: {
    linkpage: { type: "string" },
    example: { type: "string" },
    out: { type: "string" },
    readme: { type: "string" },
    chromium: { type: "string" },
    check: { type: "boolean", default: false },
  },
});
for (const name of ["linkpage", "example", "out"]) {
  if (!opts[name]) throw new Error(`--${name} is required`);
}

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// The example's list, with `theme` set in its page block when one is given.
function listFor(theme) {
  const text = fs.readFileSync(path.join(opts.example, "links.yaml"), "utf8");
  if (theme === null) return text;
  const doc = YAML.parseDocument(text);
  doc.setIn(["page", "theme"], theme);
  return doc.toString();
}

// Builds the page of `list` with the harness, and expands the stylesheet
// when linkpage wrote its source (a list without a page block). Returns the
// folder and the hashes of the page and the stylesheet.
function build(list) {
  const work = buildList(opts.linkpage, list);
  const dist = path.join(work, "dist");
  if (fs.readFileSync(path.join(dist, "styles.css"), "utf8").startsWith("\n@tailwind")) {
    execFileSync(path.join(here, "build-css.sh"), [dist], { cwd: work, stdio: ["ignore", "pipe", "inherit"] });
  }
  return {
    work,
    page: sha256(fs.readFileSync(path.join(dist, "index.html"))),
    stylesheet: sha256(fs.readFileSync(path.join(dist, "styles.css"))),
  };
}

const recordFile = path.join(opts.out, "screenshots.json");

if (opts.check) {
  const record = JSON.parse(fs.readFileSync(recordFile, "utf8"));
  const stale = [];
  const built = new Map(); // theme -> hashes: one run per list
  for (const shot of shots) {
    const entry = record[shot.name];
    if (!entry) {
      stale.push(`${shot.name}: not in ${recordFile}`);
      continue;
    }
    if (!built.has(shot.theme)) {
      const { work, ...hashes } = build(listFor(shot.theme));
      fs.rmSync(work, { recursive: true, force: true });
      built.set(shot.theme, hashes);
    }
    const today = built.get(shot.theme);
    for (const what of ["page", "stylesheet"]) {
      if (entry[what] !== today[what]) stale.push(`${shot.name}: made from another ${what} than this build writes`);
    }
    const picture = path.join(opts.out, shot.name);
    if (!fs.existsSync(picture)) stale.push(`${shot.name}: missing`);
    else if (sha256(fs.readFileSync(picture)) !== entry.picture) stale.push(`${shot.name}: not the picture recorded`);
  }
  if (opts.readme) {
    const dir = path.relative(path.dirname(opts.readme), opts.out);
    const shown = [...fs.readFileSync(opts.readme, "utf8").matchAll(/\]\(([^)\s]+\.png)\)/g)].map((m) => m[1]);
    for (const link of shown) {
      const name = path.relative(dir, link);
      if (name.includes(path.sep) || !record[name]) stale.push(`${link}: shown in the README, made by no shot`);
    }
  }
  if (stale.length) {
    console.error(`stale screenshots (run css/screenshots.sh and commit ${opts.out}):\n  ${stale.join("\n  ")}`);
    process.exit(1);
  }
  console.log(`${shots.length} screenshots made from the page and stylesheet of this build`);
} else {
  const { chromium } = await import("playwright-core");
  const browser = await chromium.launch({ executablePath: findChromium(opts.chromium), args: chromiumArgs, timeout: 0 });
  const record = {};
  try {
    const builds = new Map();
    for (const shot of shots) {
      if (!builds.has(shot.theme)) {
        const b = build(listFor(shot.theme));
        b.server = await serve(path.join(b.work, "dist"));
        builds.set(shot.theme, b);
      }
      const b = builds.get(shot.theme);
      const origin = `http://127.0.0.1:${b.server.address().port}`;
      const context = await browser.newContext({
        colorScheme: shot.scheme,
        viewport: { width: shot.width, height: 600 },
        deviceScaleFactor: 1,
      });
      // Nothing leaves the machine: the avatar, which lives on another
      // host, gets the harness's stand-in.
      await context.route("**/*", (route) => {
        const url = route.request().url();
        if (url.startsWith(origin + "/")) return route.continue();
        if (isAvatar(url)) return route.fulfill({ status: 200, contentType: "image/svg+xml", body: avatarFor(url) });
        return route.abort();
      });
      const tab = await context.newPage();
      await tab.goto(origin + "/index.html", { waitUntil: "load" });
      const picture = path.join(opts.out, shot.name);
      await tab.screenshot({ path: picture, fullPage: true });
      await context.close();
      record[shot.name] = {
        list: shot.theme === null ? "example/links.yaml" : `example/links.yaml, theme: ${shot.theme}`,
        scheme: shot.scheme,
        width: shot.width,
        page: b.page,
        stylesheet: b.stylesheet,
        picture: sha256(fs.readFileSync(picture)),
      };
    }
    for (const b of builds.values()) {
      b.server.close();
      fs.rmSync(b.work, { recursive: true, force: true });
    }
  } finally {
    await browser.close();
  }
  fs.writeFileSync(recordFile, JSON.stringify(record, null, 2) + "\n");
}
