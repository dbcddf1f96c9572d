#include "orvex/shell/ScriptSources.h"

#include <utility>

namespace Orvex {

namespace {

struct Sources {
  ScriptSources::Source fileBytes;
  ScriptSources::Source textAsset;
};

Sources& S() {
  // Never destroyed: scripts may be read late in the process's teardown.
  static Sources* sources = new Sources();
  return *sources;
}

}  // namespace

void ScriptSources::Set(Source fileBytes, Source textAsset) {
  S().fileBytes = std::move(fileBytes);
  S().textAsset = std::move(textAsset);
}

ScriptSources::Source ScriptSources::fileBytes() { return S().fileBytes; }
ScriptSources::Source ScriptSources::textAsset() { return S().textAsset; }

}  // namespace Orvex
