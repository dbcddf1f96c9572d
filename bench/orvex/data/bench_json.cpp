// JSON.Parse into Value on the three usual documents, side by side with RapidJSON's DOM (default
// and with its full-precision flag, the fair exactly rounded peer), nlohmann::json and simdjson's
// DOM (the ceiling), in MB/s of JSON text with heap allocations per parse; and JSON.Stringify
// against RapidJSON's Writer on the same documents, in documents per second and bytes written.
//
// The documents are canada.json, citm_catalog.json and twitter.json, read from the folder named
// by ORVEX_JSON_DOCS, else from json/bench under ORVEX_SHARED_DATA (environment first, then the
// build's setting).
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>

#ifdef ORVEX_BENCH_SIMDJSON
#include <simdjson.h>
#endif

#include "bench/support/CountNew.h"
#include "orvex/data/JSON.h"

namespace {

namespace fs = std::filesystem;

fs::path DocumentFolder() {
  if (const char* docs = std::getenv("ORVEX_JSON_DOCS"); docs && *docs) return docs;
  if (const char* shared = std::getenv("ORVEX_SHARED_DATA"); shared && *shared)
    return fs::path(shared) / "json" / "bench";
  return fs::path(ORVEX_SHARED_DATA) / "json" / "bench";
}

const std::string& Document(const char* name) {
  static std::map<std::string, std::string> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::ifstream in(DocumentFolder() / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return cache[name] = ss.str();
}

bool Load(benchmark::State& state, const char* name, const std::string*& text) {
  text = &Document(name);
  if (text->empty()) {
    static bool told = false;
    if (!told) {
      std::fprintf(stderr,
                   "bench_json: %s not found in %s; set ORVEX_JSON_DOCS to the folder of canada.json, "
                   "citm_catalog.json and twitter.json, or ORVEX_SHARED_DATA to the shared data folder\n",
                   name, DocumentFolder().c_str());
      told = true;
    }
    state.SkipWithError("benchmark document not found (see the message above)");
    return false;
  }
  return true;
}

// Runs one parse per iteration and reports bytes and allocations per parse.
template <class Parse>
void Measure(benchmark::State& state, const std::string& text, Parse&& parse) {
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = static_cast<long long>(bench::AllocationCount());
    parse();
    allocations += static_cast<long long>(bench::AllocationCount()) - before;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["allocs_per_parse"] =
      state.iterations() ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0.0;
}

void OrvexParse(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  Measure(state, *text, [&] {
    Orvex::Value v = Orvex::JSON::Parse(*text);
    benchmark::DoNotOptimize(v);
  });
}

template <unsigned Flags>
void RapidParse(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  Measure(state, *text, [&] {
    rapidjson::Document d;
    d.Parse<Flags>(text->data(), text->size());
    benchmark::DoNotOptimize(d);
  });
}
void RapidParseDefault(benchmark::State& state, const char* name) {
  RapidParse<rapidjson::kParseDefaultFlags>(state, name);
}
void RapidParseFullPrecision(benchmark::State& state, const char* name) {
  RapidParse<rapidjson::kParseFullPrecisionFlag>(state, name);
}

void NlohmannParse(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  Measure(state, *text, [&] {
    auto j = nlohmann::json::parse(*text);
    benchmark::DoNotOptimize(j);
  });
}

#ifdef ORVEX_BENCH_SIMDJSON
void SimdjsonParse(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  // simdjson's DOM parser is meant to be reused; its input needs padding, copied once.
  simdjson::padded_string padded(*text);
  simdjson::dom::parser parser;
  Measure(state, *text, [&] {
    simdjson::dom::element doc;
    auto error = parser.parse(padded).get(doc);
    benchmark::DoNotOptimize(error);
    benchmark::DoNotOptimize(doc);
  });
}
#endif

// Stringify: documents per second, and bytes written per document as a counter. Ours writes the
// reader's output format (floats with 7 significant digits, non-ASCII as \u escapes); RapidJSON
// writes shortest round-trip doubles and UTF-8 as it is, so the byte counts differ and both are
// shown.
void OrvexStringify(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  Orvex::Value v = Orvex::JSON::Parse(*text);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = Orvex::JSON::Stringify(v);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_written"] = static_cast<double>(bytes);
}

void RapidStringify(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  rapidjson::Document d;
  d.Parse(text->data(), text->size());
  size_t bytes = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    d.Accept(writer);
    bytes = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_written"] = static_cast<double>(bytes);
}

}  // namespace

#define JSON_DOCS(fn)                                       \
  BENCHMARK_CAPTURE(fn, canada, "canada.json");             \
  BENCHMARK_CAPTURE(fn, citm_catalog, "citm_catalog.json"); \
  BENCHMARK_CAPTURE(fn, twitter, "twitter.json")

JSON_DOCS(OrvexParse);
JSON_DOCS(RapidParseDefault);
JSON_DOCS(RapidParseFullPrecision);
JSON_DOCS(NlohmannParse);
#ifdef ORVEX_BENCH_SIMDJSON
JSON_DOCS(SimdjsonParse);
#endif
JSON_DOCS(OrvexStringify);
JSON_DOCS(RapidStringify);
