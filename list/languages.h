// The ISO 639 codes that may begin a language tag, compiled in from the
// iso-codes tables at build time (embed_languages.cc writes them).
#ifndef LINKPAGE_LIST_LANGUAGES_H_
#define LINKPAGE_LIST_LANGUAGES_H_

#include <cstddef>
#include <string_view>

namespace linkpage {

// The codes, lower case and sorted, each of two or three letters.
extern const char kLanguageCodes[][4];
extern const std::size_t kLanguageCodeCount;

// What a writer may give in place of a code, one a line, sorted: a word in
// lower case (an English name of the language, its longer or bibliographic
// code), a tab and the code: "english\ten\n".
extern const std::string_view kLanguageWords;

}  // namespace linkpage

#endif  // LINKPAGE_LIST_LANGUAGES_H_
