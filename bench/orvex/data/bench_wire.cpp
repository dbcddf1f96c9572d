// ProtoWriter/ProtoReader against libprotobuf's CodedOutputStream/CodedInputStream on the same
// values, per value, each side writing into storage it reuses. Kinds: 0 varint32, 1 varint64,
// 2 zigzag (sint64), 3 fixed32, 4 fixed64, 5 strings; the write ratio of a kind is
// ProtobufWriteBench's time over OrvexWriteBench's.
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

#include "orvex/data/ProtoReader.h"
#include "orvex/data/ProtoWriter.h"

#ifdef ORVEX_BENCH_PROTOBUF
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#endif

namespace {

// Times encoding and decoding of 4096 values of one kind, on our side with ProtoWriter and
// ProtoReader and, when ORVEX_BENCH_PROTOBUF is defined, with libprotobuf's coded streams. Both
// sides take their values from the one Values object that V returns. The write benchmarks encode
// inside the timed loop; the read benchmarks encode once beforehand and start a new reader over
// those bytes on each pass. The read loops have no end test, so they must read exactly kCount
// values in the kind that was written.
constexpr int kCount = 4096;

// The benchmark argument is cast straight to this enum, so the order must stay in step with the
// numbers listed at the top and with WIRE_KINDS.
enum Kind { Varint32, Varint64, ZigZag, Fixed32, Fixed64, Strings };

// The fixed seed gives the same values on every run. All four lists draw from one generator, so
// adding or moving a draw changes the values that follow it.
struct Values {
  std::vector<uint32_t> u32;
  std::vector<uint64_t> u64;
  std::vector<int64_t> s64;
  std::vector<std::string> strings;
  Values() {
    std::mt19937_64 rng(1);
    for (int i = 0; i < kCount; ++i) {
      // Picks a width from 1 to 32 bits first, so short and long varints both occur; plain random
      // numbers would nearly all be long. With bits = 8 the shift is 24 and the value is below
      // 256. The shift stays within 0 to 31, as a shift by 32 would be undefined.
      int bits = static_cast<int>(rng() % 32) + 1;
      u32.push_back(static_cast<uint32_t>(rng()) >> (32 - bits));
      // A shift of 0 to 63 spreads the 64-bit values over the varint lengths in the same way.
      u64.push_back(rng() >> (rng() % 64));
      // Values at odd indexes are negated, so zigzag coding meets both signs.
      s64.push_back(static_cast<int64_t>(rng() >> (rng() % 64)) * ((i & 1) ? -1 : 1));
      // Lengths run from 0 to 39, so empty strings occur and a length prefix always fits in one
      // varint byte.
      strings.push_back(std::string(rng() % 40, static_cast<char>('a' + i % 26)));
    }
  }
};

const Values& V() {
  static Values v;
  return v;
}

// One loop per kind on each side (the kind fixed when compiled), so neither side's loop carries
// the others' code and both sides' loops are placed alike.
template <Kind kind>
[[gnu::noinline, gnu::aligned(64)]] void OrvexWriteAll(Orvex::ProtoWriter& w) {
  const Values& v = V();
  for (int i = 0; i < kCount; ++i) {
    switch (kind) {
      case Varint32:
        w.WriteUInt32(v.u32[i]);
        break;
      case Varint64:
        w.WriteUInt64(v.u64[i]);
        break;
      case ZigZag:
        w.WriteSInt64(v.s64[i]);
        break;
      case Fixed32:
        w.WriteFixed32(static_cast<int32_t>(v.u32[i]));
        break;
      case Fixed64:
        w.WriteFixed64(static_cast<int64_t>(v.u64[i]));
        break;
      case Strings:
        w.WriteString(v.strings[i]);
        break;
    }
  }
}

// Turns the run-time kind into the matching compiled loop. The choice is made once per pass,
// outside the loop over the values.
void OrvexWrite(Orvex::ProtoWriter& w, Kind kind) {
  switch (kind) {
    case Varint32:
      return OrvexWriteAll<Varint32>(w);
    case Varint64:
      return OrvexWriteAll<Varint64>(w);
    case ZigZag:
      return OrvexWriteAll<ZigZag>(w);
    case Fixed32:
      return OrvexWriteAll<Fixed32>(w);
    case Fixed64:
      return OrvexWriteAll<Fixed64>(w);
    case Strings:
      return OrvexWriteAll<Strings>(w);
  }
}

void OrvexWriteBench(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  Orvex::ProtoWriter w;
  for (auto _ : state) {
    // Each pass must start from an empty writer, or the output would grow with every iteration.
    w.Reset();
    OrvexWrite(w, kind);
    benchmark::DoNotOptimize(w.view().data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void OrvexReadBench(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  Orvex::ProtoWriter w;
  OrvexWrite(w, kind);
  std::vector<uint8_t> data = w.GetBytes();
  for (auto _ : state) {
    // A new reader per pass starts again at the first byte of the same data.
    Orvex::ProtoReader r(&data);
    uint64_t sum = 0;
    for (int i = 0; i < kCount; ++i) {
      switch (kind) {
        case Varint32:
          sum += r.ReadUInt32();
          break;
        case Varint64:
          sum += r.ReadUInt64();
          break;
        case ZigZag:
          sum += static_cast<uint64_t>(r.ReadSInt64());
          break;
        case Fixed32:
          // The fixed kinds were written through signed casts; casting back to unsigned avoids
          // sign extension, so the sum adds up the same numbers as libprotobuf's side.
          sum += static_cast<uint32_t>(r.ReadFixed32());
          break;
        case Fixed64:
          sum += static_cast<uint64_t>(r.ReadFixed64());
          break;
        case Strings:
          sum += r.ReadString().size();
          break;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// Length-delimited reads three ways: a new string per value, one string reused, a view.
enum StringRead { Fresh, Reused, View };

void OrvexReadStrings(benchmark::State& state) {
  const auto mode = static_cast<StringRead>(state.range(0));
  Orvex::ProtoWriter w;
  OrvexWrite(w, Strings);
  std::vector<uint8_t> data = w.GetBytes();
  std::string s;
  for (auto _ : state) {
    Orvex::ProtoReader r(&data);
    uint64_t sum = 0;
    for (int i = 0; i < kCount; ++i) {
      switch (mode) {
        case Fresh:
          sum += r.ReadString().size();
          break;
        case Reused:
          // s lives outside the timed loop, so the space it has gained can serve later values and
          // passes.
          r.ReadString(s);
          sum += s.size();
          break;
        case View:
          sum += r.ReadStringView().size();
          break;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

#ifdef ORVEX_BENCH_PROTOBUF
namespace pbio = google::protobuf::io;

template <Kind kind>
[[gnu::noinline, gnu::aligned(64)]] void PbWriteAll(pbio::CodedOutputStream& out) {
  const Values& v = V();
  for (int i = 0; i < kCount; ++i) {
    switch (kind) {
      case Varint32:
        out.WriteVarint32(v.u32[i]);
        break;
      case Varint64:
        out.WriteVarint64(v.u64[i]);
        break;
      case ZigZag:
        // Zigzag is done by hand, since WriteVarint64 writes plain varints. For -3 the shift gives
        // -6 and the sign mask is -1, so the result is 5; for 3 it is 6. Small negative numbers
        // thus stay short.
        out.WriteVarint64(static_cast<uint64_t>((v.s64[i] << 1) ^ (v.s64[i] >> 63)));
        break;
      case Fixed32:
        out.WriteLittleEndian32(v.u32[i]);
        break;
      case Fixed64:
        out.WriteLittleEndian64(v.u64[i]);
        break;
      case Strings:
        // CodedOutputStream's WriteString writes only the characters, so the length has to go
        // first for the reader to know where the value ends.
        out.WriteVarint32(static_cast<uint32_t>(v.strings[i].size()));
        out.WriteString(v.strings[i]);
        break;
    }
  }
}

void PbWrite(pbio::CodedOutputStream& out, Kind kind) {
  switch (kind) {
    case Varint32:
      return PbWriteAll<Varint32>(out);
    case Varint64:
      return PbWriteAll<Varint64>(out);
    case ZigZag:
      return PbWriteAll<ZigZag>(out);
    case Fixed32:
      return PbWriteAll<Fixed32>(out);
    case Fixed64:
      return PbWriteAll<Fixed64>(out);
    case Strings:
      return PbWriteAll<Strings>(out);
  }
}

// The same buffer reuse as ours: one array with room for the longest run of values, written from
// its start each time (a reused string would be zero-filled to its capacity on every pass).
void ProtobufWriteBench(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  // 64 bytes per value covers the longest forms: 10 bytes for a varint64, and 40 for a string of
  // 39 characters with its length byte.
  std::vector<uint8_t> buffer(static_cast<size_t>(kCount) * 64);
  for (auto _ : state) {
    {
      // The inner block ends both streams before the buffer is used; out is destroyed first, while
      // the stream it writes to still exists.
      pbio::ArrayOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
      pbio::CodedOutputStream out(&stream);
      PbWrite(out, kind);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void ProtobufReadBench(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  std::string buffer;
  {
    // StringOutputStream grows the string ahead of the data, and the surplus is given back when
    // the coded stream is destroyed. The block must therefore close before buffer.size() is taken
    // as the encoded length.
    pbio::StringOutputStream stream(&buffer);
    pbio::CodedOutputStream out(&stream);
    PbWrite(out, kind);
  }
  for (auto _ : state) {
    pbio::CodedInputStream in(reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<int>(buffer.size()));
    uint64_t sum = 0;
    // One string takes all the values of a pass; ProtobufReadStrings compares this kind of reuse
    // with a new string per value.
    std::string s;
    for (int i = 0; i < kCount; ++i) {
      uint32_t v32 = 0;
      uint64_t v64 = 0;
      switch (kind) {
        case Varint32:
          in.ReadVarint32(&v32);
          sum += v32;
          break;
        case Varint64:
          in.ReadVarint64(&v64);
          sum += v64;
          break;
        case ZigZag:
          in.ReadVarint64(&v64);
          // Undoes the zigzag: 5 gives 2 ^ ~0, which is -3 in unsigned form, the same number
          // OrvexReadBench adds.
          sum += (v64 >> 1) ^ (0 - (v64 & 1));
          break;
        case Fixed32:
          in.ReadLittleEndian32(&v32);
          sum += v32;
          break;
        case Fixed64:
          in.ReadLittleEndian64(&v64);
          sum += v64;
          break;
        case Strings:
          in.ReadVarint32(&v32);
          in.ReadString(&s, static_cast<int>(v32));
          sum += s.size();
          break;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void ProtobufReadStrings(benchmark::State& state) {
  const auto mode = static_cast<StringRead>(state.range(0));
  std::string buffer;
  {
    pbio::StringOutputStream stream(&buffer);
    pbio::CodedOutputStream out(&stream);
    PbWrite(out, Strings);
  }
  std::string reused;
  for (auto _ : state) {
    pbio::CodedInputStream in(reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<int>(buffer.size()));
    uint64_t sum = 0;
    for (int i = 0; i < kCount; ++i) {
      uint32_t n = 0;
      in.ReadVarint32(&n);
      if (mode == Fresh) {
        std::string s;
        in.ReadString(&s, static_cast<int>(n));
        sum += s.size();
        // Makes the new string's contents count as used, so the compiler cannot drop the string
        // and keep only its size.
        benchmark::DoNotOptimize(s.data());
      } else {
        in.ReadString(&reused, static_cast<int>(n));
        sum += reused.size();
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
#endif

}  // namespace

#define WIRE_KINDS ->ArgName("kind")->DenseRange(0, 5)
BENCHMARK(OrvexWriteBench) WIRE_KINDS;
BENCHMARK(OrvexReadBench) WIRE_KINDS;
// mode 0: a new string per value, 1: one string reused, 2: a view (ours only).
BENCHMARK(OrvexReadStrings)->ArgName("mode")->DenseRange(0, 2);
#ifdef ORVEX_BENCH_PROTOBUF
BENCHMARK(ProtobufWriteBench) WIRE_KINDS;
BENCHMARK(ProtobufReadBench) WIRE_KINDS;
// Stops at mode 1, because ProtobufReadStrings has no view branch and would treat mode 2 as the
// reused string.
BENCHMARK(ProtobufReadStrings)->ArgName("mode")->DenseRange(0, 1);
#endif
