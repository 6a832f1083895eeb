// The scanner and parser on their own, below the link list: the events of a
// text with the line and column of each, every message they give with its
// place, and the limits that keep a hostile text cheap.
#include "yaml/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yaml/notation.h"

namespace linkpage::yaml {
namespace {

// The events of `text` as "LINE:COLUMN NOTATION", up to the end of the
// stream or to the failure, which then ends the list as
// "LINE:COLUMN: message" (and " [no excerpt]" when the message shows no line
// of the text).
std::vector<std::string> Parse(std::string_view text) {
  Parser parser(text, Limits());
  std::vector<std::string> out;
  Event e;
  while (true) {
    if (!parser.Next(&e)) {
      const SyntaxError& error = parser.error();
      out.push_back(std::to_string(error.mark.line) + ":" +
                    std::to_string(error.mark.column) + ": " + error.message +
                    (error.excerpt ? "" : " [no excerpt]"));
      return out;
    }
    out.push_back(std::to_string(e.mark.line) + ":" + std::to_string(e.mark.column) +
                  " " + Notation(e));
    if (e.type == EventType::kStreamEnd) return out;
  }
}

// The failure of `text`, or "" when the whole stream parses.
std::string Failure(std::string_view text) {
  std::vector<std::string> events = Parse(text);
  return events.back().ends_with("-STR") ? "" : events.back();
}

struct EventCase {
  std::string text;
  std::vector<std::string> events;
};

// Each production of the parser's grammar, with the marks that the events
// carry: a node where it begins (at its first property, if any), an empty
// node where the text before it ends, a collection's end at the token that
// ends it.
TEST(ParserTest, EventsAndWhereTheyAre) {
  const std::vector<EventCase> cases = {
      {"a\n", {"1:1 +STR", "1:1 +DOC", "1:1 =VAL :a", "2:1 -DOC", "2:1 -STR"}},
      {"", {"1:1 +STR", "1:1 -STR"}},
      // Directives, an explicit document and its end; a tag resolved
      // against the document's %TAG.
      {"%YAML 1.2\n%TAG !e! tag:example.com,2000:\n--- !e!x a\n...\n",
       {"1:1 +STR", "3:1 +DOC ---", "3:5 =VAL <tag:example.com,2000:x> :a",
        "4:1 -DOC ...", "5:1 -STR"}},
      {"a\n---\nb\n...\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 =VAL :a", "2:1 -DOC", "2:1 +DOC ---", "3:1 =VAL :b",
        "4:1 -DOC ...", "5:1 -STR"}},
      // End markers without a document between them; an empty document.
      {"...\n...\n--- \n",
       {"1:1 +STR", "3:1 +DOC ---", "3:4 =VAL :", "4:1 -DOC", "4:1 -STR"}},
      // A block sequence with an empty entry and a sequence in an entry.
      {"- a\n-\n- - b\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +SEQ", "1:3 =VAL :a", "2:2 =VAL :", "3:3 +SEQ",
        "3:5 =VAL :b", "4:1 -SEQ", "4:1 -SEQ", "4:1 -DOC", "4:1 -STR"}},
      // A block mapping: an explicit key, an empty value, an empty key.
      {"? a\n: b\nc:\n: d\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +MAP", "1:3 =VAL :a", "2:3 =VAL :b", "3:1 =VAL :c",
        "3:2 =VAL :", "4:1 =VAL :", "4:3 =VAL :d", "5:1 -MAP", "5:1 -DOC", "5:1 -STR"}},
      // A sequence at its key's indentation.
      {"a:\n- b\n-\nc: d\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +MAP", "1:1 =VAL :a", "2:1 +SEQ", "2:3 =VAL :b",
        "3:2 =VAL :", "4:1 -SEQ", "4:1 =VAL :c", "4:4 =VAL :d", "5:1 -MAP", "5:1 -DOC",
        "5:1 -STR"}},
      // A flow sequence with single pairs as entries: with a key, with an
      // empty key, with an explicit key and no value.
      {"[a, b: c, : d, ? e]\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +SEQ []", "1:2 =VAL :a", "1:5 +MAP {}",
        "1:5 =VAL :b", "1:8 =VAL :c", "1:9 -MAP", "1:11 +MAP {}",
        "1:10 =VAL :", "1:13 =VAL :d", "1:14 -MAP", "1:16 +MAP {}", "1:18 =VAL :e",
        "1:19 =VAL :", "1:19 -MAP", "1:19 -SEQ", "2:1 -DOC", "2:1 -STR"}},
      // A flow mapping: a key without a value, an empty key; a key that runs
      // over lines.
      {"{a, b: c, : d}\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +MAP {}", "1:2 =VAL :a", "1:3 =VAL :", "1:5 =VAL :b",
        "1:8 =VAL :c", "1:11 =VAL :", "1:13 =VAL :d", "1:14 -MAP", "2:1 -DOC",
        "2:1 -STR"}},
      {"{a\n b: c}\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +MAP {}", "1:2 =VAL :a b", "2:5 =VAL :c", "2:6 -MAP",
        "3:1 -DOC", "3:1 -STR"}},
      // Anchors, aliases and tags; empty nodes with properties only.
      {"- &a !!str x\n- *a\n- !<tag:x> y\n- &b\n- !local\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +SEQ", "1:3 =VAL &a <tag:yaml.org,2002:str> :x",
        "2:3 =ALI *a", "3:3 =VAL <tag:x> :y",
        "4:3 =VAL &b :", "5:3 =VAL <!local> :", "6:1 -SEQ", "6:1 -DOC", "6:1 -STR"}},
      {"a: !!null\nb: &x\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +MAP", "1:1 =VAL :a",
        "1:4 =VAL <tag:yaml.org,2002:null> :", "2:1 =VAL :b", "2:4 =VAL &x :", "3:1 -MAP",
        "3:1 -DOC", "3:1 -STR"}},
      // Every style of scalar, each at its quote or indicator.
      {"- 'a''b'\n- \"a\\tb\"\n- |\n  lit\n- >\n  fold\n  ed\n- plain\n  more\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +SEQ", "1:3 =VAL 'a'b", "2:3 =VAL \"a\\tb",
        "3:3 =VAL |lit\\n", "5:3 =VAL >fold ed\\n", "8:3 =VAL :plain more", "10:1 -SEQ",
        "10:1 -DOC", "10:1 -STR"}},
      // A byte-order mark inside quotes is a character of the text.
      {"'a\ufeffb'\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 =VAL 'a\ufeffb", "2:1 -DOC", "2:1 -STR"}},
      // Columns count characters, not bytes.
      {"\u00e9: [\u00fc, x]\n",
       {"1:1 +STR", "1:1 +DOC", "1:1 +MAP", "1:1 =VAL :\u00e9", "1:4 +SEQ []",
        "1:5 =VAL :\u00fc", "1:8 =VAL :x", "1:9 -SEQ", "2:1 -MAP", "2:1 -DOC",
        "2:1 -STR"}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Parse(c.text), c.events);
  }
}

struct MessageCase {
  std::string text;
  std::string failure;  // "LINE:COLUMN: message", or "" when the text parses
};

void CheckFailures(const std::vector<MessageCase>& cases) {
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.text.size() > 80 ? c.text.substr(0, 80) + "..." : c.text);
    EXPECT_EQ(Failure(c.text), c.failure);
  }
}

const std::string kPlainKey =
    "a plain text at its key's indentation needs a ':' or more indentation";
const std::string kMappingOnAnotherKey =
    "a mapping cannot begin on the line of another key: start it on the next line";
const std::string kLongKey =
    "a key and its ':' lie at most 1024 characters apart; write a longer key after '? ' "
    "and its ': ' at the start of the next line";

TEST(ParserTest, EveryMessageOfTheScanner) {
  CheckFailures({
      // Byte-order marks, white space and comments.
      {"key: a\ufeff b\n",
       "1:7: a byte-order mark can stand only at the start of a document, never inside "
       "one"},
      {"a: b\n\ufeffc: d\n",
       "2:1: a byte-order mark can stand only at the start of a document"},
      {"%YAML 1.2\n\ufeff---\na\n",
       "2:1: a byte-order mark can stand only at the start of a document"},
      {"a:\n\tb: c\n", "2:1: a tab cannot indent a line: YAML indents with spaces only"},
      {"a: 'b'#c\n", "1:7: a comment needs white space before its '#'"},
      {"a: |#\n", "1:5: a comment needs white space before its '#'"},
      // Flow collections.
      {"a: [b,\nc]\n",
       "2:1: this line of a flow collection must be indented more than the block around "
       "it"},
      {"[\n---\n]\n",
       "2:1: a document marker cannot stand inside a flow collection: close it first"},
      {"[|]\n", "1:2: a block scalar ('|') cannot stand inside a flow collection"},
      {"[>]\n", "1:2: a block scalar ('>') cannot stand inside a flow collection"},
      {"[-]\n",
       "1:2: a '-' item of a block sequence cannot stand inside a flow collection"},
      {"[- a]\n",
       "1:2: a '-' item of a block sequence cannot stand inside a flow collection"},
      {"[a\n", "2:1: the file ends inside a flow collection: a ']' or '}' is missing"},
      {"a: ]\n", "1:4: a ']' without a '[' before it"},
      {"a: }\n", "1:4: a '}' without a '{' before it"},
      {"a: ,b\n",
       "1:4: ',' separates entries only inside '[...]' or '{...}'; put a text that "
       "begins "
       "with it in quotes"},
      // Characters that cannot begin a plain text.
      {"a: %x\n",
       "1:4: '%' begins a directive only at the start of a line; put a text that begins "
       "with it in quotes"},
      {"a: @x\n",
       "1:4: '@' is reserved and cannot begin a plain text; put the text in quotes"},
      {"a: `x\n",
       "1:4: '`' is reserved and cannot begin a plain text; put the text in quotes"},
      // What may follow a directive, a document end and a block scalar's
      // header on their line.
      {"%YAML 1.2 x\n---\n", "1:11: only a comment may follow a directive on its line"},
      {"--- a\n... x\n",
       "2:5: only a comment may follow the document end marker '...' on its line"},
      {"a: | x\n", "1:6: only a comment may follow a block scalar's header on its line"},
      // Directives.
      {"% x\n", "1:1: a '%' directive needs a name, such as %YAML or %TAG"},
      {"%YAML\n", "1:6: the %YAML directive needs a version, such as 1.2"},
      {"%YAML x\n", "1:7: the %YAML directive needs a version of the form 1.2"},
      {"%TAG\n", "1:5: the %TAG directive needs a handle and a prefix"},
      {"%TAG x\n", "1:6: a tag handle begins with '!'"},
      {"%TAG !a b\n", "1:6: a named tag handle ends with '!', as in !e!"},
      {"%TAG !a!\n", "1:9: the %TAG directive needs a prefix after its handle"},
      {"%TAG !a! \n", "1:10: the %TAG directive needs a prefix after its handle"},
      {"%TAG !a! [x\n", "1:6: a tag prefix cannot begin with '['"},
      {"%TAG !a! x{\n", "1:11: the tag prefix cannot hold '{'"},
      // Block collections that begin where they cannot.
      {"- 'a' - b\n",
       "1:7: a '-' item cannot begin here: a block sequence starts on a line of its own"},
      {"-\t- a\n", "1:3: a tab cannot indent a nested block sequence: use spaces"},
      {": - b\n",
       "1:3: a block sequence cannot begin on the line of its key: start it on the next "
       "line"},
      {"'a' ? b\n",
       "1:5: a '?' key cannot begin here: a block mapping starts on a line of its own"},
      {"-\t? a\n", "1:3: a tab cannot indent a nested block mapping: use spaces"},
      {": ? b\n",
       "1:3: a block mapping cannot begin on the line of its key: start it on the next "
       "line"},
      {": : b\n",
       "1:3: a block mapping cannot begin on the line of its key: start it on the next "
       "line"},
      {"-\tb: c\n", "1:3: a tab cannot indent a block mapping: use spaces"},
      {": a: b\n", "1:3: " + kMappingOnAnotherKey},
      // Only a '?' key's value may begin a mapping on the line of its ':',
      // not the value of an empty key after the '?' key's mapping moved on.
      {"? a\n: b: c\n", ""},
      {"? a\nb: c\n: d: e\n", "3:3: " + kMappingOnAnotherKey},
      // A ':' that cannot end a key, by what the tokens before it show.
      {"a: b: c\n",
       "1:5: a text with \": \" in it needs quotes: the value on a key's line cannot be "
       "a "
       "mapping"},
      {"a: : b\n", "1:4: " + kMappingOnAnotherKey},
      {"a: 'b': c\n", "1:7: " + kMappingOnAnotherKey},
      {"'a\n b': c\n",
       "2:4: a key and its ':' must be on one line; this key begins on line 1"},
      {"name:GitHub\nurl: x\n",
       "1:5: a key's ':' needs a space after it, as in \"name: GitHub\""},
      {"\u00e9:x\nb: c\n", "1:2: a key's ':' needs a space after it"},
      {"a: 1\n b: 2\n",
       "2:2: the key \"b\" is at column 2, but the keys before it are at column 1: line "
       "it up with \"a\" on line 1"},
      {"a: 1\n" + std::string(1025, 'b') + ": c\n", "2:1: " + kLongKey},
      // A key at the indentation of its mapping without its ':'.
      {"a: b\nc\n", "2:1: " + kPlainKey},
      {"- a\nb\n", "2:1: " + kPlainKey},
      {"a: 1\n'b'\n",
       "2:1: a value at its key's indentation needs a ':' after it, or more indentation"},
      {"a: 1\n[b]\n",
       "2:1: a value at its key's indentation needs a ':' after it, or more indentation"},
      // The same at the end of the file, which ends the key's line.
      {"a: 1\nb", "2:1: " + kPlainKey},
      {"a: 1\n'b'",
       "2:1: a value at its key's indentation needs a ':' after it, or more indentation"},
      // Anchors, aliases and tags.
      {"a: *\n", "1:4: an alias needs a name after its '*'"},
      {"a: &\n", "1:4: an anchor needs a name after its '&'"},
      {"a: !a%zz b\n", "1:6: a '%' in a tag must be followed by two hexadecimal digits"},
      {"a: &x{ b\n",
       "1:6: white space must follow an anchor, an alias or a tag; '{' cannot stand "
       "right "
       "after one"},
      {"- !!str, x\n",
       "1:8: white space must follow an anchor, an alias or a tag; ',' cannot stand "
       "right "
       "after one"},
      {"a: !<x\n", "1:7: a verbatim tag '!<...>' needs its closing '>'"},
      {"a: !<> b\n", "1:4: a verbatim tag '!<...>' cannot be empty"},
      {"a: !<x> b\n",
       "1:4: a verbatim tag is a local tag '!name' or a URI with a scheme, such as "
       "tag:example.com,2000:x"},
      {"a: !a! b\n", "1:4: the tag !a! needs a name after its handle"},
      // Quoted texts.
      {"'a\n---\n'\n",
       "2:1: a document marker cannot stand inside a quoted text: the closing quote is "
       "missing"},
      {"'a\n", "1:1: the file ends inside a quoted text: its closing quote is missing"},
      {"\"\\\x01\"\n",
       "1:2: a backslash in a double-quoted text must begin an escape; write '\\\\' for "
       "a "
       "backslash"},
      {"\"\\q\"\n",
       "1:2: unknown escape '\\q' in a double-quoted text; write '\\\\' for a backslash"},
      {"\"\\x4\"\n", "1:2: the escape '\\x' needs 2 hexadecimal digits"},
      {"\"\\u12\"\n", "1:2: the escape '\\u' needs 4 hexadecimal digits"},
      {"\"\\U0010FFFF \\U00110000\"\n",
       "1:13: the escape '\\U00110000' names no character"},
      {"\"\\uD800\"\n", "1:2: the escape '\\uD800' names no character"},
      {"a:\n \"b\n\tc\"\n",
       "3:1: a tab cannot indent a line of a quoted text: use spaces"},
      {"a:\n \"b\nc\"\n",
       "3:1: a quoted text that goes on over lines must indent them more than its key"},
      {"- 'a\n- b\n",
       "1:3: this quote is not closed: the text runs on to line 2, which is indented no "
       "more than its key"},
      // Block scalars.
      {"a:\n|\n",
       "2:1: a block scalar must be indented more than the key or item it belongs to"},
      {"a: |0\n", "1:5: a block scalar's indentation indicator is a digit from 1 to 9"},
      {"a: |x\n",
       "1:5: a block scalar's header is '|' or '>', then at most a chomping indicator "
       "'+' "
       "or '-' and an indentation digit"},
      {"a: |\n\tb\n", "2:1: a tab cannot indent a line of a block scalar: use spaces"},
      {"a: |\n  \n b\n",
       "3:2: an empty line at the start of a block scalar has more spaces than its first "
       "line of text"},
      // The same when the first line of text is a tab after a space, at the
      // end of the file too.
      {": &0 >\n  \n \t",
       "3:2: an empty line at the start of a block scalar has more spaces than its first "
       "line of text"},
  });
}

TEST(ParserTest, EveryMessageOfTheParser) {
  CheckFailures({
      // Directives and documents.
      {"%YAML 1.2\n%YAML 1.2\n---\n",
       "2:7: the %YAML directive is given twice for one document"},
      {"%YAML 2.0\n---\n", "1:7: YAML 2.0 is not supported: this reader reads YAML 1.x"},
      {"%TAG !e! a\n%TAG !e! b\n---\n",
       "2:6: the tag handle !e! is declared twice for one document"},
      // A directive is marked at its value.
      {"'a'\n%YAML 1.2\n---\n",
       "2:7: a directive after a document needs the end marker '...' before it"},
      {"'a'\nb: c\n",
       "2:1: the document's top level ends before this; a second document needs '---' "
       "before it"},
      {"%YAML 1.2\n",
       "2:1: directives must be followed by a document that starts with '---'; found the "
       "end of the file"},
      {"%YAML 1.2\n...\n",
       "2:1: directives must be followed by a document that starts with '---'; found a "
       "document end '...'"},
      {"%YAML 1.2\n- a\n",
       "2:1: directives must be followed by a document that starts with '---'; found a "
       "'-' "
       "item"},
      // A text after a finished value on its line.
      {"- 'it's'\n", "1:6: a ' inside a single-quoted text is written twice: ''"},
      {"- \"a\"b\"\n", "1:5: a \" inside a double-quoted text is written \\\""},
      {"- [a] b\n",
       "1:7: a value that begins with '[' is a sequence, and no text can follow it on "
       "its "
       "line: put the whole value in quotes"},
      {"a: {b: c} d\n",
       "1:11: a value that begins with '{' is a mapping, and no text can follow it on "
       "its "
       "line: put the whole value in quotes"},
      {"a: 'b' c\n",
       "1:8: a text cannot follow the value before it on its line: put the whole value "
       "in "
       "quotes"},
      // Properties.
      {"&a &b c\n", "1:4: a node can have only one anchor"},
      {"!a !b c\n", "1:4: a node can have only one tag"},
      {"!e!x a\n", "1:1: the tag handle !e! is not declared by a %TAG directive"},
      {"&a *b\n", "1:4: an alias cannot have an anchor or a tag of its own"},
      // What each collection holds.
      {"[,]\n", "1:2: expected a value here, found ','"},
      {"- a\n? b\n",
       "2:1: a block sequence holds only '-' items at its indentation; found a key"},
      {"- 'a'\n  b: c\n",
       "2:3: a block sequence holds only '-' items at its indentation; found a mapping"},
      {"? a\n- b\n",
       "2:1: a block mapping holds only 'key: value' entries at its indentation; found a "
       "'-' item"},
      {"a: 'b'\n  c: d\n",
       "2:3: the key \"c\" is at column 3, but the keys before it are at column 1: line "
       "it up with \"a\" on line 1"},
      {"[a\n: b]\n",
       "2:1: a flow sequence needs ',' between its entries and ']' at its end; found "
       "':'"},
      {"[a}\n",
       "1:3: a flow sequence needs ',' between its entries and ']' at its end; found "
       "'}'"},
      {"[a [b]]\n",
       "1:4: a flow sequence needs ',' between its entries and ']' at its end; found "
       "'['"},
      {"- - a\n - b\n",
       "2:2: this '-' item is at column 2, but the items before it are at column 3: line "
       "it up with the '-' on line 1"},
      {"[*a *b]\n",
       "1:5: a flow sequence needs ',' between its entries and ']' at its end; found an "
       "alias"},
      {"[a,\n%YAML 1.2\n]\n", "2:7: expected a value here, found a directive"},
      {"{a: 1, b: 2 c: 3}\n",
       "1:14: a flow mapping needs ',' between its entries and '}' at its end; found "
       "':'"},
      {"{a: b]\n",
       "1:6: a flow mapping needs ',' between its entries and '}' at its end; found ']'"},
      {"{a: b {c}}\n",
       "1:7: a flow mapping needs ',' between its entries and '}' at its end; found '{'"},
      {"{a: *b &c d}\n",
       "1:8: a flow mapping needs ',' between its entries and '}' at its end; found an "
       "anchor"},
      {"{a: *b !c d}\n",
       "1:8: a flow mapping needs ',' between its entries and '}' at its end; found a "
       "tag"},
  });
}

// The nesting of collections across lines: a mapping that holds a sequence
// at its own indentation that holds a mapping ..., `levels` deep in all.
// Each mapping is indented further, each sequence is not.
std::string Indentless(int levels) {
  std::string out = "a:\n";
  int depth = 1, indent = 0;
  for (; depth + 2 <= levels; depth += 2, indent += 2) {
    out += std::string(static_cast<size_t>(indent), ' ') + "- a:\n";
  }
  if (depth < levels) out += std::string(static_cast<size_t>(indent), ' ') + "- x\n";
  return out;
}

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// What keeps a hostile text cheap, each at its edge: an implicit key stays
// within 1024 characters of its line, a flow mapping's key within 4096
// bytes, and collections nest at most 1000 deep.
TEST(ParserTest, Limits) {
  const std::string nested = " [no excerpt]";
  CheckFailures({
      {std::string(1024, 'a') + ": b\n", ""},
      {std::string(1025, 'a') + ": b\n", "1:1: " + kLongKey},
      // Characters, not bytes.
      {Repeat("\u00e9", 1024) + ": b\n", ""},
      {Repeat("\u00e9", 1025) + ": b\n", "1:1: " + kLongKey},

      // Beyond 1024 characters, and over lines: bytes.
      {"{" + std::string(4096, 'a') + ": b}\n", ""},
      {"{" + std::string(4097, 'a') + ": b}\n",
       "1:4099: a flow mapping needs ',' between its entries and '}' at its end; found "
       "':'"},
      {"{a" + Repeat("\n a", 1365) + ": b}\n", ""},
      {"{a" + Repeat("\n a", 1365) + " : b}\n",
       "1366:4: a flow mapping needs ',' between its entries and '}' at its end; found "
       "':'"},

      // The depth counts flow levels, block indentation, and the sequences
      // that the indentation does not show.
      {std::string(1000, '[') + std::string(1000, ']'), ""},
      {std::string(1001, '['),
       "1:1001: sequences and mappings are nested more than 1000 deep here" + nested},
      {Repeat("- ", 1000) + "x\n", ""},
      {Repeat("- ", 1001) + "x\n",
       "1:2001: sequences and mappings are nested more than 1000 deep here" + nested},
      {Repeat("- ", 998) + "[[x]]\n", ""},
      {Repeat("- ", 998) + "[[[x]]]\n",
       "1:1999: sequences and mappings are nested more than 1000 deep here" + nested},
      {Indentless(1000), ""},
      {Indentless(1001),
       "501:1001: sequences and mappings are nested more than 1000 deep here" + nested},
      {Indentless(1200),
       "501:1001: sequences and mappings are nested more than 1000 deep here" + nested},
  });
}

}  // namespace
}  // namespace linkpage::yaml
