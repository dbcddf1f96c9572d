// ByteStream and ByteArray typed writes and reads in both byte orders, and bulk copies against
// memcpy.
#include <benchmark/benchmark.h>
#include <cstring>

#include "orvex/data/ByteArray.h"
#include "orvex/data/ByteStream.h"

namespace {

// Measures filling a buffer and reading it back: typed numbers, UTF strings and bulk bytes, with a
// plain memcpy pair as the baseline for the bulk case. The templates run the same body for
// ByteStream and ByteArray, and only the array has its position set to 0, before writing and again
// before reading. A pass must read back all it wrote, since the stream is never rewound and unread
// data would stay in it.
constexpr int kCount = 4096;

template <class Buffer>
void Typed(benchmark::State& state) {
  const auto endian = state.range(0) ? Orvex::Endian::BIG_ENDIAN : Orvex::Endian::LITTLE_ENDIAN;
  Buffer b(kCount * 32);
  b.set_endian(endian);
  for (auto _ : state) {
    // A stream that was read to the end compacts on the next write; an array rewinds.
    if constexpr (std::is_same_v<Buffer, Orvex::ByteArray>) b.set_position(0);
    for (int i = 0; i < kCount; ++i) {
      b.WriteInt(i);
      // The shift puts the value above the low 32 bits, so the long's upper half carries data;
      // 4095 << 33 still fits, as does the sum of all the values.
      b.WriteLong(static_cast<int64_t>(i) << 33);
      b.WriteDouble(i * 0.5);
    }
    if constexpr (std::is_same_v<Buffer, Orvex::ByteArray>) b.set_position(0);
    int64_t sum = 0;
    for (int i = 0; i < kCount; ++i) {
      sum += b.ReadInt();
      sum += b.ReadLong();
      // The cast drops the half: i = 3 was written as 1.5 and adds 1.
      sum += static_cast<int64_t>(b.ReadDouble());
    }
    benchmark::DoNotOptimize(sum);
  }
  // Three writes and three reads for each i make six items.
  state.SetItemsProcessed(state.iterations() * kCount * 6);
}

template <class Buffer>
void Utf(benchmark::State& state) {
  Buffer b;
  // Mixes one-, two- and three-byte UTF-8 characters: 15 characters in 20 bytes.
  const std::string text = "h\xC3\xA9llo, \xE6\x97\xA5\xE6\x9C\xAC world";
  for (auto _ : state) {
    if constexpr (std::is_same_v<Buffer, Orvex::ByteArray>) b.set_position(0);
    for (int i = 0; i < 256; ++i) b.WriteUTF(text);
    if constexpr (std::is_same_v<Buffer, Orvex::ByteArray>) b.set_position(0);
    size_t n = 0;
    for (int i = 0; i < 256; ++i) n += b.ReadUTF().size();
    benchmark::DoNotOptimize(n);
  }
  // 256 writes and 256 reads per pass.
  state.SetItemsProcessed(state.iterations() * 512);
}

template <class Buffer>
void Bulk(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  Orvex::Bytes src(size, 0x5A), dst(size);
  Buffer b(static_cast<int32_t>(size));
  for (auto _ : state) {
    if constexpr (std::is_same_v<Buffer, Orvex::ByteArray>) b.set_position(0);
    b.WriteBytes(&src);
    if constexpr (std::is_same_v<Buffer, Orvex::ByteArray>) b.set_position(0);
    b.ReadBytes(&dst, 0, static_cast<int32_t>(size));
    benchmark::DoNotOptimize(dst.data());
  }
  // The bytes count twice, once going in and once coming out.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size * 2));
}

void Memcpy(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  Orvex::Bytes src(size, 0x5A), mid(size), dst(size);
  for (auto _ : state) {
    // Copying through mid mirrors Bulk's write into the buffer and read back out, so the byte
    // counts of the two match.
    std::memcpy(mid.data(), src.data(), size);
    benchmark::ClobberMemory();
    std::memcpy(dst.data(), mid.data(), size);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size * 2));
}

}  // namespace

BENCHMARK_TEMPLATE(Typed, Orvex::ByteStream)->ArgName("big_endian")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(Typed, Orvex::ByteArray)->ArgName("big_endian")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(Utf, Orvex::ByteStream);
BENCHMARK_TEMPLATE(Utf, Orvex::ByteArray);
BENCHMARK_TEMPLATE(Bulk, Orvex::ByteStream)->Arg(4096)->Arg(1 << 20);
BENCHMARK_TEMPLATE(Bulk, Orvex::ByteArray)->Arg(4096)->Arg(1 << 20);
BENCHMARK(Memcpy)->Arg(4096)->Arg(1 << 20);
