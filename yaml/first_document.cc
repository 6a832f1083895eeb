/*
 * Turns a syntax error into a failed status, adding the source line when the error wants an
 * excerpt.
 */
#include "yaml/first_document.h"

namespace linkpage::yaml {

Status SyntaxFailure(std::string_view text, std::string_view name,
                     const SyntaxError& error) {
  if (!error.excerpt) return Status::Fail(FormatProblem(name, error.mark, error.message));
  return Status::Fail(FormatWithExcerpt(text, name, error.mark, error.message));
}

}  // namespace linkpage::yaml
