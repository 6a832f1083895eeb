// The editor schema in a JSON Schema validator, over the example list and a
// table of lists, against `linkpage-icons check` on the same files: the
// links each one flags for their icon key must be the same, but for the
// cases the table names.
//
//   node validator.test.mjs SCHEMA LINKPAGE_ICONS EXAMPLE_LIST
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import Ajv from 'ajv';
import YAML from 'yaml';

const [schemaPath, iconsProgram, examplePath] = process.argv.slice(2).map((p) => resolve(p));
const schema = JSON.parse(readFileSync(schemaPath, 'utf8'));
// In ajv's default strict mode, which refuses a keyword it does not know:
// the schema's one keyword beside the standard ones is the language
// server's message for an unknown icon key.
const ajv = new Ajv({ allErrors: true });
ajv.addKeyword({ keyword: 'errorMessage', schemaType: 'string' });
const validate = ajv.compile(schema);

// The 1-based lines that the schema flags for an icon key, as an editor
// reads the first document; 'rejected' when it refuses the list's shape.
function schemaVerdict(text) {
  const lineCounter = new YAML.LineCounter();
  const doc = YAML.parseDocument(text, { lineCounter });
  if (validate(doc.toJS())) return [];
  const lines = [];
  for (const error of validate.errors) {
    const match = /^\/links\/(\d+)\/icon$/.exec(error.instancePath);
    if (!match) return 'rejected';
    const node = doc.getIn(['links', Number(match[1]), 'icon'], true);
    lines.push(lineCounter.linePos(node.range[0]).line);
  }
  return [...new Set(lines)];
}

// The lines that `linkpage-icons check` reports for an icon key, a missing
// one included (its warnings about other slips aside); 'rejected' when the list fails to
// decode.
function checkVerdict(text) {
  const folder = mkdtempSync(join(tmpdir(), 'linkpage-schema-'));
  try {
    writeFileSync(join(folder, 'links.yaml'), text);
    const run = spawnSync(iconsProgram, ['check'], { cwd: folder, encoding: 'utf8' });
    if (run.status === 2) return 'rejected';
    assert.ok(run.status === 0 || run.status === 1, run.stderr);
    return run.stdout
      .split('\n')
      .filter(
        (line) =>
          line.includes(': unknown icon ') ||
          line.includes(': item without an "icon"') ||
          / is a symbol, drawn only /.test(line),
      )
      .map((line) => Number(line.split(':')[1]));
  } finally {
    rmSync(folder, { recursive: true });
  }
}

// Each case: the list, and what both flag; `check` where check alone sees
// more, with the reason.
const cases = [
  { name: 'the example list', text: readFileSync(examplePath, 'utf8'), flags: [] },
  {
    name: 'misspelt, capitalised and near keys',
    text: 'links:\n  - icon: githb\n  - icon: GitHub\n  - icon: nodejs\n  - icon: nodedotjs\n',
    flags: [2, 3, 4],
  },
  {
    name: 'scalars of other kinds',
    text: 'links:\n  - icon: 42\n  - icon: "42"\n  - icon: 007\n  - icon: true\n  - icon: 1.5\n',
    flags: [4, 5, 6],
  },
  { name: 'a null or empty icon', text: 'links:\n  - icon: ~\n  - icon:\n  - icon: "~"\n', flags: [2, 3, 4] },
  {
    name: 'other keys and null items',
    text: 'title: mine\nlinks:\n  - ~\n  - name: 7\n    url: null\n    icon: gitlab\n    colour: red\n',
    flags: [],
  },
  { name: 'no links', text: 'title: mine\n', flags: [] },
  { name: 'null links', text: 'links: ~\n', flags: [] },
  { name: 'empty links', text: 'links: []\n', flags: [] },
  { name: 'links as a mapping', text: 'links:\n  icon: github\n', flags: 'rejected' },
  { name: 'an item that is a sequence', text: 'links:\n  - [github]\n', flags: 'rejected' },
  { name: 'a name that is a mapping', text: 'links:\n  - name: {a: b}\n    icon: github\n', flags: 'rejected' },
  { name: 'a top level that is a sequence', text: '- links\n', flags: 'rejected' },
  {
    name: 'an item without an icon',
    text: 'links:\n  - name: Blog\n    url: /blog\n  - icon: githb\n',
    flags: [4],
    // The field is optional, so the schema lets it be left out; check
    // reports the empty glyph it draws.
    check: [2, 4],
  },
  {
    name: 'a symbol in a list without a page block',
    text: 'links:\n  - icon: email\n  - icon: mail\n',
    flags: [3],
    // The schema offers the symbols to every list; check knows that only a
    // page with a page block draws them.
    check: [2, 3],
  },
  {
    name: 'a key that YAML reads as a number',
    text: 'links:\n  - icon: 042\n  - icon: 0x2a\n',
    flags: [],
    // An editor sees the number 42, which is a key; linkpage takes the
    // characters "042" and "0x2a", which are not.
    check: [2, 3],
  },
  {
    name: 'a page block',
    text: 'page:\n  handle: me\n  avatar: /me.png\n  stylesheet: source\n  theme: ocean\nlinks:\n  - icon: github\n',
    flags: [],
  },
  { name: 'a null page block', text: 'page:\nlinks: []\n', flags: [] },
  { name: 'a page block that is text', text: 'page: me\n', flags: 'rejected' },
  { name: 'a misspelt key of page', text: 'page:\n  handel: me\n', flags: 'rejected' },
  { name: 'a theme that is not one', text: 'page:\n  theme: oceans\n', flags: 'rejected' },
  { name: 'a stylesheet that is not one', text: 'page:\n  stylesheet: full\n', flags: 'rejected' },
  {
    name: 'page values that only check reads',
    text: 'page:\n  avatar: http://example.com/me.png\n',
    flags: [],
    // The schema says what the addresses, e-mail addresses and language
    // tags must be in words only; check refuses them.
    check: 'rejected',
  },
  {
    name: 'both avatars',
    text: 'page:\n  avatar: /me.png\n  gravatar: me@example.com\n',
    flags: [],
    check: 'rejected',
  },
];

for (const c of cases) {
  test(c.name, () => {
    assert.deepEqual(schemaVerdict(c.text), c.flags, 'the schema');
    assert.deepEqual(checkVerdict(c.text), c.check ?? c.flags, 'linkpage-icons check');
  });
}
