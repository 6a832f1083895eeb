// The links page: the document head, and a body with the owner's avatar and
// handle above one card per link.
#ifndef LINKPAGE_SITE_PAGE_H_
#define LINKPAGE_SITE_PAGE_H_

#include <string>
#include <string_view>
#include <vector>

#include "html/html.h"
#include "list/link.h"

namespace site {

// The owner's avatar, without its size query.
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

// "#" followed by `hex` unchanged.
std::string fill(std::string_view hex);

}  // namespace site

#endif  // LINKPAGE_SITE_PAGE_H_
