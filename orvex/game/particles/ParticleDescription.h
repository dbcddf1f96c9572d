#pragma once
// The two particle-designer description formats. PexConfig reads the XML format (root
// "particleemitterconfig", values in attributes); PlistConfig reads the property-list format of
// the same data (keys under "plist/dict", each followed by its value element). Both start from a
// default Particle2DConfig and convert what they match; other names are ignored, so a texture
// embedded in a description costs nothing.
//
// The XML is read with pugixml, which processes no DTD, expands no entity beyond the five
// predefined ones and character references, and fetches nothing. A description over
// kMaxDescriptionBytes is refused before parsing. A bad description raises
// engine::InvalidDataException with a clear reason and returns nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Material.h"
#include "orvex/game/particles/Particle2DConfig.h"

inline constexpr std::size_t kMaxDescriptionBytes = 4u << 20;

class PexConfig {
 public:
  static std::shared_ptr<Particle2DConfig> ParsePexConfig(std::string_view pex);
  // A blend factor constant of the graphics standard (0x300..0x307, 0, 1) as the renderer's
  // blend factor; anything else is source alpha.
  static engine::BlendFactor GetBlendFunc(int value);
};

class PlistConfig {
 public:
  static std::shared_ptr<Particle2DConfig> ParsePlistConfig(std::string_view plist);
};

// A particle description file as an asset (`.pex` or `.plist`): its text and the config read from
// it. Hosts that name one on a template and give no config of their own take a copy of it once,
// when the template is read; the emitter itself uses only the hosts' config.
class ParticleDescriptionAsset : public engine::Object {
  ENGINE_OBJECT(ParticleDescriptionAsset, engine::Object, "ParticleDescriptionAsset")
 public:
  // Reads the format the file name's extension names (".pex", else ".plist"); a bad description
  // raises engine::InvalidDataException naming the file.
  static std::shared_ptr<ParticleDescriptionAsset> Read(const std::string& file, std::string_view text);

  const std::string& text() const { return m_Text; }
  const std::shared_ptr<Particle2DConfig>& config() const { return m_Config; }

 private:
  std::string m_Text;
  std::shared_ptr<Particle2DConfig> m_Config;
};
