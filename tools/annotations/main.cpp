// orvex-annotations --out DIR: writes the LuaLS annotation files and the luacheck standard of
// every class the binding layer registers by itself (engine classes, collections, extensions).
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "script/Annotations.h"
#include "script/Platform.h"

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: %s --out DIR\n", argv[0]);
    return 2;
  }
  try {
    script::LuaServer server;
    for (const auto& list : script::PlatformLists()) server.Register(list);
    script::WriteAnnotations(server.registry(), out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
