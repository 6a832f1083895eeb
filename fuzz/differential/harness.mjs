// The differential test of the link list reader. Generated link lists
// (generate.mjs) and the seed corpus (seeds/) go through our decoder, many
// at a time through one decode_batch process per worker, and each outcome
// is compared with the reference outcome (reference.mjs): the status, and
// on success the links, byte for byte. Messages are not compared.
//
//   node harness.mjs --driver path/to/decode_batch
//        [--seconds S | --inputs N]   how long: 20 s by default
//        [--seed N]                   the run's seed (default 1; "time" for a new one)
//        [--jobs N]                   worker threads, each with its own driver
//        [--examples N]               examples shown per class (default 2)
//        [--save DIR]                 write each class's minimal input to DIR
//        [--final-break suite|productions]
//                                     a block scalar that ends the file without
//                                     a line break: a final line feed, as the
//                                     official suite's events have it and the
//                                     reader does (the default), or none, by
//                                     the productions alone
//
// A long run: --inputs 1000000 --jobs 8 (about 90 s on 15 cores).
// Prints the inputs run, the reference's departures from YAML 1.2 (named,
// corrected and not counted), and the disagreements by class, each with its
// shortest input cut down to a minimal one. Exits 0 only with none.
import { spawn } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';
import { driverLinkKeys, linkKeys, setLinkKeys } from './fields.mjs';
import { generate } from './generate.mjs';
import { KNOWN } from './known.mjs';
import { DEPARTURES, reference, settings } from './reference.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const BATCH = 256;

// --- Our decoder, through decode_batch --------------------------------

class Driver {
  constructor(path) {
    this.child = spawn(path, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.pending = [];
    this.lines = [];
    this.rest = '';
    this.child.stdout.setEncoding('latin1');
    this.child.stdout.on('data', (chunk) => {
      const parts = (this.rest + chunk).split('\n');
      this.rest = parts.pop();
      for (const line of parts) {
        const p = this.pending.shift();
        if (p) p(line);
        else this.lines.push(line);
      }
    });
    this.child.on('exit', (code, signal) => {
      this.dead = `decode_batch ended (${signal ?? 'status ' + code})`;
      for (const p of this.pending.splice(0)) p(null);
    });
    this.child.stdin.on('error', () => {});
  }

  send(bytes) {
    this.child.stdin.write(`${bytes.length}\n`);
    this.child.stdin.write(bytes);
  }

  next() {
    if (this.lines.length) return Promise.resolve(this.lines.shift());
    if (this.dead) return Promise.resolve(null);
    return new Promise((resolve) => this.pending.push(resolve));
  }

  async decode(bytes) {
    this.send(bytes);
    return parseOurs(await this.next());
  }

  close() {
    this.child.stdin.end();
  }
}

function parseOurs(line) {
  if (line === null) throw new Error('decode_batch ended early');
  if (line.startsWith('failed')) return { ok: false, message: line.slice(7) };
  if (!line.startsWith('ok')) throw new Error(`decode_batch said ${JSON.stringify(line)}`);
  const links = line
    .slice(2)
    .split(' ')
    .filter((x) => x !== '')
    .map((l) => l.split(','));
  return { ok: true, links };
}

// --- Comparison ---------------------------------------------------------

const utf8 = new TextEncoder();
const toHex = (s) => Buffer.from(utf8.encode(s)).toString('hex');
const fromHex = (h) => Buffer.from(h, 'hex').toString('utf8');
const FIELDS = linkKeys;
const STYLES = {
  PLAIN: 'plain',
  QUOTE_SINGLE: 'single-quoted',
  QUOTE_DOUBLE: 'double-quoted',
  BLOCK_LITERAL: 'literal',
  BLOCK_FOLDED: 'folded',
};

// What the two outcomes say, or null when they agree: a class name for the
// summary and a description of this input's difference.
function compare(ours, ref) {
  if (ref.verdict === 'fail') {
    if (!ours.ok) return null;
    return { cls: `accepted, the reference refuses it (${ref.why.replace(/ ".*/, '')})` };
  }
  if (!ours.ok) {
    if (ref.verdict === 'either') return null;
    const m = ours.message.replace(/^[^:]*:\d+:\d+: /, '').replace(/"[^"]*"/g, '"…"').replace(/\d+/g, 'N');
    return { cls: `refused, the reference reads it: ${m}` };
  }
  const want = ref.links.map((l) => FIELDS.map((f) => toHex(l[f])));
  if (want.length !== ours.links.length) {
    return { cls: `link count differs (ours ${ours.links.length < want.length ? 'fewer' : 'more'})` };
  }
  for (let i = 0; i < want.length; i++) {
    for (let f = 0; f < FIELDS.length; f++) {
      const w = want[i][f];
      const o = ours.links[i][f];
      if (w === o) continue;
      const style = STYLES[ref.styles[i][FIELDS[f]]] ?? 'null';
      let how = 'other';
      if (o.match(/^(..)*?00/)) how = 'ours holds a NUL byte';
      else if (o === w + '0a') how = 'ours has a line feed more at the end';
      else if (w === o + '0a') how = 'ours lacks the final line feed';
      else if (w === '') how = 'ours is not empty';
      else if (o === '') how = 'ours is empty';
      return { cls: `text differs, a ${style} value: ${how}` };
    }
  }
  return null;
}

function describe(ours, ref) {
  const o = ours.ok ? `ok ${visible(ours.links.map((l) => l.map(fromHex)))}` : `failed: ${ours.message}`;
  const r =
    ref.verdict === 'fail'
      ? `fail (${ref.why})`
      : `${ref.verdict} ${visible(ref.links.map((l) => FIELDS.map((f) => l[f])))}`;
  return `ours ${o}\n      reference ${r}`;
}

function visible(value) {
  return JSON.stringify(value).replace(/[\u007f-\u00a0\u2028\u2029\ufeff\u200b-\u200f]/g,
    (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
}

// A form of the bytes to print: the text when it is UTF-8, else hex.
function show(bytes) {
  try {
    // Characters that a terminal would not show are written as escapes.
    return visible(new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes));
  } catch {
    return `hex ${Buffer.from(bytes).toString('hex')}`;
  }
}

// Whether the reference's links can be compared byte for byte: a text
// with a lone surrogate (from a "\uD800" escape) has no UTF-8 form.
function comparable(ref) {
  if (ref.verdict === 'unjudged') return false;
  return ref.verdict === 'fail' || ref.links.every((l) => FIELDS.every((f) => l[f].isWellFormed()));
}

// --- A worker: generate, decode, judge ----------------------------------

async function work({ driver, keys, seed, seeds, index, step, inputs, deadline, finalBreak }) {
  settings.finalBreak = finalBreak;
  setLinkKeys(keys);
  const d = new Driver(driver);
  const stats = { run: 0, departures: {}, either: {}, unjudged: 0, classes: {} };
  const seedBytes = seeds.map((s) => new Uint8Array(s));
  let i = index;
  const done = () => (inputs !== null ? i >= inputs : Date.now() >= deadline);
  while (!done()) {
    const batch = [];
    while (batch.length < BATCH && !(inputs !== null && i >= inputs)) {
      const bytes = i < seedBytes.length ? seedBytes[i] : generate(seed, i, seedBytes);
      batch.push({ i, bytes });
      d.send(bytes);
      i += step;
    }
    for (const b of batch) b.ref = reference(b.bytes);
    for (const b of batch) {
      const ours = parseOurs(await d.next());
      const ref = b.ref;
      stats.run++;
      for (const name of ref.departures) stats.departures[name] = (stats.departures[name] ?? 0) + 1;
      if (!comparable(ref)) {
        stats.unjudged++;
        continue;
      }
      if (ref.verdict === 'either') stats.either[ref.why] = (stats.either[ref.why] ?? 0) + 1;
      const diff = compare(ours, ref);
      if (!diff) continue;
      const c = (stats.classes[diff.cls] ??= { count: 0, examples: [] });
      c.count++;
      c.examples.push({ i: b.i, bytes: b.bytes });
      c.examples.sort((x, y) => x.bytes.length - y.bytes.length);
      c.examples.length = Math.min(c.examples.length, 4);
    }
  }
  d.close();
  return stats;
}

// --- Minimal examples -----------------------------------------------------

// Cuts `bytes` down while it stays in class `cls`: chunks of halving size
// are dropped wherever that keeps the class.
async function minimize(d, bytes, cls, budget) {
  const classOf = async (b) => {
    const ref = reference(b);
    if (!comparable(ref)) return null;
    const diff = compare(await d.decode(b), ref);
    return diff ? diff.cls : null;
  };
  let best = bytes;
  let tries = 0;
  for (let size = Math.max(1, best.length >> 1); size >= 1; size >>= 1) {
    let progress = true;
    while (progress && tries < budget) {
      progress = false;
      for (let at = 0; at + size <= best.length && tries < budget; ) {
        const cand = new Uint8Array(best.length - size);
        cand.set(best.subarray(0, at));
        cand.set(best.subarray(at + size), at);
        tries++;
        if ((await classOf(cand)) === cls) {
          best = cand;
          progress = true;
        } else {
          at += size;
        }
      }
    }
  }
  return best;
}

// The reference must give the known outcomes (known.mjs), whose links give
// the first fields and leave the rest empty; a file without a final line
// break is known only as the productions read it.
function checkReference(finalBreak) {
  let wrong = 0;
  for (const [input, known] of KNOWN) {
    if (finalBreak !== 'productions' && input !== '' && !/\n$/.test(input)) continue;
    const want = known && known.map((l) => FIELDS.map((_, f) => l[f] ?? ''));
    const ref = reference(utf8.encode(input));
    const got = ref.verdict === 'fail' ? null : ref.links.map((l) => FIELDS.map((f) => l[f]));
    if (JSON.stringify(got) !== JSON.stringify(want)) {
      console.log(`the reference is wrong on ${visible(input)}: ${visible(got)}, not ${visible(want)}`);
      wrong++;
    }
  }
  if (wrong) process.exit(1);
}

// --- The run --------------------------------------------------------------

function parseArgs(argv) {
  const a = { driver: null, seconds: null, inputs: null, seed: 1, jobs: null, examples: 2, save: null, finalBreak: 'suite' };
  for (let i = 0; i < argv.length; i++) {
    const k = argv[i];
    const v = () => {
      if (i + 1 >= argv.length) usage(`${k} needs a value`);
      return argv[++i];
    };
    if (k === '--driver') a.driver = v();
    else if (k === '--seconds') a.seconds = Number(v());
    else if (k === '--inputs') a.inputs = Number(v());
    else if (k === '--seed') {
      const s = v();
      a.seed = s === 'time' ? Date.now() % 0x100000000 : Number(s);
    } else if (k === '--jobs') a.jobs = Number(v());
    else if (k === '--examples') a.examples = Number(v());
    else if (k === '--save') a.save = v();
    else if (k === '--final-break') {
      a.finalBreak = v();
      if (!['productions', 'suite'].includes(a.finalBreak)) usage('--final-break takes productions or suite');
    }
    else usage(`unknown argument ${k}`);
  }
  if (!a.driver) usage('--driver is needed');
  if (a.seconds === null && a.inputs === null) a.seconds = 20;
  if (a.jobs === null) a.jobs = Math.max(1, Math.min(8, Math.floor(availableParallelism() / 2)));
  for (const [k, x] of [['--seconds', a.seconds], ['--inputs', a.inputs], ['--jobs', a.jobs], ['--seed', a.seed]]) {
    if (x !== null && !(Number.isInteger(x) ? x >= 0 : x > 0)) usage(`bad ${k}`);
  }
  return a;
}

function usage(why) {
  console.error(`harness.mjs: ${why}\nusage: node harness.mjs --driver PATH [--seconds S | --inputs N] [--seed N|time] [--jobs N] [--examples N] [--save DIR] [--final-break productions|suite]`);
  process.exit(2);
}

function merge(total, s) {
  total.run += s.run;
  total.unjudged += s.unjudged;
  for (const [k, n] of Object.entries(s.departures)) total.departures[k] = (total.departures[k] ?? 0) + n;
  for (const [k, n] of Object.entries(s.either)) total.either[k] = (total.either[k] ?? 0) + n;
  for (const [k, c] of Object.entries(s.classes)) {
    const t = (total.classes[k] ??= { count: 0, examples: [] });
    t.count += c.count;
    t.examples.push(...c.examples);
    t.examples.sort((x, y) => x.bytes.length - y.bytes.length);
    t.examples.length = Math.min(t.examples.length, 4);
  }
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  settings.finalBreak = args.finalBreak;
  setLinkKeys(driverLinkKeys(args.driver));
  checkReference(args.finalBreak);
  const seedDir = join(here, 'seeds');
  const seeds = readdirSync(seedDir)
    .sort()
    .map((f) => readFileSync(join(seedDir, f)));
  for (const [input] of KNOWN) seeds.push(Buffer.from(input));
  const started = Date.now();
  const deadline = args.seconds !== null ? started + args.seconds * 1000 : null;
  const total = { run: 0, departures: {}, either: {}, unjudged: 0, classes: {} };
  const jobs = Array.from({ length: args.jobs }, (_, w) => {
    const data = { driver: args.driver, keys: linkKeys, seed: args.seed, seeds, index: w, step: args.jobs, inputs: args.inputs, deadline, finalBreak: args.finalBreak };
    return new Promise((resolve, reject) => {
      const worker = new Worker(fileURLToPath(import.meta.url), { workerData: data });
      worker.once('message', resolve);
      worker.once('error', reject);
      worker.once('exit', (code) => code && reject(new Error(`a worker ended with status ${code}`)));
    });
  });
  for (const s of await Promise.all(jobs)) merge(total, s);
  const seconds = (Date.now() - started) / 1000;

  const classes = Object.entries(total.classes).sort((a, b) => b[1].count - a[1].count);
  const disagreements = classes.reduce((n, [, c]) => n + c.count, 0);
  console.log(
    `differential: ${total.run} inputs run (seed ${args.seed}, ${seconds.toFixed(1)} s, ` +
      `${Math.round(total.run / seconds)} inputs/s, ${args.jobs} jobs), ${disagreements} disagreements`,
  );
  const deps = Object.entries(total.departures);
  if (deps.length) {
    console.log('the reference departs from YAML 1.2 here; the productions are followed instead (not counted):');
    for (const [k, n] of deps) console.log(`  ${String(n).padStart(8)}  ${k}: ${DEPARTURES[k]}`);
  }
  const either = Object.entries(total.either);
  if (either.length || total.unjudged) {
    console.log('inputs that may fail either way (if they decode, the links are compared):');
    for (const [k, n] of either) console.log(`  ${String(n).padStart(8)}  ${k}`);
    if (total.unjudged) console.log(`  ${String(total.unjudged).padStart(8)}  not compared: an escape gives a lone surrogate`);
  }
  if (disagreements) {
    console.log('disagreements by class:');
    const d = new Driver(args.driver);
    const budgetEnd = Date.now() + 60000;
    if (args.save) mkdirSync(args.save, { recursive: true });
    let n = 0;
    for (const [cls, c] of classes) {
      console.log(`  ${String(c.count).padStart(8)}  ${cls}`);
      const shown = c.examples.slice(0, args.examples);
      for (const [k, ex] of shown.entries()) {
        const small = k === 0 && Date.now() < budgetEnd ? await minimize(d, ex.bytes, cls, 4000) : ex.bytes;
        const ours = await d.decode(small);
        const ref = reference(small);
        console.log(`      input #${ex.i}${small !== ex.bytes ? ', cut down' : ''}: ${show(small)}`);
        console.log(`      ${describe(ours, ref)}`);
        if (args.save && k === 0) writeFileSync(join(args.save, `class-${++n}`), small);
      }
    }
    d.close();
  }
  process.exit(disagreements ? 1 : 0);
}

if (isMainThread) {
  await main();
} else {
  parentPort.postMessage(await work(workerData));
}
