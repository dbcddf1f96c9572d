// Compression of 1 KiB and 1 MiB against zlib and liblzma called directly with the same settings.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <lzma.h>
#include <map>
#include <random>
#include <zlib.h>

#include "orvex/data/Compression.h"

namespace {

using Orvex::Compression;

// Times packing and unpacking of generated text through Compression and through direct zlib and
// liblzma calls. Input builds the text for a size on first use from a fixed seed and caches it, so
// the benchmarks of one size work on the same bytes; map nodes do not move, so the returned
// references stay valid while other sizes are added. The uncompress benchmarks pack once before
// their loop and time only the unpacking. The direct helpers set up a codec stream and a new
// output vector on each call, so that cost is part of their time.
const std::vector<uint8_t>& Input(size_t size) {
  static std::map<size_t, std::vector<uint8_t>> cache;
  auto& v = cache[size];
  if (v.empty()) {
    std::mt19937 rng(5);
    static const char* words[] = {"orvex ", "view ", "root ", "table ", "cell ", "scheduler ", "42 ", "\n"};
    // Whole words are appended, so the last one can overshoot: for 1024 bytes the text may reach
    // 1033 before the resize below cuts it to the exact size.
    while (v.size() < size) {
      const char* w = words[rng() % 8];
      v.insert(v.end(), w, w + std::strlen(w));
    }
    v.resize(size);
  }
  return v;
}

void OrvexCompress(benchmark::State& state) {
  const auto algorithm = static_cast<Compression::Algorithm>(state.range(0));
  const auto& in = Input(static_cast<size_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(Compression::Compress(&in, algorithm));
  // Counts the uncompressed bytes, here and in the other three benchmarks, so the rates of both
  // directions and both sides share one unit whatever the packed size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void OrvexUncompress(benchmark::State& state) {
  const auto algorithm = static_cast<Compression::Algorithm>(state.range(0));
  const auto& in = Input(static_cast<size_t>(state.range(1)));
  auto packed = Compression::Compress(&in, algorithm);
  for (auto _ : state) benchmark::DoNotOptimize(Compression::Uncompress(&packed, algorithm));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// zlib straight: one deflate call into a deflateBound buffer (windowBits 31 for gzip, 15 for zlib).
std::vector<uint8_t> ZDeflate(const std::vector<uint8_t>& in, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // deflateBound depends on the stream's settings, so it must follow deflateInit2. Room for the
  // whole result is what lets a single deflate call with Z_FINISH complete.
  std::vector<uint8_t> out(deflateBound(&zs, in.size()) + 18);
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  // The vector was sized for the worst case, so it is cut to the bytes actually produced.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::vector<uint8_t> ZInflate(const std::vector<uint8_t>& in, int windowBits, size_t size) {
  z_stream zs{};
  inflateInit2(&zs, windowBits);
  // The caller passes the exact unpacked size, so one inflate call can write everything and no
  // trimming follows.
  std::vector<uint8_t> out(size);
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  inflate(&zs, Z_FINISH);
  inflateEnd(&zs);
  return out;
}

lzma_options_lzma LzmaOptions() {
  lzma_options_lzma opt{};
  // The preset fills in the encoder settings, including the dictionary size and match finder, so
  // the two overrides must come after it. The 4 MiB dictionary covers the whole 1 MiB input.
  lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT);
  opt.dict_size = 1u << 22;
  opt.mf = LZMA_MF_BT4;
  return opt;
}

std::vector<uint8_t> LzmaRaw(const std::vector<uint8_t>& in, bool encode, size_t outSize) {
  lzma_options_lzma opt = LzmaOptions();
  // Raw LZMA data has no header to hold its length, so the decoder is told the unpacked size
  // through the filter options. For decoding, outSize must therefore be the exact size and not
  // just an upper limit.
  if (!encode) lzma_set_ext_size(opt, outSize);
  // The chain points at opt and must end with the LZMA_VLI_UNKNOWN entry, which is how liblzma
  // finds its length.
  lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream s = LZMA_STREAM_INIT;
  if ((encode ? lzma_raw_encoder(&s, filters) : lzma_raw_decoder(&s, filters)) != LZMA_OK) std::abort();
  std::vector<uint8_t> out(outSize);
  s.next_in = in.data();
  s.avail_in = in.size();
  s.next_out = out.data();
  s.avail_out = out.size();
  // The whole input and output are given at once, so anything but LZMA_STREAM_END, such as an
  // output buffer that is too small, ends the run.
  if (lzma_code(&s, LZMA_FINISH) != LZMA_STREAM_END) std::abort();
  out.resize(s.total_out);
  lzma_end(&s);
  return out;
}

void DirectCompress(benchmark::State& state) {
  const auto algorithm = static_cast<Compression::Algorithm>(state.range(0));
  const auto& in = Input(static_cast<size_t>(state.range(1)));
  for (auto _ : state) {
    // The LZMA output gets a third more than the input plus 128 bytes: 1024 gives 1024 + 341 + 128
    // = 1493. LzmaRaw aborts if the result does not fit.
    if (algorithm == Compression::Algorithm::LZMA)
      benchmark::DoNotOptimize(LzmaRaw(in, true, in.size() + in.size() / 3 + 128));
    else
      benchmark::DoNotOptimize(ZDeflate(in, algorithm == Compression::Algorithm::GZIP ? 31 : 15));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void DirectUncompress(benchmark::State& state) {
  const auto algorithm = static_cast<Compression::Algorithm>(state.range(0));
  const auto& in = Input(static_cast<size_t>(state.range(1)));
  std::vector<uint8_t> packed;
  if (algorithm == Compression::Algorithm::LZMA)
    packed = LzmaRaw(in, true, in.size() + in.size() / 3 + 128);
  else
    packed = ZDeflate(in, algorithm == Compression::Algorithm::GZIP ? 31 : 15);
  for (auto _ : state) {
    if (algorithm == Compression::Algorithm::LZMA)
      benchmark::DoNotOptimize(LzmaRaw(packed, false, in.size()));
    else
      benchmark::DoNotOptimize(ZInflate(packed, algorithm == Compression::Algorithm::GZIP ? 31 : 15, in.size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

}  // namespace

// Arguments: algorithm (0 gzip, 1 lzma, 2 zlib) and input size.
#define COMPRESSION_ARGS ->ArgNames({"algorithm", "size"})->ArgsProduct({{0, 1, 2}, {1024, 1 << 20}})
// Each benchmark runs six times, once for each pairing of the three algorithms with the two sizes.
BENCHMARK(OrvexCompress) COMPRESSION_ARGS;
BENCHMARK(DirectCompress) COMPRESSION_ARGS;
BENCHMARK(OrvexUncompress) COMPRESSION_ARGS;
BENCHMARK(DirectUncompress) COMPRESSION_ARGS;
