#pragma once
// Readers of asset files that modules above the engine add (particle descriptions, language
// packs, ...). A file whose extension is registered loads through its reader when the type asked
// for is one the reader makes, in bundles and the built-in resources alike, and is cached like the
// engine's own kinds: the same path gives the same object while it lives. A reader raises
// InvalidDataException for a bad file; the store adds the file's name. The engine's own kinds
// come first: an extension they read keeps its engine reader for the types that reader makes.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace engine {

class Object;
class TypeInfo;

using AssetReadFn =
    std::function<std::shared_ptr<Object>(const std::string& file, std::span<const std::uint8_t> bytes)>;

// `extension` with its dot, any case (".pex"). Registering an extension again replaces its reader.
void RegisterAssetReader(const std::string& extension, const TypeInfo& type, AssetReadFn read);

}  // namespace engine
