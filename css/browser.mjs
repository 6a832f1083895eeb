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
import { parseArgs } from "node:util";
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
  return /\/avatar\/[0-9a-f]+\?s=\d+(&d=mp)?$/.test(url);
}

// The packages `names` of this folder, installed with `npm ci` here, as their
// modules in order. A missing one ends the test `script` with status 1 and
// that hint.
export async function importPackages(script, names) {
  try {
    const modules = [];
    for (const name of names) modules.push(await import(name));
    return modules;
  } catch (e) {
    console.error(`${script}: ${e.message}\nrun 'npm ci' in ${here}`);
    process.exit(1);
  }
}

// The command line's values of `options` (as parseArgs takes them). One of
// `required` missing (a list of names, or a function of the values that gives
// one) ends the test `script` with status 2.
export function parseOptions(script, options, required) {
  const { values } = parseArgs({ options });
  for (const name of typeof required === "function" ? required(values) : required) {
    if (!values[name]) {
      console.error(`${script}: --${name} is required`);
      process.exit(2);
    }
  }
  return values;
}

// Lets the browser context `context` (playwright's) fetch from `origin`, and
// the avatar, which gets its stand-in; every other request is refused.
export function routeToLoopback(context, origin) {
  return context.route("**/*", (route) => {
    const url = route.request().url();
    if (url.startsWith(origin + "/")) return route.continue();
    if (isAvatar(url)) return route.fulfill({ status: 200, contentType: "image/svg+xml", body: avatar });
    return route.abort();
  });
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
// (with `withoutPage`, on its links alone, as the template's page) and expands the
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

// The catalogue's rows, from its rows file: key -> {title, hex}, in the
// order of the file.
export function readCatalogue(rowsFile) {
  const rows = new Map();
  for (const line of fs.readFileSync(rowsFile, "utf8").split("\n")) {
    if (!line) continue;
    const [key, title, hex] = line.split("\t");
    rows.set(key, { title, hex });
  }
  return rows;
}

// Runs `linkpage` on the list `yamlText` in a new temporary folder and
// returns the folder; the page is in its dist/.
export function buildList(linkpage, yamlText) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "linkpage-page-"));
  fs.writeFileSync(path.join(work, "links.yaml"), yamlText);
  run(path.resolve(linkpage), [], work);
  return work;
}
