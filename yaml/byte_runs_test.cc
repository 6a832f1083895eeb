// The runs of bytes: the portable form and the SSE2 form stop at the same
// byte and count the same continuation bytes, on texts made to put every
// stopping byte at every place of a sixteen-byte step and on either side of
// its end.
#include "yaml/byte_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace linkpage::yaml::runs {
namespace {

struct Found {
  const char* at;
  int continuations;
  friend bool operator==(const Found&, const Found&) = default;
};

// The bytes that matter to one run or another, and some that do not.
const std::string kAlphabet =
    std::string("a: \t\n\r,[]{}'\"\\#-~\x7F\x1F\x01") + "\xC3\xA9" + "\xE2\x82\xAC";

// Texts of every length up to 40 with one chosen byte at every place in a
// field of filler, then random texts over the alphabet.
std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (char c : kAlphabet) {
        std::string t(length, 'x');
        for (size_t i = 0; i < length; i += 5) t[i] = '\xA9';  // continuations too
        t[at] = c;
        texts.push_back(t);
      }
    }
  }
  uint32_t seed = 12345;
  for (int n = 0; n < 2000; ++n) {
    std::string t;
    seed = seed * 1103515245 + 12345;
    const size_t length = seed >> 16 & 63;
    for (size_t i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      t += (seed >> 16) % 4 == 0 ? kAlphabet[(seed >> 18) % kAlphabet.size()] : 'y';
    }
    texts.push_back(t);
  }
  return texts;
}

template <typename Run>
Found Scan(const std::string& t, size_t from, Run run) {
  Found f{nullptr, 0};
  f.at = run(t.data() + from, t.data() + t.size(), &f.continuations);
  return f;
}

TEST(ByteRunsTest, EveryFormStopsAtTheSameByte) {
  for (const std::string& t : Texts()) {
    for (size_t from = 0; from <= t.size() && from < 3; ++from) {
      for (bool flow : {false, true}) {
        auto portable = [&](const char* p, const char* e, int* c) {
          return PlainStopPortable(p, e, flow, c);
        };
        auto used = [&](const char* p, const char* e, int* c) {
          return PlainStop(p, e, flow, c);
        };
        EXPECT_EQ(Scan(t, from, portable), Scan(t, from, used)) << "plain in " << t;
#if defined(__SSE2__)
        auto sse2 = [&](const char* p, const char* e, int* c) {
          return PlainStopSse2(p, e, flow, c);
        };
        EXPECT_EQ(Scan(t, from, portable), Scan(t, from, sse2)) << "plain in " << t;
#endif
      }
      for (char quote : {'\'', '"'}) {
        auto portable = [&](const char* p, const char* e, int* c) {
          return QuotedStopPortable(p, e, quote, c);
        };
#if defined(__SSE2__)
        auto sse2 = [&](const char* p, const char* e, int* c) {
          return QuotedStopSse2(p, e, quote, c);
        };
        EXPECT_EQ(Scan(t, from, portable), Scan(t, from, sse2)) << "quoted in " << t;
#endif
        EXPECT_EQ(Scan(t, from, portable), Scan(t, from, [&](auto p, auto e, auto c) {
                    return QuotedStop(p, e, quote, c);
                  }));
      }
#if defined(__SSE2__)
      EXPECT_EQ(Scan(t, from, LineStopPortable), Scan(t, from, LineStopSse2))
          << "line in " << t;
#endif
      EXPECT_EQ(Scan(t, from, LineStopPortable), Scan(t, from, LineStop));
      const char* b = t.data() + from;
      const char* e = t.data() + t.size();
#if defined(__SSE2__)
      EXPECT_EQ(AsciiStopPortable(b, e), AsciiStopSse2(b, e)) << "ASCII in " << t;
#endif
      EXPECT_EQ(AsciiStopPortable(b, e), AsciiStop(b, e));
      for (auto [x, y] :
           {std::pair{':', '#'}, std::pair{'"', '\\'}, std::pair{'\'', '\''}}) {
#if defined(__SSE2__)
        EXPECT_EQ(FirstOfPortable(b, e, x, y, '\n'), FirstOfSse2(b, e, x, y, '\n'))
            << x << y << " in " << t;
#endif
        EXPECT_EQ(FirstOfPortable(b, e, x, y, '\n'), FirstOf(b, e, x, y, '\n'));
      }
    }
  }
}

// What each run stops at, on the portable form (the other is held to it
// above).
TEST(ByteRunsTest, StopsWhereTheTextMayEnd) {
  struct Case {
    std::string text;
    bool flow;
    size_t plain, single, dbl, line;
    int continuations;  // before the plain stop
  };
  const Case cases[] = {
      {"abc", false, 3, 3, 3, 3, 0},           {"ab:c", false, 2, 4, 4, 4, 0},
      {"a,b]", false, 4, 4, 4, 4, 0},          {"a,b]", true, 1, 4, 4, 4, 0},
      {"caf\xC3\xA9 x", false, 5, 5, 5, 7, 1}, {"it's \"q\"", false, 4, 2, 4, 8, 0},
      {"a\\b\tc", false, 3, 3, 1, 5, 0},       {"x#y\r\nz", false, 3, 3, 3, 3, 0},
  };
  for (const Case& c : cases) {
    const char* b = c.text.data();
    const char* e = b + c.text.size();
    int n = 0, ignored = 0;
    EXPECT_EQ(PlainStopPortable(b, e, c.flow, &n) - b, static_cast<long>(c.plain))
        << c.text;
    EXPECT_EQ(n, c.continuations) << c.text;
    EXPECT_EQ(QuotedStopPortable(b, e, '\'', &ignored) - b, static_cast<long>(c.single))
        << c.text;
    EXPECT_EQ(QuotedStopPortable(b, e, '"', &ignored) - b, static_cast<long>(c.dbl))
        << c.text;
    EXPECT_EQ(LineStopPortable(b, e, &ignored) - b, static_cast<long>(c.line)) << c.text;
  }
  // The line by line way's run: the first of three bytes.
  const std::string text = "ab'c:d#\nz";
  for (auto [x, y, at] :
       {std::tuple{':', '#', 4}, std::tuple{'#', '\'', 2}, std::tuple{'y', 'x', 7}}) {
    const char* b = text.data();
    EXPECT_EQ(FirstOfPortable(b, b + text.size(), x, y, '\n') - b, at);
  }
  // The input check's run: printable ASCII, tabs and line breaks.
  for (const std::string& t : {std::string("ab\t\r\n~ \x7F"), std::string("ab\x1F"),
                               std::string("ab\xC3\xA9")}) {
    EXPECT_EQ(AsciiStopPortable(t.data(), t.data() + t.size()) - t.data(),
              2 + (t[2] == '\t') * 5)
        << t;
  }
}

}  // namespace
}  // namespace linkpage::yaml::runs
