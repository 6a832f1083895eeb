// Runs of bytes of a YAML text, passed over many at a time up to the first
// byte that ends them: for the scanner, the text of a plain or quoted
// scalar and the rest of a line; for the input check, printable ASCII; for
// the link list's line-by-line way, the next of three bytes. Each has a
// portable form, a byte at a time through a table, and where the processor
// has SSE2 (every x86-64 one) a form that takes sixteen bytes a step; both
// give the same answer, which byte_runs_test checks.
//
// Each returns the first byte at or after `p` and before `end` that stops
// the run (or `end`), and adds to `*continuations` the bytes passed over that
// continue a UTF-8 character, which take no column. Every stopping byte is
// ASCII.
#ifndef LINKPAGE_YAML_BYTE_RUNS_H_
#define LINKPAGE_YAML_BYTE_RUNS_H_

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "yaml/scanner_chars.h"

namespace linkpage::yaml::runs {

// Plain text: a blank, a line break or ':', and inside a flow collection
// also ',', '[', ']', '{' and '}'.
inline const char* PlainStopPortable(const char* p, const char* end, bool flow,
                                     int* continuations) {
  const uint8_t ends = flow ? chars::kBlankOrBreak | chars::kColon | chars::kFlow
                            : chars::kBlankOrBreak | chars::kColon;
  int n = 0;
  for (; p < end; ++p) {
    const uint8_t k = chars::kByteClass[static_cast<unsigned char>(*p)];
    if (k & ends) break;
    n += k >> 3;
  }
  *continuations += n;
  return p;
}

// Quoted text: the quote, a blank, a line break, and between double quotes
// a backslash.
inline const char* QuotedStopPortable(const char* p, const char* end, char quote,
                                      int* continuations) {
  const char backslash = quote == '"' ? '\\' : quote;
  int n = 0;
  for (; p < end; ++p) {
    const char b = *p;
    if (b == quote || b == backslash || b == ' ' || b == '\t' || b == '\n' || b == '\r')
      break;
    n += (static_cast<unsigned char>(b) & 0xC0) == 0x80;
  }
  *continuations += n;
  return p;
}

// The rest of a line: a line break.
inline const char* LineStopPortable(const char* p, const char* end, int* continuations) {
  int n = 0;
  for (; p < end && *p != '\n' && *p != '\r'; ++p)
    n += (static_cast<unsigned char>(*p) & 0xC0) == 0x80;
  *continuations += n;
  return p;
}

// For the link list's line by line way, which counts no columns: the first
// byte that is `a`, `b` or `c`.
inline const char* FirstOfPortable(const char* p, const char* end, char a, char b,
                                   char c) {
  while (p < end && *p != a && *p != b && *p != c) ++p;
  return p;
}

// For the input check: the first byte that is not printable ASCII, a tab
// or a line break (so that continuations are never passed over).
inline const char* AsciiStopPortable(const char* p, const char* end) {
  for (; p < end; ++p) {
    const unsigned char b = static_cast<unsigned char>(*p);
    if ((b < 0x20 || b > 0x7E) && b != '\t' && b != '\n' && b != '\r') break;
  }
  return p;
}

#if defined(__SSE2__)
namespace sse2 {

inline __m128i Eq(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }

// The continuation bytes 0x80 to 0xBF are the signed bytes below -64.
inline unsigned Continuations(__m128i v) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xC0)))));
}

// Takes sixteen bytes a step while they are all there, with `hits(v)` the
// mask of the stopping bytes among them; the portable form `tail` finishes.
template <typename Hits, typename Tail>
inline const char* Scan(const char* p, const char* end, int* continuations, Hits hits,
                        Tail tail) {
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned hit = static_cast<unsigned>(_mm_movemask_epi8(hits(v)));
    const unsigned cont = Continuations(v);
    // Most text is ASCII: no continuation bytes to count.
    if (hit != 0) {
      const int at = __builtin_ctz(hit);
      if (cont != 0) *continuations += __builtin_popcount(cont & ((1u << at) - 1));
      return p + at;
    }
    if (cont != 0) *continuations += __builtin_popcount(cont);
    p += 16;
  }
  return tail(p);
}

inline __m128i Breaks(__m128i v) { return _mm_or_si128(Eq(v, '\n'), Eq(v, '\r')); }
inline __m128i BlanksOrBreaks(__m128i v) {
  return _mm_or_si128(_mm_or_si128(Eq(v, ' '), Eq(v, '\t')), Breaks(v));
}

}  // namespace sse2

inline const char* PlainStopSse2(const char* p, const char* end, bool flow,
                                 int* continuations) {
  return sse2::Scan(
      p, end, continuations,
      [flow](__m128i v) {
        __m128i hit = _mm_or_si128(sse2::BlanksOrBreaks(v), sse2::Eq(v, ':'));
        if (flow) {
          // '[' and '{', ']' and '}' differ only in the bit 0x20.
          const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
          hit = _mm_or_si128(
              hit, _mm_or_si128(sse2::Eq(v, ','), _mm_or_si128(sse2::Eq(folded, '{'),
                                                               sse2::Eq(folded, '}'))));
        }
        return hit;
      },
      [&](const char* rest) {
        return PlainStopPortable(rest, end, flow, continuations);
      });
}

inline const char* QuotedStopSse2(const char* p, const char* end, char quote,
                                  int* continuations) {
  const char backslash = quote == '"' ? '\\' : quote;
  return sse2::Scan(
      p, end, continuations,
      [&](__m128i v) {
        return _mm_or_si128(sse2::BlanksOrBreaks(v),
                            _mm_or_si128(sse2::Eq(v, quote), sse2::Eq(v, backslash)));
      },
      [&](const char* rest) {
        return QuotedStopPortable(rest, end, quote, continuations);
      });
}

inline const char* LineStopSse2(const char* p, const char* end, int* continuations) {
  return sse2::Scan(p, end, continuations, sse2::Breaks, [&](const char* rest) {
    return LineStopPortable(rest, end, continuations);
  });
}

inline const char* FirstOfSse2(const char* p, const char* end, char a, char b, char c) {
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned hit = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(sse2::Eq(v, a), sse2::Eq(v, b)), sse2::Eq(v, c))));
    if (hit != 0) return p + __builtin_ctz(hit);
  }
  return FirstOfPortable(p, end, a, b, c);
}

inline const char* AsciiStopSse2(const char* p, const char* end) {
  int unused = 0;
  return sse2::Scan(
      p, end, &unused,
      [](__m128i v) {
        // Below 0x20 as signed bytes: the controls and every byte from 0x80.
        const __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
        const __m128i allowed = _mm_or_si128(
            _mm_or_si128(sse2::Eq(v, '\t'), sse2::Eq(v, '\n')), sse2::Eq(v, '\r'));
        return _mm_or_si128(_mm_andnot_si128(allowed, low), sse2::Eq(v, 0x7F));
      },
      [&](const char* rest) { return AsciiStopPortable(rest, end); });
}
#endif

// The forms in use: SSE2 where the processor has it, unless the
// build asks for the portable forms (LINKPAGE_PORTABLE_RUNS, which the YAML
// suite's second run uses to try the whole reader on them).
#if defined(__SSE2__) && !defined(LINKPAGE_PORTABLE_RUNS)
#define LINKPAGE_RUNS_SSE2 1
#endif

inline const char* PlainStop(const char* p, const char* end, bool flow,
                             int* continuations) {
#if defined(LINKPAGE_RUNS_SSE2)
  return PlainStopSse2(p, end, flow, continuations);
#else
  return PlainStopPortable(p, end, flow, continuations);
#endif
}

inline const char* QuotedStop(const char* p, const char* end, char quote,
                              int* continuations) {
#if defined(LINKPAGE_RUNS_SSE2)
  return QuotedStopSse2(p, end, quote, continuations);
#else
  return QuotedStopPortable(p, end, quote, continuations);
#endif
}

inline const char* AsciiStop(const char* p, const char* end) {
#if defined(LINKPAGE_RUNS_SSE2)
  return AsciiStopSse2(p, end);
#else
  return AsciiStopPortable(p, end);
#endif
}

inline const char* FirstOf(const char* p, const char* end, char a, char b, char c) {
#if defined(LINKPAGE_RUNS_SSE2)
  return FirstOfSse2(p, end, a, b, c);
#else
  return FirstOfPortable(p, end, a, b, c);
#endif
}

inline const char* LineStop(const char* p, const char* end, int* continuations) {
#if defined(LINKPAGE_RUNS_SSE2)
  return LineStopSse2(p, end, continuations);
#else
  return LineStopPortable(p, end, continuations);
#endif
}

}  // namespace linkpage::yaml::runs

#endif  // LINKPAGE_YAML_BYTE_RUNS_H_
