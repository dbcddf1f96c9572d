// The public JSON parsing suite from the shared data folder: every file parses or aborts with a
// number error, and every file a strict reader accepts yields the value that reader gives.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <rapidjson/document.h>
#include <sstream>

#include "engine/base/Exception.h"
#include "orvex/data/JSON.h"

using namespace Orvex;
namespace fs = std::filesystem;

namespace {

// ORVEX_SHARED_DATA has to be defined by the build as the root of the shared data.
fs::path CorpusDir() { return fs::path(ORVEX_SHARED_DATA) / "json" / "conformance" / "test_parsing"; }

std::string ReadFile(const fs::path& p) {
  // Binary mode hands the parser the exact bytes, with no line-end translation. A file that cannot
  // be opened yields an empty text.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Compares our value with RapidJSON's; numbers by value (our reader types them its own way).
::testing::AssertionResult Same(const Value& ours, const rapidjson::Value& strict, const std::string& where) {
  // Each failure carries the path built up by the recursion, such as "name.a[2]", so a mismatch
  // deep in a document can be located.
  auto fail = [&](const std::string& why) { return ::testing::AssertionFailure() << where << ": " << why; };
  if (strict.IsNull()) return ours.IsNull() ? ::testing::AssertionSuccess() : fail("expected null");
  if (strict.IsBool())
    return ours.IsBoolean() && ours.AsBoolean() == strict.GetBool() ? ::testing::AssertionSuccess() : fail("bool");
  if (strict.IsString()) {
    std::string s(strict.GetString(), strict.GetStringLength());
    return ours.IsString() && ours.AsString() == s ? ::testing::AssertionSuccess() : fail("string");
  }
  if (strict.IsNumber()) {
    if (!ours.IsNumber()) return fail("number expected");
    // RapidJSON reports a small non-negative integer as both Int64 and Uint64, so the signed test
    // has to come first. Any number that fits Int64 must not have been typed UInt64 by our reader.
    if (ours.IsInteger() && strict.IsInt64()) {
      if (ours.kind() == ValueKind::UInt64) return fail("sign");
      return ours.AsInt64() == strict.GetInt64() ? ::testing::AssertionSuccess() : fail("integer");
    }
    // Only values above the Int64 maximum get here, and they are compared as decimal text.
    if (ours.IsInteger() && strict.IsUint64())
      return ours.ToString() == std::to_string(strict.GetUint64()) ? ::testing::AssertionSuccess() : fail("unsigned");
    double d = strict.GetDouble();
    // The strict value is narrowed before comparing, because 0.1f and the double 0.1 differ
    // although both came from the text 0.1.
    if (ours.kind() == ValueKind::Single)
      return ours.AsSingle() == static_cast<float>(d) ? ::testing::AssertionSuccess() : fail("float");
    return ours.ToDouble() == d ? ::testing::AssertionSuccess() : fail("double");
  }
  if (strict.IsArray()) {
    if (!ours.IsList() || ours.AsList().size() != strict.Size()) return fail("array size");
    for (rapidjson::SizeType i = 0; i < strict.Size(); ++i) {
      auto r = Same(ours.AsList().items()[i], strict[i], where + "[" + std::to_string(i) + "]");
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  // Objects: a repeated key keeps the last value.
  std::map<std::string, const rapidjson::Value*> last;
  // Later members overwrite earlier ones in the map, so {"a":1,"a":2} is expected to have size 1
  // and the value 2.
  for (auto it = strict.MemberBegin(); it != strict.MemberEnd(); ++it)
    last[std::string(it->name.GetString(), it->name.GetStringLength())] = &it->value;
  // Equal sizes plus a successful lookup of each expected key rule out extra keys on our side.
  if (!ours.IsDictionary() || ours.AsDictionary().size() != last.size()) return fail("object size");
  for (auto& [k, v] : last) {
    const Value* mine = ours.AsDictionary().Find(k);
    if (!mine) return fail("missing key " + k);
    auto r = Same(*mine, *v, where + "." + k);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(JSONConformance, EveryFileParsesOrAbortsWithANumberError) {
  // An absent data folder skips the test instead of failing it.
  if (!fs::is_directory(CorpusDir())) GTEST_SKIP() << "JSON conformance corpus not found at " << CorpusDir();
  int files = 0, compared = 0;
  for (auto& entry : fs::directory_iterator(CorpusDir())) {
    const std::string name = entry.path().filename().string();
    const std::string text = ReadFile(entry.path());
    ++files;
    Value ours;
    bool aborted = false;
    // The two number errors are accepted outcomes here; any other standard exception is recorded
    // and the loop moves on to the next file.
    try {
      ours = JSON::Parse(text);
    } catch (const engine::FormatException&) {
      aborted = true;
    } catch (const engine::OverflowException&) {
      aborted = true;
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": unexpected failure " << e.what();
      continue;
    }
    // Only names that start with "y_" mark texts a parser must accept. The rest have done their
    // part by ending in one of the permitted ways.
    if (name.rfind("y_", 0) != 0) continue;
    rapidjson::Document strict;
    // Full precision is needed because doubles are compared exactly. Stopping when done makes the
    // strict reader ignore text after the first value, as ours does.
    strict.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseStopWhenDoneFlag>(text.data(), text.size());
    if (strict.HasParseError()) continue;  // RapidJSON's own gaps (it refuses some valid surrogate texts)
    EXPECT_FALSE(aborted) << name;
    if (!aborted) {
      EXPECT_TRUE(Same(ours, strict, name));
      ++compared;
    }
  }
  // Without these two checks an empty folder, or one where nothing was comparable, would pass
  // unnoticed.
  EXPECT_GT(files, 0);
  EXPECT_GT(compared, 0);  // the strict comparison really ran
}
