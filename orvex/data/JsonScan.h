#pragma once
// The JSON reader's byte scans: the end of a run of plain string bytes (none of quote, backslash,
// U+0000 or non-ASCII) and the end of a run of ASCII blanks. Sixteen bytes per step with SSE2 (the
// x86-64 baseline); runs longer than 64 bytes continue with 32-byte AVX2 steps when the CPU has
// it, chosen once at run time. Loads never pass the end of the text.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvex::detail {

// The part of a long run past the first 64 bytes, with the widest loads the CPU offers.
size_t PlainRunLong(const char* text, size_t from, size_t length);
size_t BlankRunLong(const char* text, size_t from, size_t length);
// Whether the long runs use AVX2 on this CPU.
bool JsonScanUsesAvx2();

inline size_t PlainRunTail(const char* text, size_t run, size_t length) {
  while (run < length) {
    auto c = static_cast<unsigned char>(text[run]);
    if (c == '"' || c == '\\' || c == 0 || c >= 0x80) break;
    ++run;
  }
  return run;
}

inline bool IsAsciiBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

#if defined(__SSE2__)
inline unsigned PlainStops16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i stops =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                   _mm_cmpeq_epi8(v, _mm_setzero_si128()));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(stops, v)));  // the top bit: non-ASCII
}
inline unsigned NonBlanks16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i blanks =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                   _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
  return static_cast<unsigned>(_mm_movemask_epi8(blanks)) ^ 0xFFFFu;
}
#endif

#if defined(__SSE2__)
// Bytes the writer cannot copy as they are: quote, backslash, controls and non-ASCII (the signed
// compare below 0x20 takes both of the last two).
inline unsigned WriterStops16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                   _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)))));
}
#endif

// End of the run from `from` that the writer copies as it is.
inline size_t WriterPlainRun(const char* text, size_t from, size_t length) {
  size_t run = from;
#if defined(__SSE2__)
  for (; run + 16 <= length; run += 16)
    if (const unsigned m = WriterStops16(text + run)) return run + static_cast<size_t>(__builtin_ctz(m));
#endif
  while (run < length) {
    auto c = static_cast<unsigned char>(text[run]);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
    ++run;
  }
  return run;
}

// End of the plain run from `from`.
inline size_t PlainRun(const char* text, size_t from, size_t length) {
  size_t run = from;
#if defined(__SSE2__)
  for (int step = 0; step < 4 && run + 16 <= length; ++step, run += 16)
    if (const unsigned m = PlainStops16(text + run)) return run + static_cast<size_t>(__builtin_ctz(m));
  if (run + 16 <= length) return PlainRunLong(text, run, length);
#endif
  return PlainRunTail(text, run, length);
}

// End of the run of ASCII blanks (space, line feed, carriage return, tab) from `from`.
inline size_t BlankRun(const char* text, size_t from, size_t length) {
  size_t run = from;
#if defined(__SSE2__)
  for (int step = 0; step < 4 && run + 16 <= length; ++step, run += 16)
    if (const unsigned m = NonBlanks16(text + run)) return run + static_cast<size_t>(__builtin_ctz(m));
  if (run + 16 <= length) return BlankRunLong(text, run, length);
#endif
  while (run < length && IsAsciiBlank(text[run])) ++run;
  return run;
}

}  // namespace Orvex::detail
