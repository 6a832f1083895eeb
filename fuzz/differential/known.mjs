// Inputs whose right outcome is known, by the link list rules and the YAML
// 1.2 productions: the harness checks the reference against them before a
// run, and then decodes them with the rest. Each is [input, outcome], the
// outcome null for a failure or the links as [name, url, icon], the first
// fields of kLinkFields in its order (a field after them is empty).
export const KNOWN = [
  // A bare dash, also with a comment, in a zero-indented sequence.
  ['links:\n-\n- name: b\n- # c\n', [['b', '', '']]],
  // Empty block scalars, whatever their indicators, end at the next key.
  ['links:\n- name: |\n  url: h\n', [['', 'h', '']]],
  ['links:\n- name: >-\n  url: h\n', [['', 'h', '']]],
  ['links:\n- name: |\n', [['', '', '']]],
  ["links:\n- name: 'a''''b'\n", [["a''b", '', '']]],
  ['links:\n- name: "a\\ \n   b"\n', [['a  b', '', '']]],
  ['links:\n- name: "a\\\\\\\n   b"\n', [['a\\b', '', '']]],
  ['links:\n  - name:\n    x\n', null],
  ['links:\n- name: "ab\r\n   "\n', [['ab ', '', '']]],
  ['links:\n- name: |\n    a', [['a', '', '']]],
  ['links:\n- name: >\n    a\n\n     b\n', [['a\n\n b\n', '', '']]],
  ['%YAML 1.2\nlinks:\n- name: a\n', null],
  ['links:\n- name: a\n%\n', null],
  // A byte-order mark is content in a quoted text, on any of its lines,
  // and refused in a plain one.
  ['links:\n- name: "a\ufeff"\n', [['a\ufeff', '', '']]],
  ["links:\n- url: 'x\n   \ufeffy'\n", [['', 'x \ufeffy', '']]],
  ['links:\n- name: a\ufeff\n', null],
  // A "..." after a tab is no document end but a plain text, here a key
  // of a flow mapping; the top level's only key is a sequence, so no links.
  ['{[{a,\n\t...\n}]}', []],
  // A block scalar's first line of text, " \t", has fewer spaces than the
  // empty line before it.
  [': &0 >\n  \n \t', null],
  // A byte-order mark after the document begins a prefix ([211]): alone,
  // or before comment lines, at the end of the stream.
  ['links:\n- name: a\n\ufeff', [['a', '', '']]],
  ['links:\n- name: a\n\ufeff# c\n\n', [['a', '', '']]],
  ['links:\n- name: a\n\ufeffb: 1\n', null],
  // The rules of the link list.
  ['', null],
  ['# only a comment\n', null],
  ['---\n', []],
  ['links:\n- ~\n- {}\n', [['', '', '']]],
  ['links:\n- "~"\n', null],
  ['links:\n- name: ~\n  url: "~"\n  icon: null\n', [['', '~', '']]],
  ['links:\n- name: 007\n  url: 1.50\n  icon: true\n', [['007', '1.50', 'true']]],
  ['links:\n- name: a\n  name: b\n', null],
  ['x: {a: 1, a: 2}\nlinks:\n- other: {b: 1, b: 2}\n', [['', '', '']]],
  ['d: &d {url: u, icon: i}\nlinks:\n- <<: *d\n  url: own\n', [['', 'own', 'i']]],
  ['links:\n- <<: [{name: a}, {name: b, url: c}]\n', [['a', 'c', '']]],
  ['links:\n- <<: x\n', null],
  ['a: &x [*x]\n', null],
  ['a: *nowhere\nlinks: []\n', null],
  ['links:\n- name: !!int 12\n  url: !local x\n', [['12', 'x', '']]],
  ['links:\n- name: !!int twelve\n', null],
  ['other: !!int twelve\nlinks: []\n', []],
  ['links: []\n--- [\n', []],
  // Where the npm package yaml departs from the productions.
  ['a: b\rlinks: [{name: c}]\r', [['c', '', '']]],
  ['links:\n- icon: |2\n     b\n     \n', [['', '', ' b\n \n']]],
  ['...\nlinks:\n- {name: a}\n', [['a', '', '']]],
  ['...\n', null],
  ['%YAML 1.2\n%YAML 1.2\n---\nlinks: []\n', null],
  ['%TAG !e! !a\n%TAG !e! !b\n---\nlinks: []\n', null],
  ['%\n---\nlinks: []\n', null],
  ['%TAG ! a"\n---\nlinks: []\n', null],
  ['%TAG ! #x\n---\nlinks: []\n', []],
  ['links:\n- name: "a\\\n\n   b"\n', [['a\nb', '', '']]],
  ['? b\n :\n', null],
  ['x: {\n}\nlinks: []\n', null],
  ["x: '''\nlinks: []\n", null],
  ['x: [!{}]\nlinks: []\n', null],
  ['s: []:\n', null],
];
