/*
 * Passes plain events on to a taker and stops quietly at whatever needs the composed tree.
 */
#include "yaml/events.h"

#include <optional>

namespace linkpage::yaml {

Reading ReadEvents(std::string_view text, std::string_view name, EventTaker* taker,
                   const Limits& limits) {
  return ReadFirstDocument(text, name, limits,
                           [&](const Event& e) -> std::optional<Status> {
                             // The taker is asked last, so an event with an anchor or a tag never
                             // reaches it.
                             if (e.type == EventType::kAlias || !e.anchor.empty() ||
                                 !e.tag.empty() || !taker->Take(e)) {
                               return std::nullopt;
                             }
                             return Status::Ok();
                           });
}

}  // namespace linkpage::yaml
