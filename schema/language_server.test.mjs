// The editor schema in the YAML language server, run over stdio as an editor
// runs it: a links.yaml that names the schema in its first-line modeline gets
// diagnostics from it, and completion of its icon keys; so does one that the
// editor setting yaml.schemas associates with it.
//
//   node language_server.test.mjs SCHEMA EXAMPLE_LIST
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdtempSync, rmSync, realpathSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { LanguageServer } from './lsp.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [schemaPath, examplePath] = process.argv.slice(2).map((p) => realpathSync(p));
const schema = JSON.parse(readFileSync(schemaPath, 'utf8'));
const modeline = `# yaml-language-server: $schema=${schemaPath}\n`;
const settings = { yaml: { validate: true, completion: true, hover: true, schemaStore: { enable: false } } };

let server;
let folder;
let opened = 0;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'linkpage-ls-'));
  server = new LanguageServer(
    process.execPath,
    [join(here, 'node_modules/yaml-language-server/bin/yaml-language-server'), '--stdio'],
    settings);
  await server.request('initialize', {
    processId: process.pid,
    rootUri: pathToFileURL(folder).href,
    capabilities: {
      workspace: { configuration: true },
      textDocument: { completion: { completionItem: { snippetSupport: true } } },
    },
  });
  server.notify('initialized', {});
  server.notify('workspace/didChangeConfiguration', { settings });
});

after(async () => {
  await server.stop();
  rmSync(folder, { recursive: true });
});

// Opens `text` as a links.yaml of its own folder and returns its URI and the
// diagnostics the server publishes for it.
async function open(text) {
  const uri = pathToFileURL(join(folder, String(++opened), 'links.yaml')).href;
  const published = server.waitFor('textDocument/publishDiagnostics', (p) => p.uri === uri, 30000);
  server.notify('textDocument/didOpen', { textDocument: { uri, languageId: 'yaml', version: 1, text } });
  return { uri, diagnostics: (await published).diagnostics };
}

function brief(d) {
  const { start, end } = d.range;
  return { from: [start.line, start.character], to: [end.line, end.character], severity: d.severity, message: d.message };
}

const source = 'yaml-schema: linkpage link list';
const icon = schema.properties.links.items.properties.icon;
// The first alternative matches nothing and words the failure; the others
// are groups of the catalogue's keys.
const unknown = icon.anyOf[0];
const known = icon.anyOf.slice(1).flatMap((group) => group.oneOf);

test('the example list with the modeline has no diagnostics', async () => {
  const { diagnostics } = await open(modeline + readFileSync(examplePath, 'utf8'));
  assert.deepEqual(diagnostics.map(brief), []);
});

test('a misspelt icon key is flagged where it stands, with the hint to search', async () => {
  const { diagnostics } = await open(modeline + [
    'links:',
    '  - name: GitHub',
    '    url: https://github.com/me',
    '    icon: githb',
    '  - name: Node',
    '    icon: nodedotjs',
    '    extra: other keys are allowed',
    '',
  ].join('\n'));
  // The server sends every schema problem with severity 1 (error): it turns
  // the schema's warnings into errors itself.
  assert.deepEqual(diagnostics.map(brief), [{
    from: [4, 10], to: [4, 15], severity: 1,
    message: unknown.errorMessage,
  }]);
  assert.equal(diagnostics[0].source, source);
});

test('a links that is a mapping is flagged as the wrong type', async () => {
  const { diagnostics } = await open(modeline + 'links:\n  name: GitHub\n  icon: github\n');
  assert.deepEqual(diagnostics.map(brief), [{
    from: [2, 2], to: [4, 0], severity: 1,
    message: 'Incorrect type. Expected one of array, null.',
  }]);
  assert.equal(diagnostics[0].source, source);
});

test('after "icon: git" the keys that begin with git are offered with their titles', async () => {
  const text = modeline + 'links:\n  - name: GitHub\n    icon: git\n';
  const { uri } = await open(text);
  const result = await server.request('textDocument/completion', {
    textDocument: { uri }, position: { line: 3, character: 13 },
  });
  const items = Array.isArray(result) ? result : result.items;
  // An editor keeps the items that begin with what is typed.
  const offered = items.filter((item) => item.label.startsWith('git'));
  const keys = known.map((k) => k.const);
  const expected = known.flatMap((k) =>
    typeof k.const === 'string' && k.const.startsWith('git') ? [{ label: k.const, documentation: k.description }] : []);
  assert.ok(expected.length > 5, 'the catalogue has keys that begin with git');
  assert.deepEqual(offered.map((item) => ({ label: item.label, documentation: item.documentation })), expected);
  // Beside each key: its brand's title and colour.
  const github = offered.find((item) => item.label === 'github');
  assert.equal(github.documentation, 'GitHub #181717');
  assert.deepEqual(github.textEdit, {
    range: { start: { line: 3, character: 10 }, end: { line: 3, character: 13 } },
    newText: 'github',
  });
  // Nothing but catalogue keys is offered: the key 42 both as the number a
  // plain 42 is and as the quoted text.
  const labels = new Set(keys.map((key) =>
    typeof key === 'string' && /^[0-9]+$/.test(key) ? JSON.stringify(key) : String(key)));
  assert.deepEqual(items.map((item) => item.label).filter((label) => !labels.has(label)), []);
  assert.equal(items.length, keys.length);
});

test('hover on an icon shows that key\'s title and colour, on its value and on its key', async () => {
  const text = modeline + 'links:\n  - name: GitHub\n    icon: github\n  - icon: githb\n';
  const { uri } = await open(text);
  const hover = async (line, character) => {
    const result = await server.request('textDocument/hover', { textDocument: { uri }, position: { line, character } });
    // The server ends with the schema's source, a link to the file.
    return result.contents.value.replace(/\n\nSource: .*$/s, '');
  };
  assert.equal(await hover(3, 12), '#### GitHub\n\nGitHub \\#181717');
  assert.equal(await hover(3, 6), '#### GitHub\n\nGitHub \\#181717');
  // A key the catalogue lacks gets the hint to search, not a list of keys.
  assert.equal(await hover(4, 12), `#### ${schema.title}\n\n${unknown.description.replaceAll('`', '\\`')}`);
});

// Completion at `position` of `text`: each item's label and documentation.
async function complete(text, position) {
  const { uri } = await open(text);
  const result = await server.request('textDocument/completion', { textDocument: { uri }, position });
  const items = Array.isArray(result) ? result : result.items;
  return items.map((item) => ({ label: item.label, documentation: item.documentation }));
}

test('inside "page" its keys are offered with what each one is', async () => {
  const page = schema.properties.page.properties;
  assert.deepEqual(await complete(modeline + 'page:\n  \nlinks: []\n', { line: 2, character: 2 }),
    Object.entries(page).map(([key, { description }]) => ({ label: key, documentation: description })));
  assert.deepEqual(Object.keys(page),
    ['handle', 'title', 'avatar', 'url', 'gravatar', 'description', 'lang', 'stylesheet', 'theme']);
});

// The themes, from their table (list/themes.tsv), in its order.
const themeNames = [...new Set(readFileSync(new URL('../list/themes.tsv', import.meta.url), 'utf8')
  .split('\n').filter((line) => line && !line.startsWith('#')).slice(1).map((line) => line.split('\t')[0]))];

test('after "theme:" and "stylesheet:" their names are offered, and only those', async () => {
  const page = schema.properties.page.properties;
  const themes = await complete(modeline + 'page:\n  theme: \n', { line: 2, character: 9 });
  assert.deepEqual(themes.map((item) => item.label), themeNames);
  assert.deepEqual(page.theme.enum, themeNames);
  const kinds = await complete(modeline + 'page:\n  stylesheet: \n', { line: 2, character: 14 });
  assert.deepEqual(kinds.map((item) => item.label), ['complete', 'source']);
});

test('a misspelt key of "page" and a theme that is not one are flagged where they stand', async () => {
  const { diagnostics } = await open(modeline + 'page:\n  handel: me\n  theme: pink\nlinks: []\n');
  assert.deepEqual(diagnostics.map(brief), [
    { from: [3, 9], to: [3, 13], severity: 1,
      message: `Value is not accepted. Valid values: ${themeNames.map((name) => `"${name}"`).join(', ')}.` },
    { from: [2, 2], to: [2, 8], severity: 1, message: 'Property handel is not allowed.' },
  ]);
});

test('the editor setting yaml.schemas applies the schema to a links.yaml without the modeline', async () => {
  const associated = { yaml: { ...settings.yaml, schemas: { [schemaPath]: 'links.yaml' } } };
  const other = new LanguageServer(
    process.execPath,
    [join(here, 'node_modules/yaml-language-server/bin/yaml-language-server'), '--stdio'],
    associated);
  try {
    await other.request('initialize', {
      processId: process.pid, rootUri: pathToFileURL(folder).href,
      capabilities: { workspace: { configuration: true } },
    });
    other.notify('initialized', {});
    other.notify('workspace/didChangeConfiguration', { settings: associated });
    const uri = pathToFileURL(join(folder, 'setting', 'links.yaml')).href;
    const published = other.waitFor('textDocument/publishDiagnostics', (p) => p.uri === uri, 30000);
    other.notify('textDocument/didOpen', {
      textDocument: { uri, languageId: 'yaml', version: 1, text: 'links:\n  - icon: githb\n' },
    });
    assert.deepEqual((await published).diagnostics.map(brief), [{
      from: [1, 10], to: [1, 15], severity: 1,
      message: unknown.errorMessage,
    }]);
  } finally {
    await other.stop();
  }
});
