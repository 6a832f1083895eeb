// The fields of a link and of the `page` block, each written once: its key
// in links.yaml, where its text is kept, and what it means. Both decoders,
// linkpage-icons check and the editor schema work from these tables, so a
// new field is a member of Link (or PageSettings) and one row here.
#ifndef LINKPAGE_LIST_FIELDS_H_
#define LINKPAGE_LIST_FIELDS_H_

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "list/link.h"
#include "list/link_file.h"
#include "list/themes.h"

namespace linkpage {

// The keys of the top level that the reader reads; every other is ignored.
inline constexpr std::array<std::string_view, 2> kTopKeys = {"links", "page"};

// One field of a link item.
struct LinkField {
  std::string_view key;          // its key in an item
  std::string Link::*text;       // where its text goes
  int LinkLines::*line;          // where the line of its value goes
  std::string_view description;  // what it is, as an editor shows it
  // Other words for it that a writer may take for its key, which the reader
  // does not read (check suggests this key for them).
  std::span<const std::string_view> other_words = {};
};

inline constexpr std::string_view kNameWords[] = {"label", "title", "text"};
inline constexpr std::string_view kUrlWords[] = {"link", "href", "address", "website"};
inline constexpr std::string_view kIconWords[] = {"glyph", "logo", "brand"};

inline constexpr std::array<LinkField, 3> kLinkFields = {{
    {"name", &Link::Name, &LinkLines::Name,
     "The card's label and title. A scalar of any kind is taken as the characters "
     "written; null is empty.",
     kNameWords},
    {"url", &Link::URL, &LinkLines::URL, "Where the card links to.", kUrlWords},
    {"icon", &Link::IconName, &LinkLines::Icon,
     "The catalogue key of the card's glyph: lower case, as `linkpage-icons search "
     "WORDS` prints it. A key the catalogue lacks draws an empty glyph.",
     kIconWords},
}};

// The row of the field whose text goes to `text`.
constexpr const LinkField& LinkFieldOf(std::string Link::*text) {
  for (const LinkField& f : kLinkFields) {
    if (f.text == text) return f;
  }
  return kLinkFields[0];  // not reached: every member of Link has a row
}

// The values of `stylesheet`, the default first.
inline constexpr std::array<std::string_view, 2> kStylesheetNames = {"complete",
                                                                     "source"};

// `text` less the ASCII blanks (space, tab, line breaks, form feed, vertical
// tab) around it.
std::string_view TrimBlanks(std::string_view text);

// Whether `address` may be the avatar: an https address, or one relative to
// the page (a path, or "//host/path", which takes the page's own scheme);
// never another scheme (http:, javascript:, data:, ...), nor one that holds
// a control character (C0, DEL or C1), a tab or a line break, which browsers
// drop and which could hide a scheme.
bool IsAvatarAddress(std::string_view address);

// Whether `address` may be the page's own address: "https://", a host and
// whatever follows it, in any letter case, without blanks or controls.
bool IsPageAddress(std::string_view address);

// Whether `address` is given, and relative: it has no scheme.
bool IsRelativeAddress(std::string_view address);

// Whether `text`, less the blanks around it, is an e-mail address: one "@"
// between a local part and a domain with a dot inside it, and no blank or
// control character.
bool IsEmailAddress(std::string_view text);

// Whether `tag` is a well-formed BCP 47 language tag ("en", "pt-BR",
// "zh-Hant-TW", "de-CH-1996", "x-private", ...), in any letter case.
bool IsLanguageTag(std::string_view tag);

// Whether `tag` is a well-formed language tag whose language is an ISO 639
// code (of two letters where the language has them, as BCP 47 wants), or a
// private use or grandfathered tag: "en" and "pt-BR", not "English" nor
// "eng".
bool IsLanguage(std::string_view tag);

// ", did you mean "en"?" for a tag whose language is written as an English
// name or a longer code of a language ("English", "eng-GB", "Englsh"), or "".
std::string SuggestLanguage(std::string_view written);

// One key of the `page` block. A value that is empty or null is not given
// and always fits.
struct PageField {
  std::string_view key;             // its key in the block
  std::string PageSettings::*text;  // where its text goes
  std::string_view description;     // what it is, as an editor shows it
  // The only values it takes, when they are few (an editor offers them);
  // empty when any text that `fits` takes will do.
  std::span<const std::string_view> choices = {};
  // Whether a value fits, and what it must be when it does not; null when
  // any text will do (or `choices` says).
  bool (*fits)(std::string_view text) = nullptr;
  std::string_view must_be = {};
  // What a value that does not fit most likely meant (", did you mean
  // "x"?"), or ""; null when only `choices` give suggestions.
  std::string (*suggest)(std::string_view written) = nullptr;
};

inline constexpr std::array<PageField, 9> kPageFields = {{
    {"handle", &PageSettings::Handle,
     "The owner's handle, without the \"@\": shown as \"@\" and the handle under "
     "the avatar, and the page's author. Left out: no handle and no author."},
    {"title", &PageSettings::Title,
     "The page's title. Left out: the handle, or \"Links\" without one."},
    {"avatar",
     &PageSettings::Avatar,
     "The address of the avatar, used as written for the header image and the "
     "shortcut icon: https, or relative to the page. Not beside gravatar. Left "
     "out: a circle of the page's initials.",
     {},
     IsAvatarAddress,
     "an https address or one relative to the page"},
    {"url",
     &PageSettings::URL,
     "The page's own https address: its canonical link and og:url, against which "
     "the relative addresses of its head (og:image, the icon) are made absolute.",
     {},
     IsPageAddress,
     "an https address such as \"https://ada.example/\""},
    {"gravatar",
     &PageSettings::Gravatar,
     "An e-mail address whose Gravatar image is the avatar. Not beside avatar.",
     {},
     IsEmailAddress,
     "an e-mail address"},
    {"description", &PageSettings::Description,
     "A short text under the handle; also the page's meta description and social "
     "preview."},
    {"lang",
     &PageSettings::Lang,
     "The language of the page, a BCP 47 tag such as en or pt-BR whose language "
     "is an ISO 639 code.",
     {},
     IsLanguage,
     "a language tag such as \"en\" or \"pt-BR\"",
     SuggestLanguage},
    {"stylesheet", &PageSettings::Stylesheet,
     "complete (the default): dist/styles.css is the whole stylesheet, built in; "
     "source: the 60-byte source, for a CSS step of your own.",
     kStylesheetNames},
    {"theme", &PageSettings::Theme, "The colours of the page. Left out: default.",
     kThemeNames},
}};

// How many members the aggregate T has: the most initializers T{...} takes.
namespace fields_detail {
struct AnyValue {
  template <typename T>
  operator T() const;  // never called: only asked whether it converts
};
template <typename T, typename... Taken>
consteval std::size_t MemberCount() {
  if constexpr (requires { T{Taken{}..., AnyValue{}}; }) {
    return MemberCount<T, Taken..., AnyValue>();
  } else {
    return sizeof...(Taken);
  }
}
}  // namespace fields_detail

// A member of Link or PageSettings without its row, or a row too many, stops
// the build here.
static_assert(fields_detail::MemberCount<Link>() == kLinkFields.size(),
              "every member of Link has one row of kLinkFields");
static_assert(fields_detail::MemberCount<LinkLines>() == kLinkFields.size() + 1,
              "LinkLines holds the item's line and one for each row of kLinkFields");
static_assert(fields_detail::MemberCount<PageSettings>() == kPageFields.size(),
              "every member of PageSettings has one row of kPageFields");

// The keys of a table, in its order.
template <typename Field, std::size_t N>
constexpr std::array<std::string_view, N> KeysOf(const std::array<Field, N>& fields) {
  std::array<std::string_view, N> keys;
  for (std::size_t i = 0; i < N; ++i) keys[i] = fields[i].key;
  return keys;
}
inline constexpr std::array<std::string_view, kLinkFields.size()> kLinkKeys =
    KeysOf(kLinkFields);
inline constexpr std::array<std::string_view, kPageFields.size()> kPageKeys =
    KeysOf(kPageFields);

// The row whose key is `key`, or null.
const LinkField* FindLinkField(std::string_view key);
const PageField* FindPageField(std::string_view key);

// The row of the page field whose text goes to `text`.
constexpr const PageField& PageFieldOf(std::string PageSettings::*text) {
  for (const PageField& f : kPageFields) {
    if (f.text == text) return f;
  }
  return kPageFields[0];  // not reached: every member of PageSettings has a row
}

// Whether `text` may be the value of `field`: empty, one of its choices, or
// a text that it fits.
bool Fits(const PageField& field, std::string_view text);

// `names` quoted and joined by commas, with `last` ("or", "and") before the
// last: ""a", "b" or "c"".
std::string JoinQuoted(std::span<const std::string_view> names, std::string_view last);

// What a value of `field` must be, for a message: "an e-mail address", or
// its choices ("one of "default", "ocean", ...").
std::string MustBe(const PageField& field);

// ", did you mean "x"?" for the one of `names` closest to `written` (a
// misspelling of it), or "" when none is close.
std::string DidYouMean(std::string_view written, std::span<const std::string_view> names);

// What a value of `field` that does not fit most likely meant: its own
// suggestion, else the closest of its choices; "" when there is none.
std::string Suggestion(const PageField& field, std::string_view written);

// Whether the block gives both an avatar address and a gravatar, of which
// it may give one.
inline bool BothAvatars(const PageSettings& page) {
  return !page.Avatar.empty() && !page.Gravatar.empty();
}

}  // namespace linkpage

#endif  // LINKPAGE_LIST_FIELDS_H_
