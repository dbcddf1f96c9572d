/*
 * Finds the end of a long run of plain string bytes or of blanks, from an offset the caller has
 * already scanned up to. Two function pointers are filled on first use, with the AVX2 loops when
 * the CPU reports that feature and with the fallback loops otherwise. An AVX2 loop passes its last
 * bytes, fewer than 32, to the fallback, whose byte loop finishes the rest, so a result is an
 * index into the whole text and equals length when nothing stops the run.
 */
#include "orvex/data/JsonScan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVEX_JSON_AVX2 1
#endif

namespace Orvex::detail {

namespace {

#if defined(__SSE2__)
size_t PlainRunSse2(const char* text, size_t run, size_t length) {
  for (; run + 16 <= length; run += 16)
    if (const unsigned m = PlainStops16(text + run)) return run + static_cast<size_t>(__builtin_ctz(m));
  return PlainRunTail(text, run, length);
}
size_t BlankRunSse2(const char* text, size_t run, size_t length) {
  for (; run + 16 <= length; run += 16)
    if (const unsigned m = NonBlanks16(text + run)) return run + static_cast<size_t>(__builtin_ctz(m));
  while (run < length && IsAsciiBlank(text[run])) ++run;
  return run;
}
#else
size_t PlainRunSse2(const char* text, size_t run, size_t length) { return PlainRunTail(text, run, length); }
size_t BlankRunSse2(const char* text, size_t run, size_t length) {
  while (run < length && IsAsciiBlank(text[run])) ++run;
  return run;
}
#endif

#ifdef ORVEX_JSON_AVX2
// The target attribute allows AVX2 instructions in this function alone, so it may be entered only
// after the CPU check in Scans.
__attribute__((target("avx2"))) size_t PlainRunAvx2(const char* text, size_t run, size_t length) {
  const __m256i quote = _mm256_set1_epi8('"'), slash = _mm256_set1_epi8('\\'), zero = _mm256_setzero_si256();
  for (; run + 32 <= length; run += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + run));
    const __m256i stops = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, quote), _mm256_cmpeq_epi8(v, slash)),
                                          _mm256_cmpeq_epi8(v, zero));
    // The mask takes the top bit of each byte, so OR-ing in v itself also stops at non-ASCII. A
    // lowest set bit of 5 gives run + 5.
    if (const auto m = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(stops, v))))
      return run + static_cast<size_t>(__builtin_ctz(m));
  }
  return PlainRunSse2(text, run, length);
}
__attribute__((target("avx2"))) size_t BlankRunAvx2(const char* text, size_t run, size_t length) {
  const __m256i space = _mm256_set1_epi8(' '), lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'),
                tab = _mm256_set1_epi8('\t');
  for (; run + 32 <= length; run += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + run));
    const __m256i blanks = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, space), _mm256_cmpeq_epi8(v, lf)),
                                           _mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, tab)));
    // Thirty-two blanks give 0xFFFFFFFF, which inverts to 0 and lets the loop go on.
    if (const auto m = ~static_cast<uint32_t>(_mm256_movemask_epi8(blanks)))
      return run + static_cast<size_t>(__builtin_ctz(m));
  }
  return BlankRunSse2(text, run, length);
}
#endif

using Scan = size_t (*)(const char*, size_t, size_t);

struct Scans {
  Scan plain = &PlainRunSse2;
  Scan blank = &BlankRunSse2;
  Scans() {
#ifdef ORVEX_JSON_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
      plain = &PlainRunAvx2;
      blank = &BlankRunAvx2;
    }
#endif
  }
};

const Scans& Chosen() {
  // A local static is constructed once, even when several threads make the first call together.
  static const Scans scans;
  return scans;
}

}  // namespace

size_t PlainRunLong(const char* text, size_t from, size_t length) { return Chosen().plain(text, from, length); }
size_t BlankRunLong(const char* text, size_t from, size_t length) { return Chosen().blank(text, from, length); }

bool JsonScanUsesAvx2() { return Chosen().plain != &PlainRunSse2; }

}  // namespace Orvex::detail
