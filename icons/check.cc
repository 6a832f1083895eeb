#include "icons/check.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "files/local_files.h"
#include "list/fields.h"
#include "list/shape.h"
#include "yaml/input.h"
#include "yaml/parser.h"
#include "yaml/scanner.h"
#include "yaml/schema.h"

namespace icons {

namespace {

// A field's key as the list writes it, to name the value a line is about.
std::string KeyOf(std::string linkpage::Link::*text) {
  return std::string(linkpage::LinkFieldOf(text).key);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first character of `text` that would act on a reader's screen rather
// than show, in words ("the bidi control U+202E"), or "" when there is none.
std::string FirstControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    std::size_t len = linkpage::DecodeUtf8(text.substr(i), &cp);
    if (len == 0) return "";  // the reader lets only UTF-8 through
    if (linkpage::IsControlOrBidi(cp)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
      bool bidi = linkpage::IsBidiControl(cp);
      return std::string(bidi ? "the bidi control " : "the control character ") + hex;
    }
    i += len;
  }
  return "";
}

constexpr std::string_view kNoName = "item without a \"name\": its card has no label";

// "KEY "TEXT" holds the bidi control U+202E", or "" when `text` holds no
// control.
std::string HoldsControl(std::string_view key, std::string_view text) {
  std::string control = FirstControl(text);
  if (control.empty()) return "";
  return std::string(key) + " " + Quote(text) + " holds " + control;
}

// "url "TEXT" is a relative link; did you mean "MEANT"?"
std::string RelativeLink(std::string_view url, std::string_view meant) {
  return "url " + Quote(url) + " is a relative link; did you mean " + Quote(meant) + "?";
}

// The keys that the list reader reads, at the top level and in an item
// (its tables): a key a slip away from one of them is most likely meant to
// be it.
constexpr std::span<const std::string_view> kTopKeys = linkpage::kTopKeys;
constexpr std::span<const std::string_view> kItemKeys = linkpage::kLinkKeys;

// Whether `key` is a slip away from `known` but not it: the same in another
// letter case, or one character added, dropped or changed, or two
// neighbours swapped, in any letter case.
bool NearMiss(std::string_view key, std::string_view known) {
  if (key == known) return false;
  std::string a;
  for (char c : key) a += Lower(c);
  const std::string_view b = known;
  if (a == b) return true;
  if (a.size() == b.size()) {
    std::size_t i = 0;
    while (a[i] == b[i]) ++i;
    if (a.compare(i + 1, std::string::npos, b.substr(i + 1)) == 0) return true;
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.compare(i + 2, std::string::npos, b.substr(i + 2)) == 0;
  }
  const std::string_view longer = a.size() > b.size() ? std::string_view(a) : b;
  const std::string_view shorter = a.size() > b.size() ? b : std::string_view(a);
  if (longer.size() != shorter.size() + 1) return false;
  std::size_t i = 0;
  while (i < shorter.size() && longer[i] == shorter[i]) ++i;
  return longer.substr(i + 1) == shorter.substr(i);
}

// The known key that `key` is a slip away from, or nothing.
std::optional<std::string_view> Meant(std::string_view key,
                                      std::span<const std::string_view> known) {
  for (std::string_view k : known) {
    if (key == k) return std::nullopt;
  }
  for (std::string_view k : known) {
    if (NearMiss(key, k)) return k;
  }
  return std::nullopt;
}

// Whether a url without a scheme begins with what looks like a host name,
// as "instagram.com/me" does, so that the browser takes it for a path on
// the page's own site.
bool LooksLikeHost(std::string_view url) {
  if (url.empty() || url[0] == '/' || url[0] == '.' || url[0] == '#' || url[0] == '?')
    return false;
  const std::string_view host = url.substr(0, url.find_first_of("/?#"));
  if (host.find(':') != std::string_view::npos) return false;  // a scheme or a port
  const std::size_t dot = host.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  for (char c : host) {
    if (!(c == '.' || c == '-' || (c >= '0' && c <= '9') ||
          (Lower(c) >= 'a' && Lower(c) <= 'z')))
      return false;
  }
  if (host.find("..") != std::string_view::npos) return false;
  std::string last;
  for (char c : host.substr(dot + 1)) last += Lower(c);
  if (last.size() < 2 ||
      !std::all_of(last.begin(), last.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return false;
  // A file beside the page, not a host.
  static constexpr std::string_view kFiles[] = {
      "html", "htm",  "php", "asp", "aspx", "jsp", "pdf", "png", "jpg", "jpeg", "gif",
      "svg",  "webp", "txt", "xml", "json", "css", "js",  "md",  "zip", "mp3",  "mp4"};
  return std::find(std::begin(kFiles), std::end(kFiles), last) == std::end(kFiles);
}

// The lines of a checked text, found from their line and column marks.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' ||
          (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
        starts_.push_back(i + 1);
    }
  }
  int count() const { return static_cast<int>(starts_.size()); }
  // Line `line`, counted from 1, without its line break.
  std::string_view Line(int line) const {
    if (line < 1 || line > count()) return {};
    const std::size_t from = starts_[static_cast<std::size_t>(line - 1)];
    const std::size_t end = text_.find_first_of("\r\n", from);
    return text_.substr(from, end == std::string_view::npos ? end : end - from);
  }
  // The rest of the line from `mark`'s column (counted in characters from 1).
  std::string_view From(linkpage::yaml::Mark mark) const {
    std::string_view line = Line(mark.line);
    std::size_t i = 0;
    for (int c = 1; c < mark.column && i < line.size(); ++c) {
      const unsigned char b = static_cast<unsigned char>(line[i]);
      i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    }
    return line.substr(std::min(i, line.size()));
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

// A value of an item's "name", "url" or "icon" as the file writes it.
struct Field {
  std::string key;
  linkpage::yaml::Mark key_mark;
  linkpage::yaml::Mark mark;  // the value's, at its anchor or tag if it has one
  linkpage::yaml::ScalarStyle style;
  std::string value, anchor, tag;
  linkpage::yaml::Mark tag_mark;
  bool aliased = false;  // an alias names its anchor
};

// What the list says beyond its links, as far as the slips below need it.
struct Outline {
  bool top_mapping = false;
  int top_line = 1;
  // With their lines; an item's merge keys "<<" left out.
  std::vector<std::pair<std::string, int>> top_keys, item_keys, page_keys;
  std::vector<Field> fields;
  std::set<std::string, std::less<>> aliased;  // the anchors that an alias names
  int second_document = 0;                     // the line where one begins
};

// Walks the events of the list's first document, and the start of a second.
Outline OutlineOf(std::string_view text) {
  using linkpage::yaml::EventType;
  enum Role { kTop, kLinks, kItem, kPage, kOther };
  struct Frame {
    bool mapping;
    Role role;
    bool key_next = true;  // in a mapping: a key comes next
    std::string key;       // the key of the value to come
    linkpage::yaml::Mark key_mark;
  };
  Outline out;
  std::vector<Frame> stack;
  linkpage::yaml::Parser parser(text, linkpage::yaml::Limits{});
  linkpage::yaml::Event e;
  int documents = 0;
  // A node has been read: in a mapping, the key and its value take turns.
  auto done = [&] {
    if (!stack.empty() && stack.back().mapping)
      stack.back().key_next = !stack.back().key_next;
  };
  while (parser.Next(&e)) {
    if (e.type == EventType::kStreamEnd) break;
    if (e.type == EventType::kDocumentStart) {
      if (++documents == 2) {
        out.second_document = e.mark.line;
        break;
      }
      continue;
    }
    if (e.type == EventType::kDocumentEnd || e.type == EventType::kStreamStart) continue;
    if (e.type == EventType::kSequenceEnd || e.type == EventType::kMappingEnd) {
      stack.pop_back();
      done();
      continue;
    }
    if (e.type == EventType::kAlias) out.aliased.emplace(e.anchor);
    Frame* parent = stack.empty() ? nullptr : &stack.back();
    const bool is_key = parent && parent->mapping && parent->key_next;
    if (e.type == EventType::kSequenceStart || e.type == EventType::kMappingStart) {
      const bool mapping = e.type == EventType::kMappingStart;
      // A place of the list, when it holds the kind of node that it takes.
      using linkpage::Starts;
      const bool top_value = parent && !is_key && parent->role == kTop;
      Role role = kOther;
      if (!parent && Starts(linkpage::kTopPlace.kind, e)) {
        role = kTop;
        out.top_mapping = true;
        out.top_line = e.mark.line;
      } else if (top_value && parent->key == "links" &&
                 Starts(linkpage::kLinksPlace.kind, e)) {
        role = kLinks;
      } else if (parent && parent->role == kLinks &&
                 Starts(linkpage::kItemPlace.kind, e)) {
        role = kItem;
      } else if (top_value && parent->key == "page" &&
                 Starts(linkpage::kPagePlace.kind, e)) {
        role = kPage;
      }
      if (is_key) parent->key.clear();
      stack.push_back(Frame{mapping, role, true, {}, {}});
      continue;
    }
    // A scalar or an alias.
    if (!parent) {
      out.top_line = e.mark.line;
    } else if (is_key) {
      parent->key = e.type == EventType::kScalar ? std::string(e.value) : std::string();
      parent->key_mark = e.mark;
      if (e.type == EventType::kScalar && parent->role == kTop)
        out.top_keys.emplace_back(parent->key, e.mark.line);
      const bool merge = linkpage::yaml::IsUntaggedMergeKey(e.style, e.value);
      if (e.type == EventType::kScalar && parent->role == kItem && !merge)
        out.item_keys.emplace_back(parent->key, e.mark.line);
      if (e.type == EventType::kScalar && parent->role == kPage)
        out.page_keys.emplace_back(parent->key, e.mark.line);
    } else if (parent->role == kItem && linkpage::Starts(linkpage::kFieldValue, e) &&
               std::find(std::begin(kItemKeys), std::end(kItemKeys), parent->key) !=
                   std::end(kItemKeys)) {
      out.fields.push_back(Field{parent->key, parent->key_mark, e.mark, e.style,
                                 std::string(e.value), std::string(e.anchor),
                                 std::string(e.tag), e.tag_mark});
    }
    done();
  }
  return out;
}

// A text that the reader took as a comment, an anchor or a tag, which the
// writer of `f` most likely meant as part of the value: the text, and what
// the reader took it for; nothing when there is none.
std::optional<std::pair<std::string, std::string_view>> Lost(const Field& f,
                                                             const Lines& lines) {
  using linkpage::yaml::ScalarStyle;
  if (f.style != ScalarStyle::kPlain) return std::nullopt;
  if (f.key == "name" && !f.anchor.empty() && !f.aliased) {
    return std::pair("&" + f.anchor, std::string_view("\"&\" starts an anchor"));
  }
  if (f.key == "name" && f.tag.size() > 1 && f.tag[0] == '!') {
    std::string_view written = lines.From(f.tag_mark);
    written = written.substr(0, written.find_first_of(" \t"));
    return std::pair(std::string(written), std::string_view("\"!\" starts a tag"));
  }
  // A comment right after the value, or in its place: '#' and a word, one
  // blank after the text, which a comment written as one seldom is.
  std::string_view rest;
  if (f.value.empty()) {
    if (f.mark.line != f.key_mark.line) return std::nullopt;
    rest = lines.From(f.mark);
    if (!rest.empty() && rest[0] == ':') rest.remove_prefix(1);
    const std::size_t hash = rest.find_first_not_of(" \t");
    if (hash == 0 || hash == std::string_view::npos || rest[hash] != '#')
      return std::nullopt;
    rest.remove_prefix(hash);
  } else {
    rest = lines.From(f.mark);
    const std::size_t at = rest.find(f.value);
    if (at == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(at + f.value.size());
    if (rest.size() < 3 || (rest[0] != ' ' && rest[0] != '\t') || rest[1] != '#')
      return std::nullopt;
    rest.remove_prefix(1);
  }
  if (rest.size() < 2 || rest[1] == ' ' || rest[1] == '\t') return std::nullopt;
  return std::pair(std::string(rest), std::string_view("\" #\" starts a comment"));
}

// What a key of an item that the reader does not read most likely meant:
// "; did you mean "url"?" for a slip away from a key or another word for
// it, else what an item takes.
std::string NotRead(std::string_view key) {
  std::optional<std::string_view> meant = Meant(key, kItemKeys);
  for (const linkpage::LinkField& f : linkpage::kLinkFields) {
    for (std::string_view word : f.other_words) {
      if (!meant && (key == word || NearMiss(key, word))) meant = f.key;
    }
  }
  if (meant) return "; did you mean " + Quote(*meant) + "?";
  return "; an item takes " + linkpage::JoinQuoted(kItemKeys, "and");
}

// Whether `url` names a file beside the list, in `folder`, that is not
// there (one that is there but would be refused, linkpage reports itself).
bool LocalFileMissing(const std::string& folder, std::string_view url) {
  const std::string path = linkpage::LocalPath(url);
  if (path.empty()) return false;
  int fd;
  bool missing;
  if (linkpage::OpenBeside(folder, path, path, linkpage::kMaxLinkFileBytes, &fd, &missing)
          .ok())
    ::close(fd);
  return missing;
}

// The slips of the page block, each with its line (that of its key, or of
// the block's when it has none): what it leaves out that the page needs,
// and values that reach the page otherwise than meant.
std::vector<std::pair<int, std::string>> PageSlips(const linkpage::PageSettings& page,
                                                   const Outline& outline,
                                                   const std::string& folder) {
  using linkpage::PageSettings;
  int block_line = outline.top_line;
  for (const auto& [key, line] : outline.top_keys) {
    if (key == "page") block_line = line;
  }
  auto line_of = [&](std::string PageSettings::*text) {
    const std::string_view key = linkpage::PageFieldOf(text).key;
    for (const auto& [k, line] : outline.page_keys) {
      if (k == key) return line;
    }
    return block_line;  // a merge brought it
  };
  std::vector<std::pair<int, std::string>> slips;
  if (page.Handle.empty() && page.Title.empty()) {
    slips.emplace_back(block_line,
                       "page block without a \"handle\" or a \"title\": the page is "
                       "titled \"Links\" and names no owner");
  }
  if (page.Lang.empty()) {
    slips.emplace_back(block_line,
                       "page block without a \"lang\": the page does not say its "
                       "language");
  }
  if (page.Handle.starts_with('@')) {
    slips.emplace_back(line_of(&PageSettings::Handle),
                       "handle " + Quote(page.Handle) +
                           " is written with its \"@\", which the page adds; write " +
                           Quote(page.Handle.substr(1)));
  }
  for (std::string PageSettings::*text :
       {&PageSettings::Handle, &PageSettings::Title, &PageSettings::Description}) {
    std::string holds = HoldsControl(linkpage::PageFieldOf(text).key, page.*text);
    if (!holds.empty()) slips.emplace_back(line_of(text), std::move(holds));
  }
  if (page.URL.empty() && linkpage::IsRelativeAddress(page.Avatar)) {
    slips.emplace_back(line_of(&PageSettings::Avatar),
                       "avatar " + Quote(page.Avatar) +
                           " is relative: give the page's \"url\" so that its "
                           "og:image is absolute, as social previews need");
  }
  if (!folder.empty() && LocalFileMissing(folder, page.Avatar) &&
      !linkpage::InDist(folder, linkpage::LocalPath(page.Avatar))) {
    slips.emplace_back(line_of(&PageSettings::Avatar),
                       "avatar " + Quote(page.Avatar) +
                           " is neither a file beside the list nor one in dist, so "
                           "linkpage fails");
  }
  return slips;
}

// The slips of a list that linkpage reads without a failure, but not as
// its writer most likely meant, each with its line.
std::vector<std::pair<int, std::string>> TextSlips(std::string_view text, bool has_links,
                                                   const linkpage::PageSettings* page,
                                                   const std::string& folder) {
  std::vector<std::pair<int, std::string>> slips;
  const Outline outline = OutlineOf(text);
  const Lines lines(text);
  bool links = has_links;  // a merge key may bring them
  for (const auto& [key, line] : outline.top_keys) links = links || key == "links";
  bool told = false;
  for (const auto& [key, line] : outline.top_keys) {
    const std::optional<std::string_view> meant = Meant(key, kTopKeys);
    if (!meant) continue;
    if (*meant == "links" && !links) {
      slips.emplace_back(line, "no links; did you mean \"links\"?");
      told = true;
    } else {
      slips.emplace_back(line, "key " + Quote(key) + " is not read; did you mean " +
                                   Quote(*meant) + "?");
    }
  }
  if (!links && !told) {
    slips.emplace_back(
        outline.top_line,
        "no links: the list has no \"links\" key, so the page has no cards");
  }
  for (const auto& [key, line] : outline.item_keys) {
    if (std::find(kItemKeys.begin(), kItemKeys.end(), key) == kItemKeys.end())
      slips.emplace_back(line, "key " + Quote(key) + " is not read" + NotRead(key));
  }
  if (page) {
    for (auto& slip : PageSlips(*page, outline, folder)) slips.push_back(std::move(slip));
  }
  for (const Field& f : outline.fields) {
    Field field = f;
    field.aliased = outline.aliased.contains(f.anchor);
    if (auto lost = Lost(field, lines)) {
      slips.emplace_back(f.mark.line, f.key + " " + Quote(f.value) + " lost " +
                                          Quote(lost->first) + ": " +
                                          std::string(lost->second) +
                                          "; put the whole text in quotes");
    }
  }
  const int last = outline.second_document ? outline.second_document : lines.count();
  for (int line = 1; line < last; ++line) {
    if (linkpage::yaml::NoBreakIndent(lines.Line(line), 0))
      slips.emplace_back(line, linkpage::yaml::kNoBreakIndent);
  }
  if (outline.second_document) {
    slips.emplace_back(outline.second_document,
                       "a second document begins here; only the first is read, so "
                       "nothing from this line on is on the page");
  }
  std::stable_sort(slips.begin(), slips.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return slips;
}

}  // namespace

bool RunsCode(std::string_view url) {
  // As a browser's URL parser: leading C0 controls and spaces go, and tabs
  // and line breaks go wherever they are.
  std::string scheme;
  std::size_t i = 0;
  while (i < url.size() && static_cast<unsigned char>(url[i]) <= 0x20) ++i;
  for (; i < url.size() && url[i] != ':'; ++i) {
    char c = url[i];
    if (c == '\t' || c == '\n' || c == '\r') continue;
    scheme += Lower(c);
    if (scheme.size() > 10) return false;
  }
  if (i == url.size()) return false;
  return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}

CheckReport CheckLinks(const Finder& finder, std::string_view name,
                       std::span<const linkpage::Link> links,
                       std::span<const linkpage::LinkLines> lines, bool page_block,
                       const std::string& folder) {
  CheckReport report;
  // A key that many links get wrong is looked into once.
  std::unordered_map<std::string, std::vector<std::string_view>> suggested;
  std::vector<std::pair<int, std::string>> found;  // one link's, by line
  for (std::size_t i = 0; i < links.size(); ++i) {
    const linkpage::Link& link = links[i];
    const linkpage::LinkLines where = i < lines.size() ? lines[i] : linkpage::LinkLines{};
    found.clear();
    if (std::string holds = HoldsControl(KeyOf(&linkpage::Link::Name), link.Name);
        !holds.empty()) {
      ++report.warnings;
      found.emplace_back(where.Name, std::move(holds));
    }
    if (RunsCode(link.URL)) {
      ++report.warnings;
      found.emplace_back(where.URL, KeyOf(&linkpage::Link::URL) + " " + Quote(link.URL) +
                                        " runs code when the card is clicked");
    }
    if (link.Name.empty()) {
      ++report.warnings;
      found.emplace_back(where.Name ? where.Name : where.Item, std::string(kNoName));
    }
    if (link.URL.empty()) {
      ++report.warnings;
      found.emplace_back(where.URL ? where.URL : where.Item,
                         "item without a \"url\": its card links to the page itself");
    } else if (linkpage::IsEmailAddress(link.URL) &&
               link.URL.find_first_of(":/?#") == std::string::npos) {
      ++report.warnings;
      found.emplace_back(
          where.URL,
          RelativeLink(link.URL,
                       "mailto:" + std::string(linkpage::TrimBlanks(link.URL))));
    } else if (LooksLikeHost(link.URL)) {
      ++report.warnings;
      found.emplace_back(where.URL, RelativeLink(link.URL, "https://" + link.URL));
    } else if (page_block && !folder.empty() && LocalFileMissing(folder, link.URL)) {
      // (an address taken for a file has had its own line above)
      ++report.warnings;
      found.emplace_back(where.URL, KeyOf(&linkpage::Link::URL) + " " + Quote(link.URL) +
                                        " names no file beside the list, so none goes "
                                        "with the page");
    }
    const std::string& key = link.IconName;
    const Finder::Kind kind = finder.KindOf(key);
    if (key.empty()) {
      ++report.warnings;
      found.emplace_back(where.Icon != 0 ? where.Icon : where.Item,
                         "item without an \"icon\": its card draws no glyph");
    } else if (kind == Finder::Kind::kSymbol || kind == Finder::Kind::kPageBrand) {
      if (!page_block) {
        ++report.unknown;
        found.emplace_back(
            where.Icon != 0 ? where.Icon : where.Item,
            "icon " + Quote(key) +
                (kind == Finder::Kind::kSymbol ? " is a symbol" : " is a brand") +
                ", drawn only on a page with a `page` block");
      }
    } else if (kind == Finder::Kind::kNone) {
      ++report.unknown;
      auto it = suggested.find(key);
      if (it == suggested.end()) it = suggested.emplace(key, finder.Suggest(key)).first;
      const std::vector<std::string_view>& close = it->second;
      std::string line = "unknown icon " + Quote(key);
      for (std::size_t k = 0; k < close.size(); ++k) {
        line += k == 0 ? ", did you mean " : k + 1 == close.size() ? " or " : ", ";
        line += Quote(close[k]);
      }
      if (!close.empty()) line += '?';
      found.emplace_back(where.Icon != 0 ? where.Icon : where.Item, std::move(line));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, text] : found) {
      report.text += name;
      report.text += ':';
      report.text += std::to_string(at);
      report.text += ": ";
      report.text += text;
      report.text += '\n';
    }
  }
  return report;
}

CheckReport CheckList(const Finder& finder, std::string_view name, std::string_view bytes,
                      std::span<const linkpage::Link> links,
                      std::span<const linkpage::LinkLines> lines,
                      const linkpage::PageSettings* page, const std::string& folder) {
  CheckReport report = CheckLinks(finder, name, links, lines, page != nullptr, folder);
  std::string storage;
  std::string_view text;
  if (!linkpage::yaml::CheckInput(bytes, name, &storage, &text).ok()) return report;
  const std::vector<std::pair<int, std::string>> slips =
      TextSlips(text, !links.empty(), page, folder);
  report.warnings += static_cast<int>(slips.size());
  // The slips join the links' lines in the order of the lines; a link's own
  // lines stay together.
  std::string merged;
  std::size_t next = 0;
  std::string_view rest = report.text;
  const std::string prefix = std::string(name) + ":";
  // A name that a slip emptied is not reported again as missing.
  std::set<int> emptied;
  for (const auto& [at, slip] : slips) {
    if (slip.starts_with("name \"\" lost")) emptied.insert(at);
  }
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n') + 1;
    const std::string_view line = rest.substr(0, end);
    const int at = std::atoi(std::string(line.substr(prefix.size())).c_str());
    rest.remove_prefix(end);
    if (emptied.contains(at) && line.ends_with(": " + std::string(kNoName) + "\n")) {
      --report.warnings;
      continue;
    }
    for (; next < slips.size() && slips[next].first < at; ++next)
      merged +=
          prefix + std::to_string(slips[next].first) + ": " + slips[next].second + "\n";
    merged += line;
  }
  for (; next < slips.size(); ++next)
    merged +=
        prefix + std::to_string(slips[next].first) + ": " + slips[next].second + "\n";
  report.text = std::move(merged);
  return report;
}

}  // namespace icons
