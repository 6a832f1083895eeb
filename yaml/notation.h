// The notation of the YAML test suite for the parser's events: "+STR",
// "+DOC ---", "+MAP {} &a <tag>", "=VAL :text", "=ALI *a", "-SEQ" ... For
// checking the reader case by case, in yaml_events and the parser's tests.
#ifndef LINKPAGE_YAML_NOTATION_H_
#define LINKPAGE_YAML_NOTATION_H_

#include <string>

#include "yaml/parser.h"

namespace linkpage::yaml {

// One event as a line of the suite's event trees, without the line break; a
// scalar's value has its backslashes, line feeds, tabs, backspaces,
// carriage returns and NULs escaped.
std::string Notation(const Event& e);

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_NOTATION_H_
