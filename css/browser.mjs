// What the browser tests of the example page share: building the page and its
// stylesheet in a temporary folder, serving it over loopback HTTP, finding
// Debian's chromium, and the stand-in for the avatar, which lives on another
// host.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));

// Chromium flags that keep it off the network and quick to start.
export const chromiumArgs = [
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// A stand-in for the avatar, served for any request that isAvatar() accepts:
// 125 px square, or as many px as the address's size query asks.
export function avatarFor(url) {
  const size = /[?&]s=(\d+)/.exec(url)?.[1] ?? "125";
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 125 125">` +
    '<rect width="125" height="125" fill="#8c8fa1"/>' +
    '<circle cx="62.5" cy="48" r="24" fill="#dce0e8"/>' +
    '<ellipse cx="62.5" cy="118" rx="44" ry="38" fill="#dce0e8"/></svg>'
  );
}
export const avatar = avatarFor("?s=125");

export function isAvatar(url) {
  return /\/avatar\/[0-9a-f]+\?s=\d+$/.test(url);
}

// The chromium named by `named` or LINKPAGE_CHROMIUM, else the one on PATH.
// Throws when there is none.
export function findChromium(named) {
  named ||= process.env.LINKPAGE_CHROMIUM;
  if (named) return named;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const exe of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir || ".", exe);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error("no chromium on PATH: install Debian's chromium, or name it with --chromium");
}

function run(cmd, args, cwd) {
  try {
    execFileSync(cmd, args, { cwd, stdio: ["ignore", "pipe", "pipe"] });
  } catch (e) {
    if (e.status === null && e.signal === null) throw new Error(`${cmd}: ${e.message}`);
    throw new Error(`${cmd} failed (${e.status ?? e.signal}): ${e.stderr}`);
  }
}

// Runs `linkpage` on a copy of `example`/links.yaml in a new temporary folder
// (with `withoutPage`, on its links alone, as today's page) and expands the
// stylesheet there when linkpage wrote its source. Returns the folder; the
// page is in its dist/.
export function buildExample(linkpage, example, { withoutPage = false } = {}) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "linkpage-browser-"));
  const list = path.join(work, "links.yaml");
  if (withoutPage) {
    const YAML = createRequire(import.meta.url)("yaml");
    const { page, ...rest } = YAML.parse(fs.readFileSync(path.join(example, "links.yaml"), "utf8"));
    fs.writeFileSync(list, YAML.stringify(rest));
  } else {
    fs.copyFileSync(path.join(example, "links.yaml"), list);
  }
  run(path.resolve(linkpage), [], work);
  if (fs.readFileSync(path.join(work, "dist", "styles.css"), "utf8").startsWith("\n@tailwind")) {
    run(path.join(here, "build-css.sh"), [path.join(work, "dist")], work);
  }
  return work;
}

// Serves the files of `dir` on a free loopback port, to be fetched anew
// each time they are used.
// With `gzip`, the page and its stylesheet go compressed to a client that
// accepts it, as a web host sends them.
export function serve(dir, { gzip = false } = {}) {
  const types = { ".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8" };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const type = types[path.extname(file)];
    const headers = { "content-type": type || "application/octet-stream", "cache-control": "no-cache" };
    let body = fs.readFileSync(file);
    if (gzip && type && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      body = zlib.gzipSync(body);
      headers["content-encoding"] = "gzip";
      headers.vary = "accept-encoding";
    }
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

// The catalogue's rows, from its rows and paths files: key -> {title, hex,
// path}, in the order of the rows file.
export function readCatalogue(rowsFile) {
  const rows = new Map();
  for (const line of fs.readFileSync(rowsFile, "utf8").split("\n")) {
    if (!line) continue;
    const [key, title, hex] = line.split("\t");
    rows.set(key, { title, hex, path: "" });
  }
  const paths = path.join(path.dirname(rowsFile), "paths.tsv");
  for (const line of fs.readFileSync(paths, "utf8").split("\n")) {
    const tab = line.indexOf("\t");
    const row = tab > 0 && rows.get(line.slice(0, tab));
    if (row) row.path = line.slice(tab + 1);
  }
  return rows;
}

const escapes = { "&": "&amp;", "'": "&#39;", "<": "&lt;", ">": "&gt;", '"': "&#34;" };
const escape = (text) => String(text ?? "").replace(/[&'<>"]/g, (c) => escapes[c]);

// The page that linkpage writes for a list with a `page` block, written
// here from the list and the catalogue, for as long as the linkpage under
// test writes only today's page. Only what the stylesheet sees matters:
// the elements, their classes and the glyphs' fills.
export function pageBlockPage(list, catalogue) {
  const settings = list.page ?? {};
  const handle = settings.handle ?? "velkaroth";
  const title = settings.title ?? handle;
  const description = settings.description;
  const base = "https://gravatar.com/avatar/a1e13da72efdb17fd2e5ca9ef5be9b2dd7278133ae10bf4fef9f27fe54726fd7";
  const [img, icon] = settings.avatar ? [settings.avatar, settings.avatar] : [`${base}?s=125`, `${base}?s=16`];
  const srcset = settings.avatar ? "" : ` srcset="${base}?s=250 2x"`;
  let cards = "";
  let drawn = false;
  for (const link of list.links ?? []) {
    const glyph = catalogue.get(link.icon) ?? { hex: "", path: "" };
    if (glyph.path) drawn = true;
    const blank = /^(mailto|tel):/i.test(link.url ?? "") ? "" : ' target="_blank"';
    cards +=
      '<a class="flex relative px-3 py-2 my-6 h-16 text-lg items-center justify-center text-text bg-surface0 ' +
      "cursor-pointer rounded border-solid border-2 border-overlay0 hover:bg-surface2 hover:border-lavender " +
      `hover:text-blue transition" href="${escape(link.url)}" rel="me noopener noreferrer" title="${escape(link.name)}"${blank}>` +
      '<svg class="absolute left-5 w-10 h-10" aria-hidden="true" viewBox="0 0 24 24" xmlns="http://www.w3.org/2000/svg">' +
      `<path fill="#${escape(glyph.hex)}" d="${escape(glyph.path)}"></path></svg><span>${escape(link.name)}</span></a>`;
  }
  const lang = settings.lang ? ` lang="${escape(settings.lang)}"` : "";
  const d = description !== undefined;
  return (
    `<!DOCTYPE html><html${lang}><head><title>${escape(title)}</title><meta charset="utf-8">` +
    '<meta name="viewport" content="width=device-width, initial-scale=1.0">' +
    (d ? `<meta name="description" content="${escape(description)}">` : "") +
    `<meta property="og:title" content="${escape(title)}">` +
    (d ? `<meta property="og:description" content="${escape(description)}">` : "") +
    `<meta property="og:image" content="${escape(img)}"><meta property="og:type" content="profile">` +
    `<link rel="shortcut icon" href="${escape(icon)}"><meta name="author" content="${escape(handle)}">` +
    '<link rel="stylesheet" href="styles.css"></head>' +
    '<body class="latte dark:mocha bg-base"><header class="relative w-full pt-16 pb-10">' +
    `<img class="mx-auto rounded-full" alt="${escape(handle)}" src="${escape(img)}"${srcset} width="125" height="125">` +
    `<p class="mt-2 text-xl text-center text-lavender">@${escape(handle)}</p>` +
    (d ? `<p class="mt-2 px-4 text-center text-subtext1">${escape(description)}</p>` : "") +
    `</header><nav class="relative max-w-screen-sm mx-auto">${cards}</nav>` +
    (drawn
      ? '<footer class="mt-10 px-4 pb-10 text-sm text-center text-subtext1">Icons: ' +
        '<a class="underline" href="https://fontawesome.com">Font Awesome Free 7.3.1</a> ' +
        '(<a class="underline" href="https://creativecommons.org/licenses/by/4.0/">CC BY 4.0</a>)</footer>'
      : "") +
    "</body></html>"
  );
}

// Runs `linkpage` on the list `yamlText` (which has a `page` block) in a new
// temporary folder and returns the folder; the page is in its dist/. While
// the linkpage under test writes today's page for it (no doctype), the page
// is written by pageBlockPage() and its stylesheet by `stylesheetTool`
// (THEME HEX... -> the complete stylesheet on standard output); `real` says
// which.
export function buildPageBlock(linkpage, yamlText, { list, catalogue, stylesheetTool }) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "linkpage-page-"));
  fs.writeFileSync(path.join(work, "links.yaml"), yamlText);
  run(path.resolve(linkpage), [], work);
  const dist = path.join(work, "dist");
  const written = fs.readFileSync(path.join(dist, "index.html"), "utf8");
  if (written.startsWith("<!DOCTYPE html>") || !stylesheetTool) return { work, real: true };
  const html = pageBlockPage(list, catalogue);
  fs.writeFileSync(path.join(dist, "index.html"), html);
  const hexes = [...html.matchAll(/fill="#([0-9A-Fa-f]{6})"/g)].map((m) => m[1]);
  const css = execFileSync(path.resolve(stylesheetTool), [list.page?.theme ?? "default", ...new Set(hexes)]);
  fs.writeFileSync(path.join(dist, "styles.css"), css);
  return { work, real: false };
}
