// The links page: the document head, and a body with the owner's avatar and
// handle above one card per link. Two forms: the template's own page
// (index), and the standards page of a list with a `page` block (page),
// which names its owner, describes itself and credits the icon sets it
// draws.
#ifndef LINKPAGE_SITE_PAGE_H_
#define LINKPAGE_SITE_PAGE_H_

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/icon.h"
#include "catalogue/sources.h"
#include "html/html.h"
#include "list/link.h"
#include "list/link_file.h"

namespace site {

// The template owner's avatar, without its size query: only the page of a
// list without a `page` block shows it.
inline constexpr std::string_view kAvatar =
    "https://gravatar.com/avatar/"
    "a1e13da72efdb17fd2e5ca9ef5be9b2dd7278133ae10bf4fef9f27fe54726fd7";

// The document head.
html::Component head();
// The document body. `links` is kept by reference: it must outlive every
// rendering of the component and stay unchanged during them.
html::Component body(const std::vector<linkpage::Link>& links);
// head and then body, rendered into one buffer.
html::Component index(const std::vector<linkpage::Link>& links);

// What the cards of a page with a `page` block draw, each card's icon
// looked up once.
struct Drawing {
  // One a link, in order: the catalogue's record for its icon key, else the
  // page brand or the symbol of that key, else the empty Icon (nothing
  // drawn).
  std::vector<catalogue::Icon> Glyphs;
  // The colour of every glyph drawn, in card order, repeats included.
  std::vector<std::string_view> Hexes;
  // The sets those glyphs come from, each once, in the order of
  // catalogue::GlyphSets(). A symbol comes from the set "fa".
  std::vector<const catalogue::GlyphSet*> Sets;
};
Drawing Draw(const std::vector<linkpage::Link>& links);

// The avatar address of an e-mail address: "https://gravatar.com/avatar/"
// and the lower-hex SHA-256 of the address trimmed of ASCII blanks and
// lower-cased (ASCII letters only).
std::string GravatarAddress(std::string_view email);

// The standards page of a list with a `page` block: the doctype, and the
// html element around its head and body. It keeps its arguments by
// reference, with the same rule as body; `drawing` must be Draw(links).
html::Component page(const linkpage::PageSettings& settings,
                     const std::vector<linkpage::Link>& links, const Drawing& drawing);

}  // namespace site

#endif  // LINKPAGE_SITE_PAGE_H_
