// Writes languages.cc, the table of ISO 639 codes that may begin a language
// tag, from the JSON tables of Debian's iso-codes:
//   embed_languages ISO_639-2.json ISO_639-3.json ISO_639-5.json OUT.cc
// A tag begins with the shortest code of its language (BCP 47): the two
// letters of ISO 639-1 where there are some, else the three of ISO 639-3, of
// ISO 639-2 or of a collective code of ISO 639-5. The longer code of a
// language that has two letters, a bibliographic code and each English name
// are kept as words that lead to the code, for the suggestion of a message.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Record = std::map<std::string, std::string>;

// The objects of a JSON file that holds, under one key, an array of flat
// objects of texts, as iso-codes' tables do. Empty on anything else.
class Scanner {
 public:
  explicit Scanner(std::string text) : text_(std::move(text)) {}

  bool Records(std::vector<Record>* out) {
    if (!Expect('{') || !String(nullptr) || !Expect(':') || !Expect('[')) return false;
    for (bool first = true; !Peek(']'); first = false) {
      if (!first && !Expect(',')) return false;
      Record r;
      if (!Expect('{')) return false;
      for (bool first_key = true; !Peek('}'); first_key = false) {
        std::string key, value;
        if (!first_key && !Expect(',')) return false;
        if (!String(&key) || !Expect(':') || !String(&value)) return false;
        r[key] = value;
      }
      ++at_;
      out->push_back(std::move(r));
    }
    return true;
  }

 private:
  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                  text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool Peek(char c) {
    Blanks();
    return at_ < text_.size() && text_[at_] == c;
  }
  bool Expect(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }
  // A string; escapes other than \" \\ \/ and \uXXXX of the BMP are refused.
  bool String(std::string* out) {
    if (!Expect('"')) return false;
    std::string s;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c != '\\') {
        s += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      c = text_[at_++];
      if (c == '"' || c == '\\' || c == '/') {
        s += c;
      } else if (c == 'u' && at_ + 4 <= text_.size()) {
        unsigned cp = std::stoul(text_.substr(at_, 4), nullptr, 16);
        at_ += 4;
        if (cp < 0x80) {
          s += static_cast<char>(cp);
        } else if (cp < 0x800) {
          s += static_cast<char>(0xC0 | (cp >> 6));
          s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          s += static_cast<char>(0xE0 | (cp >> 12));
          s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          s += static_cast<char>(0x80 | (cp & 0x3F));
        }
      } else {
        return false;
      }
    }
    if (at_ >= text_.size()) return false;
    ++at_;
    if (out) *out = std::move(s);
    return true;
  }

  std::string text_;
  std::size_t at_ = 0;
};

bool Read(const char* path, std::vector<Record>* out) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in || !Scanner(text.str()).Records(out) || out->empty()) {
    std::cerr << "embed_languages: " << path << " is not a table of iso-codes\n";
    return false;
  }
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The names of a record's "name" (split at "; "), each also up to a ", " or
// " (" in it: "Greek, Modern (1453-)" gives "greek, modern (1453-)" and
// "greek".
std::vector<std::string> Names(const std::string& name) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= name.size()) {
    std::size_t end = name.find("; ", from);
    if (end == std::string::npos) end = name.size();
    const std::string part = Lower(name.substr(from, end - from));
    out.push_back(part);
    const std::size_t cut = std::min(part.find(", "), part.find(" ("));
    if (cut != std::string::npos && cut > 0) out.push_back(part.substr(0, cut));
    from = end + 2;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: embed_languages ISO_639-2.json ISO_639-3.json "
                 "ISO_639-5.json OUT.cc\n";
    return 2;
  }
  std::vector<Record> part2, part3, part5;
  if (!Read(argv[1], &part2) || !Read(argv[2], &part3) || !Read(argv[3], &part5))
    return 1;
  std::set<std::string> codes;
  // A word (a name or another code) and the code it leads to; a word of two
  // languages leads to the one with two letters, else to the first.
  std::map<std::string, std::string> words;
  auto word = [&](const std::string& w, const std::string& code) {
    auto [it, fresh] = words.emplace(w, code);
    if (!fresh && it->second.size() == 3 && code.size() == 2) it->second = code;
  };
  for (const std::vector<Record>* table : {&part3, &part2, &part5}) {
    for (const Record& r : *table) {
      auto get = [&r](const char* key) {
        auto it = r.find(key);
        return it == r.end() ? std::string() : it->second;
      };
      const std::string two = get("alpha_2"), three = get("alpha_3");
      std::string code = two.empty() ? three : two;
      if (code.size() == 7 && code[3] == '-') {
        // A range of codes for local use, "qaa-qtz".
        for (char a = code[1]; a <= code[5]; ++a)
          for (char b = 'a'; b <= 'z'; ++b)
            if (a < code[5] || b <= code[6]) codes.insert(std::string{code[0], a, b});
        continue;
      }
      if (code.size() < 2 || code.size() > 3) continue;
      codes.insert(code);
      if (!two.empty()) word(three, two);
      if (!get("bibliographic").empty()) word(get("bibliographic"), code);
      for (const char* key : {"name", "common_name", "inverted_name"}) {
        if (!get(key).empty()) {
          for (const std::string& n : Names(get(key))) word(n, code);
        }
      }
    }
  }
  for (const std::string& c : codes) words.erase(c);  // a code is no slip

  std::ofstream out(argv[4], std::ios::binary);
  out << "// Generated by list/embed_languages.cc from the ISO 639 tables of "
         "iso-codes; do not edit.\n"
         "#include \"list/languages.h\"\n\nnamespace linkpage {\n\n"
         "const char kLanguageCodes[][4] = {";
  std::size_t n = 0;
  for (const std::string& c : codes)
    out << (n++ % 12 ? " " : "\n    ") << '"' << c << "\",";
  out << "\n};\nconst std::size_t kLanguageCodeCount = " << codes.size()
      << ";\n\nconst std::string_view kLanguageWords =";
  for (const auto& [w, code] : words) {
    out << "\n    \"";
    for (char c : w) {
      if (c == '"' || c == '\\') out << '\\';
      out << c;
    }
    out << "\\t" << code << "\\n\"";
  }
  out << ";\n\n}  // namespace linkpage\n";
  out.close();
  if (!out) {
    std::cerr << "embed_languages: cannot write " << argv[4] << "\n";
    return 1;
  }
  return 0;
}
