// What the build makes of site/stylesheet.css (written by
// css/build-complete.sh): the expanded stylesheet.
#ifndef LINKPAGE_SITE_STYLESHEET_DATA_H_
#define LINKPAGE_SITE_STYLESHEET_DATA_H_

#include <string_view>

namespace site {

// The stylesheet expanded over a page with every class either page can hold.
extern const std::string_view kExpandedStylesheet;

}  // namespace site

#endif  // LINKPAGE_SITE_STYLESHEET_DATA_H_
