// The atlases: the replacement chain, the packed atlas's name map and the virtual atlas's paths.
#include <array>

#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "orvex/assets/Assets.h"
#include "orvex/ui/controls/UIAtlas.h"
#include "orvex/ui/controls/UIVirtualAtlas.h"

namespace Orvex {

// Both fields are shared by the packed and the virtual atlas. m_SpriteNames holds sprite names in
// the first and paths in the second.
void UIAtlasBase::Describe(engine::Descriptor<UIAtlasBase>& d) {
  d.Field("replacement", &UIAtlasBase::replacement).Field("m_SpriteNames", &UIAtlasBase::m_SpriteNames);
}

namespace {
// A shared pointer can still hold an object that is no longer alive, so both are checked; a dead
// replacement counts as none.
bool Present(const std::shared_ptr<UIAtlasBase>& atlas) { return atlas && atlas->alive(); }
}  // namespace

// Returns the last atlas of the chain, or this one if it has no replacement. For A to B to C, two
// rounds move to C and the third returns it.
const UIAtlasBase& UIAtlasBase::ResolveReplacement() const {
  // Chains are short; walking a few links beats any bookkeeping. Only a chain longer than any
  // real one is checked for a cycle.
  constexpr int kPlainSteps = 16;
  const UIAtlasBase* at = this;
  for (int i = 0; i < kPlainSteps; ++i) {
    if (!Present(at->replacement)) return *at;
    at = at->replacement.get();
    // A chain that returns to its start is caught at once, without using up the remaining steps.
    if (at == this) return WalkCycle();
  }
  // Sixteen links passed: either a long chain or a loop that leaves out this atlas. The careful
  // walk starts over and handles both.
  return WalkCycle();
}

// The careful walk: remembers every atlas passed and stops before the first repeat.
const UIAtlasBase& UIAtlasBase::WalkCycle() const {
  // Starts with this atlas, so a link straight back to it counts as a repeat.
  std::vector<const UIAtlasBase*> seen{this};
  const UIAtlasBase* at = this;
  while (Present(at->replacement)) {
    const UIAtlasBase* next = at->replacement.get();
    bool repeat = false;
    for (const UIAtlasBase* s : seen) repeat = repeat || s == next;
    if (repeat) {
      if (!m_CycleReported) {
        // Set once for each starting atlas, so that repeated sprite lookups do not fill the log.
        m_CycleReported = true;
        engine::Log::Warning("UIAtlasBase: the replacements of " + name() + " come back to " + next->name() +
                             "; sprites come from " + at->name());
      }
      // For A to B to C and back to B, this is C, the last atlas before the repeat.
      return *at;
    }
    seen.push_back(next);
    at = next;
  }
  return *at;
}

std::shared_ptr<engine::Sprite> UIAtlasBase::GetSprite(std::string_view name) const {
  return ResolveReplacement().GetSpriteByName(name);
}

const std::vector<std::shared_ptr<engine::Sprite>>* UIAtlasBase::sprites() const {
  return ResolveReplacement().GetSprites();
}

void UIAtlas::Describe(engine::Descriptor<UIAtlas>& d) { d.Field("m_Sprites", &UIAtlas::m_Sprites); }

std::shared_ptr<engine::Sprite> UIAtlas::GetSpriteByName(std::string_view name) const {
  auto it = m_SpriteDict.find(name);
  return it == m_SpriteDict.end() ? nullptr : it->second;
}

void UIAtlas::OnAfterDeserialize() {
  // Cleared before the size check, so a mismatch leaves an empty map rather than old entries.
  m_SpriteDict.clear();
  if (m_SpriteNames.size() != m_Sprites.size())
    throw engine::InvalidDataException(engine::Format(
        "there are {0} keys and {1} values after deserialization. Make sure that both key and value types are "
        "serializable.",
        m_SpriteNames.size(), m_Sprites.size()));
  m_SpriteDict.reserve(m_SpriteNames.size());
  // From the last index down, so that the first of equal names is the one kept.
  for (size_t i = m_SpriteNames.size(); i-- > 0;) m_SpriteDict.insert_or_assign(m_SpriteNames[i], m_Sprites[i]);
}

void UIAtlas::SetSprites(std::vector<std::string> names, std::vector<std::shared_ptr<engine::Sprite>> sprites) {
  m_SpriteNames = std::move(names);
  m_Sprites = std::move(sprites);
  // Rebuilds the map by the same route as loading, so lists of different lengths throw here too.
  OnAfterDeserialize();
}

void UIVirtualAtlas::Describe(engine::Descriptor<UIVirtualAtlas>& d) {
  d.Field("m_DirectoryName", &UIVirtualAtlas::m_DirectoryName)
      .Field("m_ExtensionName", &UIVirtualAtlas::m_ExtensionName);
}

void UIVirtualAtlas::OnAfterDeserialize() {
  m_SpriteDict.clear();
  // The file name without its extension is the key. Of equal names the last path wins, the reverse
  // of UIAtlas.
  for (const std::string& path : m_SpriteNames)
    m_SpriteDict.insert_or_assign(engine::Path::GetFileNameWithoutExtension(path), path);
}

void UIVirtualAtlas::SetPaths(std::vector<std::string> paths, std::string directoryName, std::string extensionName) {
  m_SpriteNames = std::move(paths);
  m_DirectoryName = std::move(directoryName);
  m_ExtensionName = std::move(extensionName);
  OnAfterDeserialize();
}

std::shared_ptr<engine::Sprite> UIVirtualAtlas::GetSpriteByName(std::string_view name) const {
  // Without a directory, only listed names are found. With one, the list is not consulted and the
  // path is built from the name.
  if (m_DirectoryName.empty()) {
    auto it = m_SpriteDict.find(name);
    return it == m_SpriteDict.end() ? nullptr : Assets::Load<engine::Sprite>(it->second);
  }
  std::string path;
  path.reserve(m_DirectoryName.size() + 1 + name.size() + m_ExtensionName.size());
  // No dot is added, so the extension must bring its own: "icons", "coin" and ".png" give
  // "icons/coin.png".
  path.append(m_DirectoryName).append("/").append(name).append(m_ExtensionName);
  return Assets::Load<engine::Sprite>(path);
}

}  // namespace Orvex
