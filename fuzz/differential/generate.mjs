// Generated link lists for the differential test: a link list put together
// from random choices (every scalar style, block scalars with each chomping
// and indentation indicator, empty ones, zero-indented and indented
// sequences with null entries, flow collections, anchors, aliases, merge
// keys, tags, comments, directives, document markers), then written with
// LF, CRLF or CR line breaks, in UTF-8 with or without a byte-order mark or
// in UTF-16, and sometimes mutated byte by byte. Nothing here decides what
// an input means: the reference judges each one.
//
// Every input is a function of the seed and its index alone (and the link
// fields of fields.mjs), so that any one can be made again:
// generate(seed, index).
import { linkKeys } from './fields.mjs';

// sfc32, seeded through splitmix32.
export class Rng {
  constructor(seed, index) {
    let s = (Math.imul(seed >>> 0, 0x9e3779b1) ^ Math.imul(index >>> 0, 0x85ebca6b) ^ (index / 0x100000000)) >>> 0;
    const mix = () => {
      s = (s + 0x9e3779b9) >>> 0;
      let z = s;
      z = Math.imul(z ^ (z >>> 16), 0x85ebca6b);
      z = Math.imul(z ^ (z >>> 13), 0xc2b2ae35);
      return (z ^ (z >>> 16)) >>> 0;
    };
    this.a = mix();
    this.b = mix();
    this.c = mix();
    this.d = mix();
    for (let i = 0; i < 12; i++) this.u32();
  }
  u32() {
    const t = (((this.a + this.b) >>> 0) + this.d) >>> 0;
    this.d = (this.d + 1) >>> 0;
    this.a = this.b ^ (this.b >>> 9);
    this.b = (this.c + (this.c << 3)) >>> 0;
    this.c = ((this.c << 21) | (this.c >>> 11)) >>> 0;
    this.c = (this.c + t) >>> 0;
    return t;
  }
  int(n) {
    return this.u32() % n;
  }
  chance(p) {
    return this.u32() < p * 0x100000000;
  }
  pick(list) {
    return list[this.int(list.length)];
  }
  // One of `weighted`, a list of [weight, value].
  choose(weighted) {
    let total = 0;
    for (const [w] of weighted) total += w;
    let x = this.int(total);
    for (const [w, v] of weighted) {
      if (x < w) return v;
      x -= w;
    }
    return weighted[weighted.length - 1][1];
  }
}

// Texts for values: the ordinary, the ones that look like other types, the
// ones that need quoting, and the ones with line breaks and odd spacing.
const TEXTS = [
  'GitHub', 'Blog', 'me', 'a', 'b', 'x y', 'Mastodon (fr)', 'github', 'hashnode', 'nodedotjs',
  'https://github.com/me', '/blog', 'https://example.com/a?b=c&d=e#f', 'mailto:me@example.com',
  '007', '1.50', 'true', 'False', '2002-12-14', '0x1F', '0o17', '-3', '.inf', '1e3',
  '~', 'null', 'Null', 'NULL', '', ' ', '  ',
  'é', 'naïve café', '日本語', '😀 smile', 'Ωmega', '\u00a0nbsp', 'a\u2028b', 'a\u0085b',
  'a:b', 'a: b', 'a #b', 'a#b', '#a', '-a', '- a', '-', '?', '? a', ': a', ':', '[a]', '{a}', 'a,b',
  '*a', '&a', '!a', '|', '>', '%a', '@a', '`a', '"a"', "'a'", "it's", 'say "hi"', 'a\\b', '\\',
  'a\tb', '\t', ' a', 'a ', ' a ', '<<', '=', '---', '...', '--- a', 'a  b', 'a\nb', 'a\n\nb', 'a\n',
  'a\n\n', '\na', '\n', 'a \nb', 'a\n b', '  a\nb', 'a\r', 'x'.repeat(90),
  // Byte-order marks: content in quotes (the first two are never plain), an
  // error in a plain text.
  '\ufeffa', 'a\ufeff', 'a\ufeffb',
];
const KEY_WORDS = ['title', 'Links', 'links ', 'Name', 'URL', 'extra', 'x', 'description', 'theme', '1', 'null', 'a b'];
const COMMENTS = ['# c', '#', '# name: x', '#- a', '# links:', '# ---'];

const PLAIN_FIRST = /^[^\-?:,\[\]{}#&*!|>'"%@` \t\n]/;

// Whether `t` may be written as a plain scalar in the context.
function plainSafe(t, flow) {
  if (t === '' || /^\s|\s$/.test(t) || /[\n\r\t\u0085\u2028\u2029]/.test(t)) return false;
  if (!PLAIN_FIRST.test(t) && !/^[-?:][^\s,\[\]{}]/.test(t)) return false;
  if (/: |:$| #/.test(t)) return false;
  if (flow && /[,\[\]{}]|:/.test(t)) return false;
  if (/^(---|\.\.\.)(\s|$)/.test(t)) return false;
  return true;
}

function hex(n, width) {
  return n.toString(16).toUpperCase().padStart(width, '0');
}

// The text in double quotes, escaped in one of the ways YAML allows.
function doubleQuoted(r, t, indent) {
  let out = '"';
  for (const ch of t) {
    const cp = ch.codePointAt(0);
    if (ch === '"') out += '\\"';
    else if (ch === '\\') out += '\\\\';
    else if (ch === '\n') out += r.chance(0.7) ? '\\n' : `\n${indent}\n${indent}`;
    else if (ch === '\t') out += r.pick(['\\t', '\\x09', '\t', '\\u0009']);
    else if (ch === '\r') out += '\\r';
    else if (ch === ' ' && r.chance(0.1)) out += '\\ ';
    else if (ch === '/' && r.chance(0.3)) out += '\\/';
    else if (cp === 0x85) out += r.pick(['\\N', '\\x85']);
    else if (cp === 0xa0) out += r.pick(['\\_', '\\u00A0', ch]);
    else if (cp === 0x2028) out += r.pick(['\\L', '\\u2028']);
    else if (cp > 0x7f && r.chance(0.4)) out += cp > 0xffff ? `\\U${hex(cp, 8)}` : `\\u${hex(cp, 4)}`;
    else if (cp < 0x20) out += `\\x${hex(cp, 2)}`;
    else if (ch === ' ' && r.chance(0.08)) out += `\n${indent}${r.pick(['', ' ', '\t'])}`; // folded to a space
    else if (ch === ' ' && r.chance(0.04)) out += `\\\n${indent}${r.pick(['', '  '])}\\ `; // escaped line break
    else out += ch;
  }
  if (r.chance(0.05)) out += r.pick(['\\0', '\\a', '\\b', '\\e', '\\f', '\\v', '\\P', '\\x41', '\\u00e9', '\\U0001F600', '\\\n' + indent]);
  return out + '"';
}

function singleQuoted(r, t, indent) {
  let out = "'";
  for (const ch of t) {
    if (ch === "'") out += "''";
    else if (ch === '\n') out += `\n${indent}\n${indent}`;
    else if (ch === ' ' && r.chance(0.08)) out += `\n${indent}${r.pick(['', ' ', '\t'])}`;
    else out += ch;
  }
  return out + "'";
}

// A block scalar: its header (indicator, chomping, indentation indicator,
// comment) and its lines, more indented than `indent`.
function blockScalar(r, t, indent) {
  const style = r.pick(['|', '>']);
  const chomp = r.pick(['', '-', '+']);
  const extra = r.choose([[3, 2], [1, 1], [1, 4]]);
  const content = indent + ' '.repeat(extra);
  let header = style;
  const explicit = r.chance(0.3);
  const ind = String(content.length - indent.length);
  if (explicit) header += r.chance(0.5) ? ind + chomp : chomp + ind;
  else header += chomp;
  if (r.chance(0.15)) header += ' # c';
  const lines = [];
  if (r.chance(0.15)) lines.push(r.pick(['', content.slice(0, -1), content]));  // leading empty lines
  if (t !== '' || r.chance(0.5)) {
    for (const line of t.split('\n')) {
      if (line === '' && r.chance(0.3)) lines.push(r.pick(['', content]));
      else if (/^ /.test(line) && !explicit) lines.push(content + line.replace(/^ +/, '')); // keep the indentation deducible
      else lines.push(content + line + (r.chance(0.05) ? ' ' : ''));
    }
    if (style === '>' && r.chance(0.2)) lines.push(content + '  more indented');
  }
  const tail = r.choose([[6, 0], [2, 1], [1, 2]]);
  for (let i = 0; i < tail; i++) lines.push(r.pick(['', content, indent]));
  if (r.chance(0.1)) lines.push(indent + '# after');
  return { header, lines };
}

class Writer {
  constructor(r) {
    this.r = r;
    this.anchors = { item: [], text: [], map: [], list: [] };
    this.n = 0;
    this.tagHandle = null; // a %TAG handle of this document
    this.stdTagsMoved = false; // %TAG !! names another namespace
  }

  anchor(kind) {
    const name = this.r.chance(0.8) ? `a${this.n++}` : this.r.pick(['x', 'a0', 'anchor', 'é', 'a-b']);
    this.anchors[kind].push(name);
    return `&${name}`;
  }

  alias(kind) {
    const list = this.anchors[kind];
    if (list.length === 0 || this.r.chance(0.03)) return `*${this.r.pick(['nowhere', 'a0', 'x'])}`;
    return `*${this.r.pick(list)}`;
  }

  // A tag for a scalar with text `t`, or ''. Mostly tags whose meaning
  // for the text is plain: !!str, local tags, a fitting or unfitting
  // !!int, !!null, !!bool.
  scalarTag(t) {
    const r = this.r;
    if (!r.chance(0.08)) return '';
    const options = [[4, '!!str'], [2, '!local'], [1, '!'], [1, '!<tag:yaml.org,2002:str>'], [1, '!<!x>']];
    if (this.tagHandle) options.push([3, `${this.tagHandle}thing`]);
    if (/^[-+]?[0-9]+$|^0x[0-9a-fA-F]+$/.test(t)) options.push([3, '!!int']);
    else options.push([1, '!!int']);
    if (/^(~|null|Null|NULL|)$/.test(t)) options.push([3, '!!null']);
    if (/^(true|false|True|False)$/.test(t)) options.push([3, '!!bool']);
    if (/^[0-9.]+$/.test(t)) options.push([2, '!!float']);
    options.push([1, '!!map']);
    return r.choose(options) + ' ';
  }

  // A scalar in some style; in a block context its lines after the first
  // are indented by `indent`.
  scalar(t, indent, flow) {
    const r = this.r;
    const tag = this.scalarTag(t);
    const anchor = !flow && r.chance(0.05) ? this.anchor('text') + ' ' : '';
    const props = r.chance(0.5) ? tag + anchor : anchor + tag;
    const style = r.choose([
      [plainSafe(t, flow) ? 10 : 1, 'plain'],
      [4, 'single'],
      [5, 'double'],
      [flow ? 0 : 5, 'block'],
    ]);
    if (style === 'plain') {
      if (t.includes(' ') && !flow && r.chance(0.15)) {
        // a plain text over several lines
        const i = t.indexOf(' ');
        const sep = r.pick([`\n${indent}`, `\n${indent}  `, `\n\n${indent}`, `\n${indent}# not a comment\n${indent}`]);
        return { text: props + t.slice(0, i) + sep + t.slice(i + 1) };
      }
      return { text: props + t };
    }
    if (style === 'single') return { text: props + singleQuoted(r, t, indent) };
    if (style === 'double') return { text: props + doubleQuoted(r, t, indent) };
    const b = blockScalar(r, t, indent);
    return { text: props + b.header, lines: b.lines };
  }

  // `key: value` lines of a block mapping at `indent`, whose first line may
  // follow something already on the line (`lead`).
  field(key, value, indent) {
    const r = this.r;
    const sep = r.choose([[10, ' '], [1, '  '], [1, '\t']]);
    let k = key;
    if (r.chance(0.05)) k = `"${key}"`;
    else if (r.chance(0.05)) k = `'${key}'`;
    else if (r.chance(0.02)) k = `!!str ${key}`;
    else if (r.chance(0.01)) k = `!!int ${key}`;
    if (value === null) {
      // a null in one of its forms
      const form = r.choose([[4, ''], [2, ' ~'], [1, ' null'], [1, ' NULL'], [1, ' # nothing'], [1, ' !!null']]);
      return [`${k}:${form}`];
    }
    if (r.chance(0.03)) return [`? ${k}`, `${indent}:${sep}${value.text}`, ...(value.lines ?? [])];
    if (value.below) {
      // a collection on the lines below the key
      return [`${k}:${value.props ? ' ' + value.props : ''}${r.chance(0.1) ? ' # c' : ''}`, ...value.below];
    }
    const c = r.chance(0.05) && !value.lines && !/^["'|>]/.test(value.text) ? ' # c' : '';
    return [`${k}:${sep}${value.text}${c}`, ...(value.lines ?? [])];
  }

  // One item of "links": its first line (after "- ") and the lines after.
  item(indent) {
    const r = this.r;
    const kind = r.choose([[30, 'map'], [4, 'flow'], [3, 'null'], [2, 'alias'], [1, 'scalar'], [1, 'seq']]);
    if (kind === 'null') return { first: r.pick(['', '~', 'null', '# empty', '!!null', "''"]), lines: [] };
    if (kind === 'alias') return { first: this.alias(r.chance(0.8) ? 'item' : 'text'), lines: [] };
    if (kind === 'scalar') return { first: this.scalar(r.pick(TEXTS), indent + '  ', false).text, lines: [] };
    if (kind === 'seq') return { first: `[${this.scalar('a', '', true).text}]`, lines: [] };
    if (kind === 'flow') return { first: this.flowMap(), lines: [] };
    // a block mapping, its first key on the dash's line or the next
    const inner = indent + ' '.repeat(r.choose([[6, 2], [1, 3], [1, 4]]));
    const keys = this.itemKeys();
    const lines = [];
    for (const [key, val] of keys) {
      const v = val === undefined ? this.value(inner) : val;
      const fl = this.field(key, v, inner);
      lines.push(inner + fl[0], ...fl.slice(1));
      if (r.chance(0.05)) lines.push(r.pick(['', inner + '# c', '#c', indent + ' # c']));
    }
    if (lines.length === 0) return { first: '{}', lines: [] };
    const props = r.chance(0.1) ? this.anchor('item') : '';
    if (props || r.chance(0.15)) return { first: props + (r.chance(0.1) ? ' # c' : ''), lines };
    const gap = ' '.repeat(inner.length - indent.length - 1);
    return { first: gap.slice(1) + lines[0].slice(inner.length), lines: lines.slice(1), shift: true };
  }

  // The keys of an item: some of its fields, others, a merge key, now and
  // then a repeated one.
  itemKeys() {
    const r = this.r;
    const keys = [];
    for (const k of linkKeys) if (r.chance(0.75)) keys.push([k]);
    if (r.chance(0.2)) keys.push([r.pick(KEY_WORDS)]);
    if (r.chance(0.08)) keys.push([r.pick([...linkKeys, 'x'])]); // a repeat, perhaps
    if (r.chance(0.1) && this.anchors.map.length) {
      keys.push(['<<', { text: r.chance(0.7) ? this.alias('map') : `[${this.alias('map')}, ${this.alias('map')}]` }]);
    }
    if (r.chance(0.04)) keys.push(['<<', { text: this.flowMap() }]);
    for (let i = keys.length - 1; i > 0; i--) {
      const j = r.int(i + 1);
      [keys[i], keys[j]] = [keys[j], keys[i]];
    }
    return keys;
  }

  // A field's value: a scalar mostly, an alias, a null, or a collection.
  value(indent) {
    const r = this.r;
    const kind = r.choose([[40, 'text'], [3, 'null'], [2, 'alias'], [1, 'flow']]);
    if (kind === 'null') return null;
    if (kind === 'alias') return { text: this.alias('text') };
    if (kind === 'flow') return { text: r.pick(['[a]', '{a: b}', '[]']) };
    return this.scalar(r.pick(TEXTS), indent + ' ', false);
  }

  flowMap() {
    const r = this.r;
    const parts = [];
    for (const k of linkKeys) {
      if (!r.chance(0.7)) continue;
      const v = r.chance(0.1) ? '' : ' ' + this.scalar(r.pick(TEXTS), '  ', true).text;
      parts.push(`${k}:${v}`);
    }
    if (r.chance(0.1)) parts.push(r.pick(['? name', 'name', '"url": x', 'x: [1, {y: z}]', '<<: {icon: i}']));
    const sep = r.pick([', ', ',', ' , ', ',\n    ']);
    return `{${r.pick(['', ' '])}${parts.join(sep)}${r.chance(0.1) ? ',' : ''}${r.pick(['', ' '])}}`;
  }

  // The lines of "links:" and its list.
  links() {
    const r = this.r;
    const kind = r.choose([[30, 'block'], [4, 'flow'], [2, 'null'], [1, 'alias'], [1, 'map'], [1, 'scalar']]);
    const key = r.chance(0.04) ? r.pick(['"links"', "'links'", '? links\n:']) : 'links';
    if (kind === 'null') return [`${key}:${r.pick(['', ' ~', ' null', ' # none', ' !!null'])}`];
    if (kind === 'alias') return [`${key}: ${this.alias('list')}`];
    if (kind === 'map') return [`${key}: {name: a}`];
    if (kind === 'scalar') return [`${key}: ${r.pick(['a', '"[]"', "''", '!!seq []', '!!str x'])}`];
    const n = r.choose([[1, 0], [4, 1], [4, 2], [3, 3], [1, 6]]);
    const props = r.chance(0.1) ? this.anchor('list') + ' ' : '';
    if (kind === 'flow') {
      const items = [];
      for (let i = 0; i < n; i++) {
        items.push(r.choose([[6, () => this.flowMap()], [1, () => ''], [1, () => '~'], [1, () => this.alias('item')]])());
      }
      const sep = r.pick([', ', ',\n  ', ' ,']);
      return [`${key}: ${props}[${items.join(sep)}${r.chance(0.1) ? ',' : ''}]`];
    }
    const indent = r.choose([[5, ''], [5, '  '], [1, '    '], [1, ' ']]);
    const lines = [`${key}:${props ? ' ' + props.trim() : ''}`];
    for (let i = 0; i < n; i++) {
      const it = this.item(indent);
      const dash = it.shift ? '- ' : it.first === '' ? '-' : '- ';
      lines.push(indent + dash + it.first + (r.chance(0.02) ? '   ' : ''), ...it.lines);
      if (r.chance(0.08)) lines.push(r.pick(['', '#c', indent + '# c', indent + '  # c']));
    }
    return lines;
  }

  // Top-level keys other than "links", some holding anchors for later use.
  other() {
    const r = this.r;
    const choice = r.choose([[4, 'text'], [2, 'defaults'], [2, 'junk'], [1, 'list'], [1, 'repeat']]);
    if (choice === 'text') {
      const v = this.scalar(r.pick(TEXTS), ' ', false);
      return [`${r.pick(KEY_WORDS)}: ${v.text}`, ...(v.lines ?? [])];
    }
    if (choice === 'defaults') {
      const a = this.anchor('map');
      return r.chance(0.5)
        ? [`defaults: ${a} {icon: ${r.pick(['github', 'x', '""', '~'])}, url: /d}`]
        : [`defaults: ${a}`, `  icon: ${r.pick(['github', 'x', '""', '~'])}`, `  name: D`];
    }
    if (choice === 'list') {
      const a = this.anchor('list');
      const i = this.anchor('item');
      return [`saved: ${a}`, `  - ${i} {name: saved, url: /s}`, `  - ~`];
    }
    if (choice === 'repeat') return [r.pick(['x: {a: 1, a: 2}', 'links: []', 'title: t', '? [a, b]\n: c'])];
    return [r.pick([
      'junk: [1, {a: b}, [c, d], !!int x]',
      'junk: {deep: {er: [*a0]}}',
      'bomb: &b [x, x, x]\nbomb2: [*b, *b, *b]',
      'junk: |\n  text\n   more',
      "junk: !!binary 'AAAA'",
      'junk: {? a: b, [k]: v}',
    ])];
  }

  document() {
    const r = this.r;
    const out = [];
    const hasDirectives = r.chance(0.08);
    if (r.chance(0.08)) out.push(r.pick(COMMENTS));
    if (hasDirectives) {
      for (const d of r.pick([['%YAML 1.2'], ['%TAG !e! tag:example.com,2000:'], ['%TAG !! tag:example.com,2000:'], ['%FOO bar'], ['%YAML 1.2', '%TAG !e! !local-']])) {
        out.push(d);
        if (d.startsWith('%TAG !e!')) this.tagHandle = '!e!';
        if (d.startsWith('%TAG !!')) this.stdTagsMoved = true;
      }
    }
    const marker = hasDirectives ? r.chance(0.95) : r.chance(0.15);
    if (marker) out.push(r.pick(['---', '---', '--- # c', '---  ']));
    const top = r.choose([[40, 'map'], [2, 'null'], [1, 'flow'], [1, 'seq'], [1, 'scalar']]);
    if (top === 'null') {
      out.push(r.pick(['~', '', 'null', '# only a comment']));
    } else if (top === 'seq') {
      out.push('- name: a');
    } else if (top === 'scalar') {
      out.push(r.pick(['links', '"links: []"', 'a b']));
    } else if (top === 'flow') {
      out.push(`{links: [${this.flowMap()}]${r.chance(0.5) ? ', x: y' : ''}}`);
    } else {
      const parts = [];
      const others = r.choose([[3, 0], [3, 1], [1, 2], [1, 3]]);
      for (let i = 0; i < others; i++) parts.push(this.other());
      if (r.chance(0.9)) parts.splice(r.int(parts.length + 1), 0, this.links());
      if (r.chance(0.04) && this.anchors.map.length) parts.push([`<<: ${this.alias('map')}`]);
      if (r.chance(0.03)) parts.push(['<<: {links: [{name: merged}]}']);
      if (r.chance(0.03)) parts.push(['links: [{name: again}]']);
      if (r.chance(0.1)) parts.push([r.pick(COMMENTS)]);
      for (const p of parts) out.push(...p.flatMap((l) => l.split('\n')));
    }
    if (r.chance(0.08)) out.push(r.pick(['...', '---', '--- second', '...\n---\nlinks: [{name: later}]', '---\n[', '...\n%YAML 1.2\n---\nx']));
    return out.join('\n');
  }
}

// Mutations of the text: each may break it, or make it say something else.
const INSERTS = [' ', '  ', '\t', '\n', '\r', '\r\n', ':', ': ', '-', '- ', '#', ' #', '"', "'", '|', '>', '&', '*', '!',
  '%', '@', '`', '[', ']', '{', '}', ',', '?', '\\', '\0', '\u0085', '\u2028', '\ufeff', '---\n', '...\n', '~', '<<: ',
  '|-', '>+', '|2', '\x7f', '\x01', 'é'];

function mutateText(r, text) {
  const n = r.choose([[6, 1], [3, 2], [1, 4]]);
  let t = text;
  for (let k = 0; k < n; k++) {
    const at = r.int(t.length + 1);
    const op = r.choose([[3, 'delete'], [3, 'insert'], [2, 'replace'], [1, 'line'], [1, 'indent'], [1, 'truncate'], [1, 'swap']]);
    if (op === 'delete') t = t.slice(0, at) + t.slice(at + 1 + r.int(2));
    else if (op === 'insert') t = t.slice(0, at) + r.pick(INSERTS) + t.slice(at);
    else if (op === 'replace') t = t.slice(0, at) + r.pick(INSERTS) + t.slice(at + 1);
    else if (op === 'truncate') t = t.slice(0, at);
    else {
      const lines = t.split('\n');
      const i = r.int(lines.length);
      if (op === 'line') {
        if (r.chance(0.5)) lines.splice(i, 1);
        else lines.splice(i, 0, lines[i]);
      } else if (op === 'indent') {
        lines[i] = r.chance(0.6) ? ' '.repeat(1 + r.int(2)) + lines[i] : lines[i].replace(/^ {1,2}/, '');
      } else if (i + 1 < lines.length) {
        [lines[i], lines[i + 1]] = [lines[i + 1], lines[i]];
      }
      t = lines.join('\n');
    }
  }
  return t;
}

function encodeUtf16(text, bigEndian) {
  const out = new Uint8Array(2 + text.length * 2);
  out[0] = bigEndian ? 0xfe : 0xff;
  out[1] = bigEndian ? 0xff : 0xfe;
  for (let i = 0; i < text.length; i++) {
    const u = text.charCodeAt(i);
    out[2 + 2 * i] = bigEndian ? u >> 8 : u & 0xff;
    out[3 + 2 * i] = bigEndian ? u & 0xff : u >> 8;
  }
  return out;
}

const utf8 = new TextEncoder();

// The bytes of the text with its line breaks and encoding chosen.
export function encode(r, text) {
  let t = text;
  if (r.chance(0.1)) t = t.replace(/\n$/, ''); // no line break at the end
  const breaks = r.choose([[80, 'lf'], [10, 'crlf'], [6, 'cr'], [4, 'mixed']]);
  if (breaks === 'crlf') t = t.replace(/\n/g, '\r\n');
  else if (breaks === 'cr') t = t.replace(/\n/g, '\r');
  else if (breaks === 'mixed') t = t.replace(/\n/g, () => r.pick(['\n', '\r\n', '\r']));
  const enc = r.choose([[84, 'utf8'], [8, 'bom'], [4, 'le'], [4, 'be']]);
  if (enc === 'le' || enc === 'be') return encodeUtf16(t, enc === 'be');
  const body = utf8.encode(t);
  if (enc === 'utf8') return body;
  const out = new Uint8Array(body.length + 3);
  out.set([0xef, 0xbb, 0xbf]);
  out.set(body, 3);
  return out;
}

function mutateBytes(r, bytes) {
  const b = Array.from(bytes);
  const n = 1 + r.int(2);
  for (let k = 0; k < n; k++) {
    const at = r.int(b.length + 1);
    const byte = r.pick([0x00, 0x0a, 0x0d, 0x20, 0x22, 0x3a, 0x80, 0xbf, 0xc0, 0xc3, 0xe2, 0xef, 0xfe, 0xff, r.int(256)]);
    const op = r.int(3);
    if (op === 0) b.splice(at, 1);
    else if (op === 1) b.splice(at, 0, byte);
    else b[at] = byte;
  }
  return Uint8Array.from(b);
}

// The text of a generated link list, before its encoding.
export function generateText(r) {
  return new Writer(r).document() + '\n';
}

// Input number `index` of the run with `seed`: a generated link list, or
// a mutation of one of `seeds` (Uint8Arrays) or of a generated one.
export function generate(seed, index, seeds) {
  const r = new Rng(seed, index);
  const from = seeds.length && r.chance(0.15) ? 'seed' : 'new';
  let text;
  if (from === 'seed') {
    const s = r.pick(seeds);
    if (r.chance(0.5)) return mutateBytes(r, s);
    text = new TextDecoder('utf-8', { fatal: false }).decode(s);
    return encode(r, mutateText(r, text));
  }
  text = generateText(r);
  if (r.chance(0.3)) text = mutateText(r, text);
  let bytes = encode(r, text);
  if (r.chance(0.05)) bytes = mutateBytes(r, bytes);
  return bytes;
}
