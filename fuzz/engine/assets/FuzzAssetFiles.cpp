// The asset file formats a bundle or the built-in folder holds: materials, meshes, image and
// audio files with their import settings, and the 2D character runtime's data. The first byte
// picks the format; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/media/CharacterAnimation.h"

namespace {

// A store over files held in memory.
class MemoryStore : public engine::AssetStore {
 public:
  MemoryStore() : AssetStore("fuzz") {}
  // Filled by the fuzz target before it calls LoadPath; the two overrides below look only here, so
  // nothing is read from disk through them.
  std::map<std::string, std::vector<std::uint8_t>> files;
  bool HasFile(const std::string& f) const override { return files.count(f) > 0; }
  // An absent name gives nullopt, while a file that is present but empty gives an empty vector.
  // The bytes are returned as a copy, so the map keeps its own.
  std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& f) const override {
    auto it = files.find(f);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  // Always null: a reference that the map can't satisfy finds nothing elsewhere.
  std::shared_ptr<engine::Object> ResolveElsewhere(const std::string&, const engine::TypeInfo&) override {
    return nullptr;
  }
};

// A valid 1x1 PNG, so that import settings get to be read.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
    0x56, 0xc7, 0x2f, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The initializer of a static local runs once per process, so the console log is turned off on
  // the first input only.
  static bool quiet = [] {
    engine::Log::set_consoleEnabled(false);
    return true;
  }();
  (void)quiet;
  // Without a first byte there is no format to pick, and data[0] below would read past the end.
  if (size == 0) return 0;
  // A one-byte input gives an empty body, so each format also meets an empty file.
  std::vector<std::uint8_t> body(data + 1, data + size);
  MemoryStore store;
  try {
    // The remainder is 0 to 7: a first byte of 10 gives 2, the sprite with import settings.
    switch (data[0] % 8) {
      case 0:
        store.files["a.mat"] = body;
        // Gives the material under test a valid image to refer to, under the name t.png.
        store.files["t.png"] = kPng;
        store.LoadPath("a.mat", engine::Material::StaticType());
        break;
      case 1:
        store.files["a.mesh"] = body;
        store.LoadPath("a.mesh", engine::Mesh::StaticType());
        break;
      case 2:
        store.files["s.png"] = kPng;
        // Here the image is fixed and the input is its settings; case 3 does the reverse.
        store.files["s.png.meta"] = body;
        store.LoadPath("s.png", engine::Sprite::StaticType());
        store.LoadPath("s.png#b", engine::Sprite::StaticType());
        break;
      case 3:
        store.files["s.png"] = body;
        store.LoadPath("s.png", engine::Sprite::StaticType());
        break;
      case 4:
        store.files["a.ogg"] = body;
        store.LoadPath("a.ogg", engine::AudioClip::StaticType());
        break;
      case 5:
        // Just the 12-byte RIFF/WAVE header with no chunks after it; the input serves as its
        // settings, and as the whole audio file in b.wav.
        store.files["a.wav"] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        store.files["a.wav.meta"] = body;
        store.files["b.wav"] = body;
        store.LoadPath("a.wav", engine::AudioClip::StaticType());
        store.LoadPath("b.wav", engine::AudioClip::StaticType());
        break;
      case 6:
        // These loaders take the bytes directly, so the store stays empty.
        engine::CharacterModel2D::loadModel(body);
        engine::CharacterMotion2D::loadMotion(body);
        break;
      // Reached only for remainder 7.
      default:
        store.files["f.ttf"] = body;
        store.LoadPath("f.ttf", engine::Font::StaticType());
    }
  } catch (const engine::Exception&) {}
  return 0;
}
