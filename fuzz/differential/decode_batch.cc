// Decodes many link lists in one process, for the differential test.
//
// Standard input holds frames, each the decimal length of an input, a line
// feed, and that many bytes. For each frame one line goes to standard
// output:
//
//   ok NAME,URL,ICON NAME,URL,ICON ...   the decoded links, in order, each
//                                        its fields in the order of
//                                        kLinkFields, each text as lower-case
//                                        hex of its bytes
//   failed MESSAGE                       the first line of the message, with
//                                        control bytes shown as '?'
//
// Output is flushed whenever the input runs dry, so that a caller may send
// one frame at a time or many. Exits with 0 at the end of the input, with 2
// on a malformed frame.
//
//   decode_batch --fields
//
// prints the keys of kLinkFields, in order, on one line separated by
// spaces: the fields that the harness generates, judges and compares.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "list/fields.h"
#include "list/link_file.h"

namespace {

class Input {
 public:
  // Reads up to and including the next line feed into `line`; false at the
  // end of the input.
  bool Line(std::string* line) {
    line->clear();
    for (;;) {
      const char* nl =
          static_cast<const char*>(std::memchr(buf_ + pos_, '\n', end_ - pos_));
      if (nl) {
        size_t n = nl - (buf_ + pos_);
        line->append(buf_ + pos_, n);
        pos_ += n + 1;
        return true;
      }
      line->append(buf_ + pos_, end_ - pos_);
      pos_ = end_;
      if (!Fill()) return false;
    }
  }

  // Reads exactly `n` bytes into `out`; false if the input ends first.
  bool Bytes(size_t n, std::string* out) {
    out->clear();
    while (out->size() < n) {
      if (pos_ == end_ && !Fill()) return false;
      size_t take = std::min(n - out->size(), end_ - pos_);
      out->append(buf_ + pos_, take);
      pos_ += take;
    }
    return true;
  }

 private:
  bool Fill() {
    std::fflush(stdout);  // the caller may wait for these answers
    for (;;) {
      ssize_t got = read(0, buf_, sizeof buf_);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      pos_ = 0;
      end_ = static_cast<size_t>(got);
      return true;
    }
  }

  char buf_[1 << 16];
  size_t pos_ = 0;
  size_t end_ = 0;
};

void AppendHex(std::string_view text, std::string* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (unsigned char c : text) {
    out->push_back(kDigits[c >> 4]);
    out->push_back(kDigits[c & 0xF]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--fields") {
    for (const linkpage::LinkField& field : linkpage::kLinkFields) {
      std::printf("%s%.*s", &field == linkpage::kLinkFields.data() ? "" : " ",
                  static_cast<int>(field.key.size()), field.key.data());
    }
    std::printf("\n");
    return 0;
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: decode_batch [--fields] < frames\n");
    return 2;
  }
  static Input in;  // its buffer is large for the stack
  std::string header;
  std::string bytes;
  std::string out;
  while (in.Line(&header)) {
    char* end = nullptr;
    unsigned long long n = std::strtoull(header.c_str(), &end, 10);
    if (header.empty() || *end != '\0') {
      std::fprintf(stderr, "decode_batch: bad frame header \"%s\"\n", header.c_str());
      return 2;
    }
    if (!in.Bytes(n, &bytes)) {
      std::fprintf(stderr, "decode_batch: the input ends inside a frame\n");
      return 2;
    }
    linkpage::LinkFile list;
    linkpage::Status status = linkpage::DecodeLinkFile(bytes, "links.yaml", &list);
    out.clear();
    if (status.ok()) {
      out += "ok";
      for (const linkpage::Link& link : list.Links) {
        char separator = ' ';
        for (const linkpage::LinkField& field : linkpage::kLinkFields) {
          out += separator;
          AppendHex(link.*field.text, &out);
          separator = ',';
        }
      }
    } else {
      out += "failed ";
      std::string_view message = status.message();
      message = message.substr(0, message.find('\n'));
      for (unsigned char c : message)
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  std::fflush(stdout);
  return 0;
}
