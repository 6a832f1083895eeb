/*
 * Defines the lookup out of line, so that list/link.h needs only the Icon type, not the catalogue.
 */
#include "list/link.h"

#include "catalogue/catalogue.h"

namespace linkpage {

catalogue::Icon Link::Icon() const { return catalogue::Icons.Lookup(IconName); }

}  // namespace linkpage
