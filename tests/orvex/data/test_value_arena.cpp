// Parsed documents live in one arena: a parse makes a handful of allocations whatever the number
// of values, the values behave as any others afterwards, and the memory goes back with the last.
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <thread>

#include "orvex/data/JSON.h"

namespace {
std::atomic<long> g_News{0}, g_Deletes{0};
}  // namespace

void* operator new(size_t size) {
  g_News.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  if (p) g_Deletes.fetch_add(1, std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

using namespace Orvex;

namespace {

// A document like a map's outline: n points as [x, y] lists, named features with short strings.
std::string Document(int n) {
  std::string text = "{\"type\":\"FeatureCollection\",\"features\":[";
  for (int i = 0; i < n; ++i) {
    if (i) text += ',';
    text += "{\"name\":\"feature number " + std::to_string(i) + "\",\"id\":" + std::to_string(i) + ",\"point\":[" +
            std::to_string(i * 0.25) + "," + std::to_string(-i * 1.5) + "]}";
  }
  return text + "]}";
}

struct Count {
  long news, deletes;
};

Count Allocations(const std::string& text) {
  const long n0 = g_News.load(), d0 = g_Deletes.load();
  {
    Value v = JSON::Parse(text);
    EXPECT_TRUE(v.IsDictionary());
  }
  return {g_News.load() - n0, g_Deletes.load() - d0};
}

}  // namespace

TEST(ValueArena, OneArenaPerParsedDocument) {
  struct Case {
    int features;
    long most;  // allocations of the whole parse, the reader's own stacks included
  } cases[] = {{1, 4}, {100, 8}, {2000, 20}, {8000, 24}};
  for (auto& c : cases) {
    const std::string text = Document(c.features);
    Allocations(text);  // warm any lazily built tables
    const Count count = Allocations(text);
    EXPECT_LE(count.news, c.most) << c.features << " features, " << c.features * 6 << " values";
    EXPECT_EQ(count.news, count.deletes) << "everything goes back with the document";
  }
}

TEST(ValueArena, PartsOutliveTheDocumentAndChangeLikeAnyValue) {
  Value features, point, name;
  {
    Value doc = JSON::Parse(Document(50));
    features = doc["features"];
    point = features[7]["point"];
    name = features[3]["name"];
  }
  // The document is gone; the parts it shared keep its memory alive.
  EXPECT_EQ(name, Value("feature number 3"));
  EXPECT_EQ(point, JSON::Parse("[1.75,-10.5]"));
  ASSERT_EQ(features.AsList().size(), 50u);

  // A parsed list grows out of its arena block; the old items keep their values.
  List& list = point.AsList();
  for (int i = 0; i < 100; ++i) list.Add(Value(i));
  list.Insert(0, Value("first"));
  list.RemoveAt(1);
  ASSERT_EQ(list.size(), 102u);
  EXPECT_EQ(list[0], Value("first"));
  EXPECT_EQ(list[1], Value(-10.5f));
  EXPECT_EQ(list[100], Value(98));
  EXPECT_EQ(list[101], Value(99));

  // A parsed dictionary, small and large (hashed), takes new keys, replaces and removes.
  Dictionary& member = features[9].AsDictionary();
  member.Set("extra", Value(true));
  member.Set("id", Value("nine"));
  EXPECT_TRUE(member.Remove("name"));
  EXPECT_EQ(JSON::Stringify(features[9]), "{\"id\":\"nine\",\"point\":[2.25,-13.5],\"extra\":true}");
  std::string wide = "{";
  for (int i = 0; i < 60; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i % 40) + "\":" + std::to_string(i);
  Value big = JSON::Parse(wide + "}");
  Dictionary& d = big.AsDictionary();
  ASSERT_EQ(d.size(), 40u);  // repeated keys keep their first place and their last value
  EXPECT_EQ(d.entries()[0].first, "k0");
  EXPECT_EQ(d.Get("k0"), Value(40));
  EXPECT_EQ(d.Get("k39"), Value(39));
  for (int i = 40; i < 100; ++i) d.Set("n" + std::to_string(i), Value(i));
  EXPECT_EQ(d.Get("n99"), Value(99));
  EXPECT_EQ(d.Get("k19"), Value(59));
  EXPECT_TRUE(d.Remove("k5"));
  EXPECT_FALSE(d.Contains("k5"));
  EXPECT_EQ(d.size(), 99u);
}

TEST(ValueArena, PartsReleasedOnOtherThreads) {
  // Every part of one document released on its own thread, in any order, frees it exactly once
  // (the sanitizers see a double free or a leak).
  for (int round = 0; round < 20; ++round) {
    Value doc = JSON::Parse(Document(64));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      Value part = doc["features"][static_cast<size_t>(t * 16)];
      threads.emplace_back([part = std::move(part)]() mutable {
        Value copy = part;
        part = Value();
        EXPECT_TRUE(copy.IsDictionary());
      });
    }
    doc = Value();
    for (auto& th : threads) th.join();
  }
}

TEST(ValueArena, FailedParsesLoseNothing) {
  // A number error aborts the parse midway; a reviver keeps and drops values as it likes.
  const long n0 = g_News.load(), d0 = g_Deletes.load();
  EXPECT_ANY_THROW(JSON::Parse("[{\"a\":[1,2,\"x\"]},[3,4],1.5.5]"));
  EXPECT_ANY_THROW(JSON::Parse("{\"a\":\"" + std::string(100, 'z') + "\",\"b\":-}"));
  EXPECT_EQ(g_News.load() - n0, g_Deletes.load() - d0);
  Value kept;
  JSON::Reviver reviver = [&](const std::string& key, const Value& v) -> Value {
    if (key == "keep") kept = v;
    return key == "drop" ? Value() : v;
  };
  Value v = JSON::Parse("{\"keep\":[\"k\"],\"drop\":{\"x\":[1]},\"z\":2}", reviver);
  v = Value();
  EXPECT_EQ(kept, JSON::Parse("[\"k\"]"));
}
