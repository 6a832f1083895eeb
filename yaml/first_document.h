// The first document of a checked YAML text, event by event: what both the
// composer (yaml/document.h) and the event reader (yaml/events.h) stand on.
#ifndef LINKPAGE_YAML_FIRST_DOCUMENT_H_
#define LINKPAGE_YAML_FIRST_DOCUMENT_H_

#include <optional>
#include <string_view>
#include <utility>

#include "base/status.h"
#include "yaml/mark.h"
#include "yaml/parser.h"

namespace linkpage::yaml {

// How a reading of the first document ended.
struct Reading {
  Status status;         // OK, a syntax error, no document, or the taker's failure
  bool stopped = false;  // the taker ended it before the document's end
};

// The failure of a syntax error at `error`: "NAME:LINE:COLUMN: message" and,
// unless the error says otherwise, the line with a caret under the column.
Status SyntaxFailure(std::string_view text, std::string_view name,
                     const SyntaxError& error);

// Parses `text`, which the input check has passed, and hands each event of
// its first document to `take(const Event&)`, until the document ends. The
// text after it is not examined beyond the start of the next document.
// `take` returns an OK status to go on, a failure to end the reading with
// it, or nothing to stop quietly. A syntax error anywhere in the first
// document, or a stream without a document, fails with a message that
// points at it.
template <typename Take>
Reading ReadFirstDocument(std::string_view text, std::string_view name,
                          const Limits& limits, Take&& take) {
  Parser parser(text, limits);
  Event e;
  while (true) {
    if (!parser.Next(&e)) return Reading{SyntaxFailure(text, name, parser.error())};
    switch (e.type) {
      case EventType::kStreamStart:
      case EventType::kDocumentStart:
        break;
      case EventType::kDocumentEnd:
        return Reading{};
      case EventType::kStreamEnd:
        return Reading{Status::Fail(FormatProblem(
            name, e.mark,
            "unexpected end of the input: the file holds no YAML document"))};
      default: {
        std::optional<Status> taken = take(e);
        if (!taken) return Reading{Status::Ok(), true};
        if (!taken->ok()) return Reading{std::move(*taken)};
      }
    }
  }
}

}  // namespace linkpage::yaml

#endif  // LINKPAGE_YAML_FIRST_DOCUMENT_H_
