// The reference outcome of a link list: what decoding the bytes must give,
// judged by an independent YAML implementation (the npm package `yaml`,
// through its document model with the failsafe schema, so that every
// scalar stays the text it is written as) and the link list rules applied
// here, apart from the reader under test:
//
// - a byte-order mark selects UTF-8 or UTF-16; invalid encoding or a
//   character outside YAML's printable set fails;
// - only the first document counts; no document at all fails; a syntax
//   error in the first document fails; one after it may or may not;
// - the top level is a mapping or null, "links" a sequence or null, an item
//   a mapping or null (a null item is skipped), its fields (fields.mjs)
//   scalars or null; null is only plain and untagged ("", "~", "null",
//   "Null", "NULL") or tagged !!null; every other scalar is its text;
// - a key repeated in the top level or in an item (or in a mapping merged
//   into one) fails; keys are the same when their texts are, whatever
//   their style or tag; values under keys that are not read are never
//   looked at;
// - the merge key "<<" in the top level and in items, first one wins;
// - an alias to no earlier anchor, or inside the node its anchor marks,
//   fails anywhere in the first document;
// - a standard tag on a node that is read must fit it (the YAML 1.2 core
//   forms for !!int, !!float, !!bool, !!null).
//
// Where the reference departs from the YAML 1.2 productions, the
// productions win: each such place is named in DEPARTURES, corrected here,
// and reported by the harness apart from the disagreements.
import { Parser, Composer, Lexer, isAlias, isMap, isPair, isScalar, isSeq } from 'yaml';
import { linkKeys } from './fields.mjs';

const STD = 'tag:yaml.org,2002:';
const SENTINEL = '\u{F8FF}';
const NULL_FORMS = new Set(['', '~', 'null', 'Null', 'NULL']);

export const DEPARTURES = {
  lone_cr:
    'a carriage return without a line feed is a line break (YAML 1.2 [28] b-break), the reference reads it as content',
  block_end:
    'a block scalar that ends the file without a line break gets no final line feed ([165] b-chomped-last allows <end-of-input>), the reference adds one',
  block_spaces:
    'with an indentation indicator, a last line of only spaces that reaches past the content indentation is content ([173] l-nb-literal-text), the reference drops it when the first line is more indented',
  bare_end:
    'a "..." with no document before it starts none (l-yaml-stream [211]; a bare document is never empty), the reference makes an empty document of it',
  directive:
    'a malformed directive before the first document ([82]-[95]: "%" with no name, a bad %TAG handle or prefix) is an error, the reference only warns',
  layout:
    'block mapping entries and ":" at their mapping\'s indentation ([187]-[197]), flow collections\' and quoted texts\' lines indented past their block ([69] s-flow-line-prefix), anchors and verbatim tags not empty and followed by a space ([97], [102]), quoted texts closed; the reference lets these pass',
  escaped_break:
    'an escaped line break in double quotes followed by empty lines gives a line feed for each ([112] s-double-escaped), the reference gives one fewer',
  tab_line:
    'a line of only blanks and tabs at the end of a document is a comment line ([79] l-comment), the reference takes the tab for indentation',
  tag_hash:
    'a %TAG prefix may begin with "#" ([94] ns-global-tag-prefix), the reference takes it for a comment',
  two_yaml:
    'two %YAML directives for one document are an error (6.8.1), the reference accepts them',
  two_tag:
    'two %TAG directives for one handle in one document are an error (6.8.2), the reference accepts them',
  tab_top:
    'a tab may stand in the white space before a top-level scalar or flow collection ([80] s-separate-in-line after the indentation), the reference takes it for indentation',
  tab_props:
    'a tab may separate "-", "?" or ":" from the anchor or tag of a node below ([200] s-l+block-collection, [66] s-separate-in-line), the reference takes it for indentation',
  bom:
    'a byte-order mark may begin a document\'s prefix: at the start of a line outside a document, or right before a "---" or "..." that no directive precedes ([202] l-document-prefix, [27] nb-char); inside a document it may stand only in a quoted scalar (5.2), the reference lets it pass anywhere',
};

// What the directives of the text at hand asked of the judging (set by
// reference() for the one text it judges).
let options = {};

// How to read a file that ends without a line break: 'productions' as it
// is, so that a block scalar's last line gets no line feed (b-chomped-last
// allows the end of the input); 'suite' with a line break supplied, as the
// official test suite's events have it (L24T/01, JEF9/02).
export const settings = { finalBreak: 'suite' };

const OPTIONS = {
  schema: 'failsafe',
  uniqueKeys: false, // our own check below, only where the decoder reads
  merge: false, // "<<" is resolved below, by our rules
  strict: true,
  prettyErrors: false,
  keepSourceTokens: true, // for the block scalars' indentation
};

// --- Input: byte-order mark, encoding, printable characters -------------

function printable(cp) {
  return (
    cp === 0x09 || cp === 0x0a || cp === 0x0d || (cp >= 0x20 && cp <= 0x7e) || cp === 0x85 ||
    (cp >= 0xa0 && cp <= 0xd7ff) || (cp >= 0xe000 && cp <= 0xfffd) || (cp >= 0x10000 && cp <= 0x10ffff)
  );
}

const decoders = {
  'utf-8': new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }),
  'utf-16le': new TextDecoder('utf-16le', { fatal: true, ignoreBOM: true }),
  'utf-16be': new TextDecoder('utf-16be', { fatal: true, ignoreBOM: true }),
};

export function decodeInput(bytes) {
  let enc = 'utf-8';
  let start = 0;
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) start = 3;
  else if (bytes[0] === 0xff && bytes[1] === 0xfe) (enc = 'utf-16le'), (start = 2);
  else if (bytes[0] === 0xfe && bytes[1] === 0xff) (enc = 'utf-16be'), (start = 2);
  let text;
  try {
    text = decoders[enc].decode(bytes.subarray(start));
  } catch {
    return { error: `invalid ${enc}` };
  }
  for (const ch of text) {
    const cp = ch.codePointAt(0);
    if (!printable(cp)) return { error: `the character U+${cp.toString(16)} is not printable` };
  }
  return { text };
}

// --- Directives, by the productions -------------------------------------

const WORD = /^[0-9A-Za-z-]+$/;
// [93]-[95] ns-tag-prefix: "!" and URI characters, or a first character
// that is neither "!" nor a flow indicator; "%" only before two hex digits.
const URI = String.raw`(?:%[0-9A-Fa-f]{2}|[0-9A-Za-z\-#;/?:@&=+$,_.!~*'()\[\]])`;
const VERBATIM = new RegExp(String.raw`^!<${URI}+>$`);
const TAG_PREFIX = new RegExp(String.raw`^(?:!|%[0-9A-Fa-f]{2}|[0-9A-Za-z\-#;/?:@&=+$_.~*'()])${URI}*$`);

// What is wrong with the directives before the first document, by YAML
// 1.2's rules, or null; `either` when a rule says only "should".
function checkDirectives(text) {
  const lines = text.split('\n');
  let yamlSeen = false;
  let hashPrefix = false;
  let sawDirective = false;
  const handles = new Set();
  for (const raw of lines) {
    const line = raw;
    if (/^[ \t]*(#.*)?$/.test(line)) continue; // blank or comment (any indentation)
    if (/^\.\.\.([ \t]|$)/.test(line)) continue; // a "..." before any document ends none
    if (!line.startsWith('%')) {
      // A byte-order mark may start a document's prefix, never stand
      // between its directives and its "---" ([207] l-directive-document).
      if (yamlSeen || handles.size || sawDirective) {
        if (line.startsWith('\ufeff')) return { kind: 'directive', what: 'a byte-order mark after the directives' };
      }
      break;
    }
    sawDirective = true;
    // The directive's parts, up to a comment that follows white space.
    // A "#" after white space starts a comment, except where a %TAG
    // directive's prefix must stand ("%TAG ! #x" has the prefix "#x").
    const tagHash = /^TAG[ \t]+\S+[ \t]+#/.test(line.slice(1));
    const body = (tagHash ? line.slice(1).replace(/^(TAG[ \t]+\S+[ \t]+\S+)[ \t]+#.*$/, '$1') : line.slice(1).replace(/[ \t]+#.*$/, '')).replace(/[ \t]+$/, '');
    const parts = body.split(/[ \t]+/);
    const name = parts[0];
    if (name === '') return { kind: 'directive', what: 'a "%" without a directive name' };
    if (name === 'YAML') {
      if (yamlSeen) return { kind: 'two_yaml' };
      yamlSeen = true;
      if (parts.length !== 2 || !/^[0-9]+\.[0-9]+$/.test(parts[1])) return { kind: 'directive', what: 'a %YAML directive without a version N.N' };
      if (parts.length === 2 && /^[0-9]+\.[0-9]+$/.test(parts[1]) && !parts[1].startsWith('1.')) {
        return { either: 'a %YAML directive of another major version should be refused' };
      }
    } else if (name === 'TAG') {
      if (parts.length !== 3) return { kind: 'directive', what: 'a %TAG directive without a handle and a prefix' };
      {
        const h = parts[1];
        const good = h === '!' || h === '!!' || (h.length > 2 && h.startsWith('!') && h.endsWith('!') && WORD.test(h.slice(1, -1)));
        if (!good) return { kind: 'directive', what: `the tag handle ${h} is malformed` };
        if (!TAG_PREFIX.test(parts[2])) return { kind: 'directive', what: `the tag prefix ${parts[2]} is malformed` };
        if (handles.has(h)) return { kind: 'two_tag' };
        if (parts[2].startsWith('#')) hashPrefix = true;
        handles.add(h);
      }
    }
  }
  return hashPrefix ? { hashPrefix } : null;
}

// --- The document --------------------------------------------------------

const kindOf = (n) => (n === null || isScalar(n) ? 'scalar' : isMap(n) ? 'mapping' : isSeq(n) ? 'sequence' : 'alias');

class Fail extends Error {
  constructor(why) {
    super(why);
    this.why = why;
  }
}

function isNullNode(n) {
  if (n === null) return true;
  if (!isScalar(n)) return false;
  if (!n.tag) return n.type === 'PLAIN' && NULL_FORMS.has(n.value);
  return n.tag === STD + 'null';
}

function isMergeKey(n) {
  if (n === null || !isScalar(n) || n.value !== '<<') return false;
  if (!n.tag) return n.type === 'PLAIN';
  return n.tag === STD + 'merge';
}

const INT = /^(?:[-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+)$/;
const FLOAT = /^(?:[-+]?(?:\.[0-9]+|[0-9]+(?:\.[0-9]*)?)(?:[eE][-+]?[0-9]+)?|[-+]?\.(?:inf|Inf|INF)|\.nan|\.NaN|\.NAN)$/;
const BOOL = new Set(['true', 'True', 'TRUE', 'false', 'False', 'FALSE']);
const SCALAR_TAGS = new Set(['str', 'null', 'bool', 'int', 'float', 'binary', 'timestamp', 'merge', 'value', 'yaml']);

// Throws when a node that is read does not fit its standard tag. The YAML
// 1.1 types are not generated; they are checked for their kind only.
function checkTag(n) {
  const tag = n && n.tag;
  if (!tag || !tag.startsWith(STD)) return;
  const name = tag.slice(STD.length);
  let kind;
  if (['seq', 'omap', 'pairs'].includes(name)) kind = 'sequence';
  else if (['map', 'set'].includes(name)) kind = 'mapping';
  else if (SCALAR_TAGS.has(name)) kind = 'scalar';
  else throw new Fail(`tag: !!${name} is not a standard tag`);
  if (kindOf(n) !== kind) throw new Fail(`tag: !!${name} on a ${kindOf(n)}`);
  const t = n.value;
  const fits =
    name === 'null' ? NULL_FORMS.has(t)
    : name === 'bool' ? BOOL.has(t)
    : name === 'int' ? INT.test(t)
    : name === 'float' ? FLOAT.test(t)
    : name === 'merge' ? t === '<<'
    : true;
  if (!fits) throw new Fail(`tag: !!${name} does not fit ${JSON.stringify(t)}`);
}

function pairsOf(map) {
  return map.items.map((p) => [p.key ?? null, p.value ?? null]);
}

// A flow sequence's "a: b" entry is a mapping of one pair in the document
// model already.
function itemsOf(seq) {
  return seq.items.map((i) => {
    if (isPair(i)) throw new Error('a pair as a sequence item');
    return i ?? null;
  });
}

class Decoding {
  constructor(doc, text, departures, stripping) {
    this.text = text;
    this.stripping = stripping;
    this.correct = true; // whether valueOf() takes the corrections
    this.sentinels = []; // offsets where the text needs one
    this.targets = new Map(); // alias -> the node it stands for
    this.values = new Map(); // block scalar -> its value by the productions
    this.checked = new Set();
    this.departures = departures;
    this.styles = []; // per link: the styles of its texts
    this.resolveAliases(doc.contents);
  }

  // Walks the whole document in order, an anchor open while its node is,
  // and ties every alias to the latest anchor of its name before it.
  resolveAliases(root) {
    const anchors = new Map();
    const todo = [{ n: root }];
    while (todo.length) {
      const step = todo.pop();
      if (step.close) {
        step.close.open = false;
        continue;
      }
      const n = step.n;
      if (n === null || n === undefined) continue;
      if (isAlias(n)) {
        const a = anchors.get(n.source);
        if (!a) throw new Fail('alias: no earlier anchor');
        if (a.open) throw new Fail('alias: inside its own anchor');
        this.targets.set(n, a.node);
        continue;
      }
      if (n.anchor) {
        const entry = { node: n, open: true };
        anchors.set(n.anchor, entry);
        todo.push({ close: entry });
      }
      if (isMap(n)) {
        for (const [k, v] of pairsOf(n).reverse()) todo.push({ n: v }, { n: k });
      } else if (isSeq(n)) {
        for (const i of itemsOf(n).reverse()) todo.push({ n: i });
      } else if (n.type === 'BLOCK_LITERAL' || n.type === 'BLOCK_FOLDED') {
        this.blockValue(n);
      }
    }
  }

  // Two corrections of block scalars, by the productions: a last line
  // that ends the file without a line break takes no line feed, where it
  // holds content; and with an indentation indicator, trailing lines of
  // only spaces that reach past the content indentation are content, which
  // the reference drops: those get a sentinel character at their end, and
  // the whole text is judged again with the sentinels taken out of every
  // value (see judgeText).
  blockValue(n) {
    const tok = n.srcToken;
    if (!tok || tok.type !== 'block-scalar' || typeof n.value !== 'string') return;
    const body = tok.source;
    const bodyStart = n.range[1] - body.length;
    if (this.text.slice(bodyStart, n.range[1]) !== body) return;
    const header = (tok.props.find((p) => p.type === 'block-scalar-header') ?? {}).source ?? '';
    const digit = /[1-9]/.exec(header);
    const chomp = header.includes('-') ? '-' : header.includes('+') ? '+' : '';
    const lines = body.split('\n');
    const filled = lines.map((l) => /[^ ]/.test(l));
    let m;
    if (digit) m = Math.max(0, tok.indent) + Number(digit[0]);
    else {
      const first = lines.find((l, i) => filled[i]);
      m = first !== undefined ? /^ */.exec(first)[0].length : Math.max(...lines.map((l) => l.length));
    }
    if (digit && !this.stripping) {
      // The lines of only spaces after the last line with content, in the
      // body and after it, where the reference has already cut them off.
      let at = bodyStart;
      let i = 0;
      const lastFilled = filled.lastIndexOf(true);
      while (at < this.text.length) {
        let end = this.text.indexOf('\n', at);
        if (end < 0) end = this.text.length;
        const l = this.text.slice(at, end);
        const inBody = at < n.range[1];
        if (!inBody && /[^ ]/.test(l)) break;
        if ((!inBody || i > lastFilled) && !/[^ ]/.test(l) && l.length > m) this.sentinels.push(end);
        at = end + 1;
        i++;
      }
    }
    const last = lines[lines.length - 1];
    const atEnd = n.range[1] === this.text.length && body !== '' && !body.endsWith('\n');
    if (atEnd && chomp !== '-' && (/[^ ]/.test(last) || last.length > m) && n.value.endsWith('\n')) {
      this.values.set(n, n.value.slice(0, -1));
    }
  }

  resolve(n) {
    return n && isAlias(n) ? this.targets.get(n) : n;
  }

  // A node as the decoding reaches it: through an alias, checked by tag.
  reach(n) {
    const r = this.resolve(n);
    checkTag(r);
    return r;
  }

  valueOf(n) {
    const v = this.correct && this.values.has(n) ? this.values.get(n) : n.value;
    return this.stripping ? v.replaceAll(SENTINEL, '') : v;
  }

  kind(n) {
    return kindOf(n);
  }

  pairs(n) {
    return pairsOf(n);
  }

  // Keys are the same when their texts are, whatever their style or tag;
  // collections when their contents are, in order.
  identity(n) {
    const out = [];
    const todo = [n];
    while (todo.length) {
      const x = todo.pop();
      if (typeof x === 'string') {
        out.push(x);
        continue;
      }
      const r = this.resolve(x);
      const k = this.kind(r);
      if (k === 'scalar') {
        const t = r === null ? '' : this.valueOf(r);
        out.push(`${t.length}:${t}`);
      } else if (k === 'sequence') {
        out.push('[');
        todo.push(']');
        for (const i of itemsOf(r).reverse()) todo.push(i);
      } else {
        out.push('{');
        todo.push('}');
        for (const [a, b] of this.pairs(r).reverse()) todo.push(b, a);
      }
    }
    return out.join('');
  }

  checkRepeats(map) {
    if (this.checked.has(map)) return;
    this.checked.add(map);
    const seen = new Set();
    for (const [k] of this.pairs(map)) {
      const id = this.identity(k);
      if (seen.has(id)) this.problem('repeated key');
      seen.add(id);
    }
  }

  problem(why) {
    if (!this.first) this.first = why;
  }

  // Offers each recognised key of `map` to `take`, its own keys first, then
  // those of its merged mappings in order, depth first; the first wins.
  readMapping(map, recognised, take) {
    const todo = [map];
    const done = new Set();
    const offered = new Set();
    while (todo.length) {
      const m = todo.pop();
      if (done.has(m)) continue;
      done.add(m);
      this.checkRepeats(m);
      const merges = [];
      for (const [k, v] of this.pairs(m)) {
        const key = this.reach(k);
        if (isMergeKey(key)) {
          merges.push(v);
          continue;
        }
        if (this.kind(key) !== 'scalar') continue;
        const name = key === null ? '' : this.valueOf(key);
        if (!recognised.includes(name) || offered.has(name)) continue;
        offered.add(name);
        take(name, v);
      }
      const sources = [];
      for (const v of merges) {
        const merge = this.reach(v);
        const k = this.kind(merge);
        if (k === 'mapping') sources.push(merge);
        else if (k === 'sequence') {
          for (const e of itemsOf(merge)) {
            const entry = this.reach(e);
            if (this.kind(entry) !== 'mapping') throw new Fail('merge: an entry is not a mapping');
            sources.push(entry);
          }
        } else throw new Fail('merge: neither a mapping nor a sequence of mappings');
      }
      for (const s of sources.reverse()) todo.push(s);
    }
  }

  decode(root) {
    const links = [];
    const top = this.reach(root);
    if (isNullNode(top)) return links;
    if (this.kind(top) !== 'mapping') throw new Fail('shape: the top level');
    this.readMapping(top, ['links'], (_, value) => {
      const list = this.reach(value);
      if (isNullNode(list)) return;
      if (this.kind(list) !== 'sequence') return this.problem('shape: links');
      for (const entry of itemsOf(list)) {
        const item = this.reach(entry);
        if (isNullNode(item)) continue;
        if (this.kind(item) !== 'mapping') {
          this.problem('shape: an item');
          continue;
        }
        const link = Object.fromEntries(linkKeys.map((k) => [k, '']));
        const styles = {};
        this.readMapping(item, linkKeys, (key, v) => {
          const t = this.reach(v);
          if (isNullNode(t)) return;
          if (this.kind(t) !== 'scalar') return this.problem(`shape: ${key}`);
          link[key] = this.valueOf(t);
          styles[key] = t.type;
        });
        links.push(link);
        this.styles.push(styles);
      }
    });
    if (this.first) throw new Fail(this.first);
    return links;
  }
}

// A document that the reference makes of a "..." with nothing before it:
// no "---", nothing wrong, and empty, which a bare document never is.
function phantom(doc) {
  if (doc.directives.docStart || doc.errors.length) return false;
  const c = doc.contents;
  return c === null || (isScalar(c) && c.type === 'PLAIN' && c.value === '' && !c.tag && !c.anchor);
}

// An escaped line break in double quotes followed by empty lines gives one
// line feed for each of them ([112] s-double-escaped: l-empty*), where the
// reference gives one fewer. Returns the text with each such place written
// as that many "\\n" escapes before the escaped break, or null when it has
// none.
function escapedBreaks(text, root) {
  const edits = [];
  const todo = [root];
  while (todo.length) {
    const t = todo.pop();
    if (!t || typeof t !== 'object') continue;
    if (Array.isArray(t)) {
      todo.push(...t);
      continue;
    }
    if (t.type === 'double-quoted-scalar') {
      const src = t.source;
      for (let i = 0; i < src.length; i++) {
        if (src[i] !== '\\') continue;
        if (src[i + 1] !== '\n') {
          i++; // an escape of one character
          continue;
        }
        let at = i + 2;
        let empty = 0;
        for (;;) {
          const nl = src.indexOf('\n', at);
          if (nl < 0 || !/^[ \t]*$/.test(src.slice(at, nl))) break;
          empty++;
          at = nl + 1;
        }
        if (empty) edits.push({ from: t.offset + i, to: t.offset + at, put: '\\n'.repeat(empty) + '\\\n' });
        i = at - 1;
      }
      continue;
    }
    for (const [k, v] of Object.entries(t)) if (k !== 'source' && v && typeof v === 'object') todo.push(v);
  }
  if (!edits.length) return null;
  let out = '';
  let from = 0;
  for (const e of edits.sort((a, b) => a.from - b.from)) {
    out += text.slice(from, e.from) + e.put;
    from = e.to;
  }
  return out + text.slice(from);
}

// Whether a quoted scalar's source ends with its closing quote, and only
// there: '' is a quote in single quotes, \\ escapes in double ones.
function closed(src) {
  const q = src[0];
  let i = 1;
  while (i < src.length) {
    if (q === "'" && src[i] === "'") {
      if (src[i + 1] === "'") {
        i += 2;
        continue;
      }
      break;
    }
    if (q === '"' && src[i] === '\\') {
      i += 2;
      continue;
    }
    if (q === '"' && src[i] === '"') break;
    i++;
  }
  return i === src.length - 1;
}

// Indentation and property rules of the productions that the reference
// does not enforce, checked on its syntax tree of the first document:
// every entry of a block mapping (its "?", its key, or a ":" that begins a
// line) at the mapping's indentation, and an explicit key's value after a
// ":"; lines inside a flow collection or a quoted scalar (the closing
// bracket or quote included) indented past the block around them; no empty
// anchor name or verbatim tag. Returns what is wrong, or null.
const layoutNotes = new Set();

function checkLayout(text, root) {
  const lineStart = (at) => text.lastIndexOf('\n', at - 1) + 1;
  const column = (at) => at - lineStart(at);
  const firstOnLine = (at) => /^[ \t]*$/.test(text.slice(lineStart(at), at));
  const todo = [{ t: root, n: -1 }];
  while (todo.length) {
    const { t, n } = todo.pop();
    if (!t || typeof t !== 'object') continue;
    if (Array.isArray(t)) {
      for (const x of t) todo.push({ t: x, n });
      continue;
    }
    if (t.type === 'anchor' && t.source === '&') return 'an anchor without a name';
    if (t.type === 'tag' && t.source === '!<>') return 'an empty verbatim tag';
    if (t.type === 'tag' && t.source.startsWith('!<') && !VERBATIM.test(t.source)) return `the verbatim tag ${t.source} holds a character that is not one of a URI`;
    if (t.type === 'tag' && t.source.startsWith('!<') && !/^!<(?:!.+|[A-Za-z][A-Za-z0-9+.-]*:.*)>$/.test(t.source)) {
      return `the verbatim tag ${t.source} is neither local nor a URI with a scheme (Example 6.25)`;
    }
    if ((t.type === 'tag' || t.type === 'anchor') && t.offset > 0 && !/[ \t\n,[{:]/.test(text[t.offset - 1])) {
      return `no space before the ${t.type} ${t.source}`;
    }
    if ((t.type === 'tag' || t.type === 'anchor') && !/^(?:[ \t\n,\]}]|$)/.test(text.slice(t.offset + t.source.length))) {
      return `no space after the ${t.type} ${t.source}`;
    }
    if (t.type === 'block-map') {
      const I = t.indent;
      for (const [i, item] of t.items.entries()) {
        const ind = (item.start ?? []).find((x) => x.type === 'explicit-key-ind');
        const lead =
          (item.start ?? []).find((x) => !['space', 'newline', 'comment'].includes(x.type)) ??
          item.key ??
          (item.sep ?? []).find((x) => x.type === 'map-value-ind');
        if (i > 0 && lead && !firstOnLine(lead.offset)) return 'a mapping entry on the line of the one before';
        if (lead && firstOnLine(lead.offset) && column(lead.offset) !== I) return 'a mapping entry off its indentation';
        if (lead && firstOnLine(lead.offset) && text.slice(lineStart(lead.offset), lead.offset).includes('\t')) {
          return 'a tab before a mapping entry';
        }
        if (item.value && item.value.type === 'block-map' && item.value.indent <= I) layoutNotes.add('unjudged: a mapping at its parent\'s indentation');
        const colon = (item.sep ?? []).find((x) => x.type === 'map-value-ind');
        const props = (list) => (list ?? []).filter((x) => x.type === 'anchor' || x.type === 'tag');
        if (item.key && !item.explicitKey && props(item.start).some((p) => lineStart(p.offset) !== lineStart(item.key.offset))) {
          return 'an anchor or tag on a line before its implicit key';
        }
        if (!colon && props(item.sep).length) return 'an anchor or tag with no node after it';
        const last = props(item.sep).pop();
        const val = item.value;
        const emptyKey = last && /^[ \t]*:/.test(text.slice(last.offset + last.source.length));
        if (last && !emptyKey && val && (val.type === 'block-map' || val.type === 'block-seq') && lineStart(val.offset) === lineStart(last.offset)) {
          return 'a block collection on the line of its anchor or tag';
        }
        if (colon && firstOnLine(colon.offset) && column(colon.offset) !== I) {
          // Past an empty "?" key, the ":" begins a mapping inside that key;
          // whether its empty key is read as null or as {null: null} changes
          // no link.
          if (ind && !item.key && column(colon.offset) > I) layoutNotes.add('unjudged: explicit_nested');
          else return 'a ":" off its mapping\'s indentation';
        }
        if (ind && !colon && item.value) return 'an explicit key\'s value without a ":"';
        const v = item.value;
        if (!ind && colon && v && (v.type === 'block-map' || v.type === 'block-seq') && lineStart(v.offset) === lineStart(colon.offset)) {
          return 'a block collection on the line of its key';
        }
        todo.push({ t: item.start, n: I }, { t: item.key, n: I }, { t: item.sep, n: I }, { t: item.value, n: I });
      }
      continue;
    }
    if (t.type === 'block-seq') {
      for (const item of t.items) todo.push({ t: item.start, n: t.indent }, { t: item.value, n: t.indent });
      continue;
    }
    if (n >= 0 && t.type === 'flow-collection') {
      for (const e of t.end ?? []) {
        if (/^flow-(map|seq)-end$/.test(e.type) && firstOnLine(e.offset) && /^ */.exec(text.slice(lineStart(e.offset)))[0].length <= n) {
          return 'a closing bracket not indented past its block';
        }
      }
    }
    if (t.type === 'single-quoted-scalar' || t.type === 'double-quoted-scalar') {
      if (!closed(t.source)) return 'a quoted text without its closing quote';
    }
    if (n >= 0 && (t.type === 'single-quoted-scalar' || t.type === 'double-quoted-scalar')) {
      const lines = t.source.split('\n').slice(1);
      if (lines.some((l) => /[^ \t]/.test(l) && /^ */.exec(l)[0].length <= n)) return 'a quoted text\'s line not indented past its block';
    }
    for (const [k, v] of Object.entries(t)) if (k !== 'source' && v && typeof v === 'object') todo.push({ t: v, n });
  }
  return null;
}

// One pass of the reference over the text; throws Fail on a failure.
function judgeText(text, departures, stripping = false) {
  const parser = new Parser();
  const composer = new Composer(OPTIONS);
  const tokens = [...parser.parse(text)];
  // A document marker stands at the start of a line ([203] c-forbidden);
  // the reference takes "..." for one after white space too. After a tab
  // the "..." is a plain text where one may stand (in a flow collection, or
  // continuing a value), which the reference cannot say: not judged.
  const lineStart = (at) => text.lastIndexOf('\n', at - 1) + 1;
  const column = (at) => at - lineStart(at);
  const misplaced = tokens.find((t) => t.type === 'doc-end' && column(t.offset) !== 0);
  if (misplaced) {
    if (text.slice(lineStart(misplaced.offset), misplaced.offset).includes('\t')) {
      return { verdict: 'unjudged', why: 'a "---" or "..." after a tab at the start of a line' };
    }
    departures.add('layout');
    return { verdict: 'fail', why: 'layout: a document marker after white space' };
  }
  // A comment that begins a line inside a flow collection is a comment
  // ([79] l-comment); the reference wants it indented. Indenting it changes
  // nothing else.
  const flowComments = [];
  const walk = [...tokens];
  while (walk.length) {
    const t = walk.pop();
    if (!t || typeof t !== 'object') continue;
    if (Array.isArray(t)) {
      walk.push(...t);
      continue;
    }
    if (t.type === 'flow-collection') {
      const inner = [...(t.items ?? [])];
      while (inner.length) {
        const x = inner.pop();
        if (!x || typeof x !== 'object') continue;
        if (Array.isArray(x)) inner.push(...x);
        else if (x.type === 'comment' && column(x.offset) === 0) flowComments.push(x.offset);
        else for (const [k, v] of Object.entries(x)) if (k !== 'source' && v && typeof v === 'object') inner.push(v);
      }
    }
    for (const [k, v] of Object.entries(t)) if (k !== 'source' && v && typeof v === 'object') walk.push(v);
  }
  if (flowComments.length && /['"]/.test(text)) {
    const direct = [...new Composer(OPTIONS).compose(tokens)];
    if (direct[0] && direct[0].errors.some((e) => e.code === 'MISSING_CHAR')) {
      return { verdict: 'unjudged', why: 'a comment at the first column inside a flow collection, with quotes about' };
    }
  }
  if (flowComments.length && !/['"]/.test(text)) {
    let indented = text;
    for (const at of [...new Set(flowComments)].sort((a, b) => b - a)) indented = indented.slice(0, at) + ' ' + indented.slice(at);
    const as = judgeText(indented, new Set(), stripping);
    const direct = [...new Composer(OPTIONS).compose(tokens)];
    if (direct[0] && direct[0].errors.length && as.verdict !== 'fail') {
      departures.add('comment_line');
      return as;
    }
  }
  const docs = [];
  for (const d of composer.compose(tokens)) docs.push(d);
  let skipped = false;
  while (docs.length && phantom(docs[0])) {
    docs.shift();
    skipped = true;
  }
  const result = judgeDocs(docs, text, departures, stripping);
  // The phantom document would have given an empty list.
  if (skipped && outcomeKey(result) !== '[]') departures.add('bare_end');
  return result;
}

// Whether the first line of blanks with a tab that begins at `at` and
// ends the file is a line of the block scalar above it: its tab lies past
// the scalar's indentation (the first line of text's, or the indicator's,
// or, before any text, past the column of the key or item that the scalar
// belongs to).
function tabIsContent(text, at) {
  const lines = text.slice(0, at).split('\n').slice(0, -1);
  let h = lines.length - 1;
  const header = /^( *)((?:- +)*)([^\n]*?)[|>]([-+]?)([1-9]?)([-+]?)[ \t]*(#.*)?$/;
  while (h >= 0 && !header.test(lines[h])) {
    if (!/^[ \t]*$/.test(lines[h]) && /^ *[^ ]/.test(lines[h]) === false) return false;
    h--;
  }
  if (h < 0) return false;
  const m = header.exec(lines[h]);
  // The block that the scalar belongs to is indented as its header's line,
  // or, for a header alone on its line but for its properties (the value
  // of a key above it), as the key's line.
  const lead = (l) => /^ *(?:- +)*/.exec(l)[0].length;
  let parent = lead(lines[h]);
  if (m[2] === '' && /^(?:[&!][^ \t]*[ \t]+)*$/.test(m[3])) {
    const key = lines.slice(0, h).reverse().find((l) => !/^[ \t]*(#.*)?$/.test(l));
    if (key !== undefined) parent = Math.min(parent, lead(key));
  }
  const digit = m[5] ? Number(m[5]) : 0;
  let indent = digit ? parent + digit : null;
  if (indent === null) {
    const first = lines.slice(h + 1).find((l) => /[^ ]/.test(l) && !/^[ \t]*$/.test(l));
    if (first) indent = /^ */.exec(first)[0].length;
  }
  const line = text.slice(at).split('\n')[0];
  const spaces = /^ */.exec(line)[0].length;
  return indent === null ? spaces > parent : spaces >= indent;
}

function lineStartOf(text, at) {
  return text.lastIndexOf('\n', at - 1) + 1;
}

function blankLine(text, at) {
  const start = text.lastIndexOf('\n', at - 1) + 1;
  let end = text.indexOf('\n', at);
  if (end < 0) end = text.length;
  return /^[ \t]*$/.test(text.slice(start, end));
}

// When every error is a tab that the reference takes for indentation
// between a "-", "?" or ":" and a node's anchor or tag, the text with those
// tabs made spaces (which the productions read alike); else null.
function tabsBeforeProperties(text, errors) {
  if (errors.length === 0 || !errors.every((e) => e.code === 'TAB_AS_INDENT' && e.pos)) return null;
  const lines = text.split('\n');
  const pattern = /^( *)((?:[-?:][ \t]+)+)(?=[&!])/;
  let changed = false;
  const out = lines.map((line) => {
    const m = pattern.exec(line);
    if (!m || !m[2].includes('\t')) return line;
    changed = true;
    return m[1] + m[2].replace(/\t/g, ' ') + line.slice(m[0].length);
  });
  return changed ? out.join('\n') : null;
}

// Where the quoted scalars of `text` lie, as [start, end) offsets, by the
// reference's lexer; a byte-order mark is content there.
function quotedRanges(text) {
  const ranges = [];
  let at = 0;
  for (const token of new Lexer().lex(text)) {
    if (token === '\x02' || token === '\x18' || token === '\x1f') continue; // not text
    if (token[0] === '"' || token[0] === "'") ranges.push([at, at + token.length]);
    at += token.length;
  }
  return at === text.length ? ranges : [];
}

function inRanges(ranges, i) {
  return ranges.some(([from, to]) => i >= from && i < to);
}

// `text` with the byte-order marks inside quoted scalars made another
// character, so that only those outside remain.
function withoutQuotedBoms(text, ranges) {
  return text.replace(/\ufeff/g, (m, i) => (inRanges(ranges, i) ? 'x' : m));
}

// Whether a byte-order mark stands where the productions do not allow one
// (quoted scalars' marks taken out before); { cut } when one begins a
// prefix after the document that runs to the end, at the offset of its
// line.
function misplacedBom(text) {
  const lines = text.split('\n');
  let before = [];  // the lines since the start or the last "..."
  let seen = false;  // a document has begun
  let later = false;  // and another one after it
  // From line `i` on, only comment lines up to the end or a marker: the
  // rest of a document prefix ([202]), which may follow a document ([211]).
  const prefixFrom = (i) => {
    for (let j = i; j < lines.length; j++) {
      const l = lines[j].replace(/^\ufeff+/, '');
      if (/^(---|\.\.\.)([ \t]|$)/.test(l)) return 'marker';
      if (!/^[ \t]*(#.*)?$/.test(l)) return false;
    }
    return 'end';
  };
  let offset = 0;  // of the line at hand
  for (const [i, line] of lines.entries()) {
    const start = offset;
    offset += line.length + 1;
    const blank = /^[ \t\ufeff]*(#.*)?$/.test(line);
    const marker = /^\ufeff*(---|\.\.\.)([ \t]|$)/.exec(line);
    if (marker) {
      if (seen) later = true;
      if (marker[1] === '---') seen = true;
    } else if (!blank && !line.replace(/^\ufeff+/, '').startsWith('%')) {
      seen = true;
    }
    if (later) return 'later';
    let rest = line;
    let boms = 0;
    while (rest.startsWith('\ufeff')) {
      rest = rest.slice(1);
      boms++;
    }
    if (rest.includes('\ufeff')) return true;
    if (boms > 0) {
      const quiet = before.every((l) => /^[ \t]*(#.*)?$/.test(l));
      const marker = /^(---|\.\.\.)([ \t]|$)/.test(rest);
      const last = [...before].reverse().find((l) => !/^[ \t]*(#.*)?$/.test(l));
      if (!(quiet || (marker && !(last && last.startsWith('%'))))) {
        const prefix = prefixFrom(i);
        if (!prefix) return true;
        // What follows the document to the end says nothing.
        if (prefix === 'end') return { cut: start };
      }
    }
    if (/^\.\.\.([ \t]|$)/.test(rest)) before = [];
    else before.push(rest);
  }
  return false;
}

// Whether an error lies after a "..." that ends the document.
function afterEnd(doc, e, text) {
  return Boolean(e.pos) && /(^|\n)(\.\.\.|---)([ \t\n#]|$)/.test(text.slice(doc.range[1], e.pos[0]));
}

function laterErrors(doc, text) {
  return doc.errors.some((e) => afterEnd(doc, e, text));
}

function judgeDocs(docs, text, departures, stripping) {
  const later = docs.slice(1).some((x) => x.errors.length > 0) || (docs.length > 0 && laterErrors(docs[0], text));
  const settle = (f) => {
    try {
      return f();
    } catch (e) {
      if (e instanceof Fail) return { verdict: 'fail', why: e.why };
      throw e;
    }
  };
  if (docs.length === 0) return { verdict: 'fail', why: 'no document' };
  const doc = docs[0];
  // Errors that the reference files under the first document but that lie
  // after its end ("---\n...\n%YAML") belong to what follows it.
  const inside = doc.errors.filter((e) => !afterEnd(doc, e, text));
  // The reference takes "#" for a comment where a %TAG prefix must stand.
  const hashed = options.hashPrefix
    ? inside.filter((e) => e.code !== 'BAD_DIRECTIVE' && e.code !== 'TAG_RESOLVE_FAILED')
    : inside;
  if (hashed.length < inside.length) departures.add('tag_hash');
  // A line of blanks with a tab is a comment line, not indentation.
  const real = hashed.filter((e) => !(e.code === 'TAB_AS_INDENT' && blankLine(text, e.pos[0])));
  // Lines of blanks at the end of the file, one with a tab among them, lie
  // outside the document (comment lines of a prefix); the reference reads
  // them into a block scalar or fails on them.
  const tail = /\n([ \t]*\t[ \t\n]*)$/.exec(text);
  if (tail && !tabIsContent(text, tail.index + 1)) {
    const cut = text.slice(0, tail.index + 1);
    const again = judgeText(cut, new Set(), stripping);
    const as = settle(() => ({ verdict: real.length ? 'fail' : 'ok', links: real.length ? null : new Decoding(doc, text, new Set(), stripping).decode(doc.contents) }));
    if (outcomeKey(again) !== outcomeKey(as)) {
      departures.add('tab_line');
      return again;
    }
  }
  if (real.length < hashed.length) departures.add('tab_line');
  if (real.length && real.every((e) => e.code === 'TAB_AS_INDENT')) {
    const first = /^((?:(?:---|\.\.\.|%.*)?[ \t]*(?:#.*)?\n)*)([ \t]*\t[ \t]*)(?=[^ \t\n#])/.exec(text);
    if (first) {
      const spaced = first[1] + first[2].replace(/\t/g, ' ') + text.slice(first[0].length);
      const top = new Composer(OPTIONS);
      const docs = [...top.compose(new Parser().parse(spaced))].filter((x) => !phantom(x));
      const c = docs[0] && docs[0].contents;
      if (c && (isScalar(c) || c.flow)) {
        departures.add('tab_top');
        return judgeText(spaced, departures, stripping);
      }
    }
  }
  const props = tabsBeforeProperties(text, real);
  if (props !== null) {
    departures.add('tab_props');
    return judgeText(props, departures, stripping);
  }
  if (real.some((e) => e.code === 'MULTILINE_IMPLICIT_KEY') && /(^|\n)#/.test(text)) {
    const comments = [...new Lexer().lex(text)].some((t, i, all) => t.startsWith('#') && (i === 0 || all[i - 1] === '\n'));
    if (comments) return { verdict: 'unjudged', why: 'a comment at the first column between a key and its value' };
  }
  // "---" or "..." after a tab is no document marker (those stand at the
  // start of a line, [206] c-forbidden); the reference takes it for one and
  // reports whatever follows from that.
  if (real.length && /(^|\n)[ \t]*\t[ \t]*(---|\.\.\.)([ \t\n]|$)/.test(text)) {
    return { verdict: 'unjudged', why: 'a "---" or "..." after a tab at the start of a line' };
  }
  if (real.length) return { verdict: 'fail', why: `syntax: ${real[0].code}` };
  layoutNotes.clear();
  const layout = doc.contents && doc.contents.srcToken ? checkLayout(text, doc.contents.srcToken) : null;
  const unjudged = [...layoutNotes].find((note) => note.startsWith('unjudged: '));
  if (unjudged && !layout) return { verdict: 'unjudged', why: unjudged.slice(10) };
  if (layout) {
    departures.add('layout');
    return { verdict: 'fail', why: `layout: ${layout}` };
  }
  const rewritten = doc.contents && doc.contents.srcToken ? escapedBreaks(text, doc.contents.srcToken) : null;
  if (rewritten !== null) {
    const as = settle(() => ({ verdict: 'ok', links: new Decoding(doc, text, new Set(), stripping).decode(doc.contents) }));
    const again = judgeText(rewritten, departures, stripping);
    if (outcomeKey(again) !== outcomeKey(as)) departures.add('escaped_break');
    return again;
  }
  let d;
  const first = settle(() => {
    d = new Decoding(doc, text, departures, stripping);
    const links = d.decode(doc.contents);
    return later
      ? { verdict: 'either', links, styles: d.styles, why: 'a syntax error after the first document' }
      : { verdict: 'ok', links, styles: d.styles };
  });
  if (!d) return first; // the aliases fail
  if (d.sentinels.length && !text.includes(SENTINEL)) {
    let marked = '';
    let from = 0;
    for (const at of d.sentinels.sort((x, y) => x - y)) {
      marked += text.slice(from, at) + SENTINEL;
      from = at;
    }
    const again = judgeText(marked + text.slice(from), departures, true);
    if (outcomeKey(again) !== outcomeKey(first)) departures.add('block_spaces');
    return again;
  }
  if (d.values.size) {
    const plain = new Decoding(doc, text, new Set(), stripping);
    plain.correct = false;
    const uncorrected = settle(() => ({ verdict: 'ok', links: plain.decode(doc.contents) }));
    if (outcomeKey(uncorrected) !== outcomeKey(first)) departures.add('block_end');
  }
  return first;
}

// The reference outcome of `bytes` (a Uint8Array):
//   { verdict: 'ok', links, styles }     must decode to these links
//   { verdict: 'fail', why }             must fail
//   { verdict: 'either', links, why }    may fail; if it decodes, to these
// and `departures`, the names (keys of DEPARTURES) of the places where the
// reference alone would have judged otherwise.
export function reference(bytes) {
  const departures = new Set();
  const input = decodeInput(bytes);
  if (input.error) return { verdict: 'fail', why: `encoding: ${input.error}`, departures };
  let text = input.text;
  if (/\r(?!\n)/.test(text)) {
    // Every line break is read as a line feed; a lone carriage return is
    // one to YAML but not to the reference.
    const lf = text.replace(/\r\n?/g, '\n');
    if (outcomeKey(attempt(text, new Set())) !== outcomeKey(attempt(lf, new Set()))) departures.add('lone_cr');
    text = lf;
  } else {
    text = text.replace(/\r\n/g, '\n');
  }
  // The suite's events read a file without a final line break as if it had one.
  if (settings.finalBreak === 'suite' && text !== '' && !text.endsWith('\n')) text += '\n';
  if (text.includes('\ufeff')) {
    const quoted = quotedRanges(text);
    const misplaced = misplacedBom(withoutQuotedBoms(text, quoted));
    if (misplaced === true) {
      if (attempt(text, new Set()).verdict !== 'fail') departures.add('bom');
      return { verdict: 'fail', why: 'a byte-order mark inside a document', departures };
    }
    if (misplaced && misplaced.cut !== undefined) text = text.slice(0, misplaced.cut);
    // Marks that begin a document's prefix say nothing; the reference
    // mistakes some of them for content.
    const plain = text.replace(/^\ufeff+/gm, (m, i) => (inRanges(quoted, i) ? m : ''));
    if (outcomeKey(attempt(text, new Set())) !== outcomeKey(attempt(plain, new Set()))) departures.add('bom');
    text = plain;
  }
  const dir = checkDirectives(text);
  options = { hashPrefix: Boolean(dir && dir.hashPrefix) };
  const out = attempt(text, departures);
  if (dir && dir.kind) {
    if (out.verdict !== 'fail') departures.add(dir.kind);
    return { verdict: 'fail', why: `directive: ${dir.kind}`, departures };
  }
  if (dir && dir.either && out.verdict !== 'fail') return { ...out, verdict: 'either', why: dir.either, departures };
  return { ...out, departures };
}

function attempt(text, departures) {
  return judgeText(text, departures);
}

function outcomeKey(o) {
  return o.verdict === 'fail' ? 'fail' : JSON.stringify(o.links);
}
