// JSON.Parse into Value against RapidJSON's DOM and nlohmann::json on the three usual documents,
// and JSON.Stringify against RapidJSON's Writer, in MB/s of JSON text.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>

#include "orvex/data/JSON.h"

namespace {

// Each document is read from disk once per process and kept in the static map. The returned
// reference stays valid while other names are added, because std::map does not move its entries. A
// file that cannot be opened is cached as an empty text, which Load reports.
const std::string& Document(const char* name) {
  static std::map<std::string, std::string> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::ifstream in(std::filesystem::path(ORVEX_SHARED_DATA) / "json" / "bench" / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return cache[name] = ss.str();
}

// On false the run is already marked as skipped, and the caller must return before its timing
// loop.
bool Load(benchmark::State& state, const char* name, const std::string*& text) {
  text = &Document(name);
  if (text->empty()) {
    state.SkipWithError("benchmark document not found under the shared data folder");
    return false;
  }
  return true;
}

void OrvexParse(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  for (auto _ : state) {
    // The tree is also freed inside the loop, so the time covers building and destroying it, as it
    // does for the two peers.
    Orvex::Value v = Orvex::JSON::Parse(*text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

void RapidParse(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  for (auto _ : state) {
    rapidjson::Document d;
    // This overload leaves the source text untouched, so the cached document can be parsed again
    // in the next iteration.
    d.Parse(text->data(), text->size());
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

void NlohmannParse(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  for (auto _ : state) {
    auto j = nlohmann::json::parse(*text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}

void OrvexStringify(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  // Parsed once before the loop, so only the writing is timed.
  Orvex::Value v = Orvex::JSON::Parse(*text);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = Orvex::JSON::Stringify(v);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  // The rate counts the text written, not the file read: a document with whitespace gives fewer
  // bytes when written compactly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void RapidStringify(benchmark::State& state, const char* name) {
  const std::string* text;
  if (!Load(state, name, text)) return;
  rapidjson::Document d;
  d.Parse(text->data(), text->size());
  size_t bytes = 0;
  for (auto _ : state) {
    // A new buffer each time makes its growth part of the cost, like the new string in
    // OrvexStringify.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    d.Accept(writer);
    bytes = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

}  // namespace

// The last line has no semicolon, so each use below supplies it.
#define JSON_DOCS(fn)                                       \
  BENCHMARK_CAPTURE(fn, canada, "canada.json");             \
  BENCHMARK_CAPTURE(fn, citm_catalog, "citm_catalog.json"); \
  BENCHMARK_CAPTURE(fn, twitter, "twitter.json")

JSON_DOCS(OrvexParse);
JSON_DOCS(RapidParse);
JSON_DOCS(NlohmannParse);
JSON_DOCS(OrvexStringify);
JSON_DOCS(RapidStringify);
