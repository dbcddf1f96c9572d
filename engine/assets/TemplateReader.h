#pragma once
// Reads the template (".prefab") and scene (".scene") JSON formats into node trees that sit
// outside every scene, so loading wakes nothing. docs/templates.md describes the format.
//
// Every fault names the file and the place in it ("UI/Login.prefab: children[1].components[0]
// (engine.AudioSource).fields.volume: expected a number, got a string") and raises
// InvalidDataException; nothing of a failed read is kept. An asset reference that cannot be
// resolved is not a fault of the file: the field stays empty and a warning is logged.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetResolver;
class Node;
class Object;

namespace TemplateReader {

// Deepest nesting of nodes (and of inline records) a file may hold.
inline constexpr int kMaxDepth = 128;

// The template's root node (detached). `file` is the name used in messages; the root's name
// defaults to the file name without folder and extension.
std::shared_ptr<Node> ReadTemplate(std::string_view json, const std::string& file, AssetResolver* assets);
// A scene file's root nodes, in file order (all detached).
std::vector<std::shared_ptr<Node>> ReadScene(std::string_view json, const std::string& file, AssetResolver* assets);

// Sets the described fields of `target` from a JSON object of field values (the "fields" member
// of a component). References may name assets only.
void ReadFields(std::string_view json, Object& target, const std::string& file, AssetResolver* assets);

}  // namespace TemplateReader

}  // namespace engine
