// The site build: links.yaml in the working directory becomes
// dist/index.html and dist/styles.css.
#ifndef LINKPAGE_MAIN_RUN_H_
#define LINKPAGE_MAIN_RUN_H_

#include "base/status.h"

namespace linkpage {

// Runs every step in the working directory and returns the first failure.
// Nothing in dist is touched unless links.yaml decodes. Prints nothing.
Status BuildSite();

}  // namespace linkpage

#endif  // LINKPAGE_MAIN_RUN_H_
