// The events of the first document handed straight to a reader that needs
// no tree: for the common list without anchors, aliases or tags.
#ifndef LINKPAGE_YAML_EVENTS_H_
#define LINKPAGE_YAML_EVENTS_H_

#include <string_view>

#include "yaml/first_document.h"

namespace linkpage::yaml {

// Takes the events of ReadEvents(), which never have an anchor or a tag and
// are never aliases; a scalar's value is valid only during the call.
// Take() returns false to give up: the document needs more than the taker
// handles, or holds a problem for the general path to describe.
class EventTaker {
 public:
  virtual bool Take(const Event& e) = 0;

 protected:
  ~EventTaker() = default;
};

// Reads the first document of `text`, which the input check has passed, as
// Read() does (yaml/document.h), with the same failures, but hands its
// events to `taker` instead of composing them. The reading stops, with
// `stopped` set, when the taker gives up and at the first anchor, alias or
// tag, each of which Read() handles. The events are only final when the
// reading ends neither stopped nor failed: until the document's end a
// syntax error may still fail it.
Reading ReadEvents(std::string_view text, std::string_view name, EventTaker* taker,
                   const Limits& limits = Limits());

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_EVENTS_H_
