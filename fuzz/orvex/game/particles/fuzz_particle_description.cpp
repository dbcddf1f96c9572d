// A particle description from outside: the reader either refuses it with InvalidDataException or
// returns a config an emitter can run without crashing or looping forever.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Exception.h"
#include "orvex/game/particles/Particle2D.h"
#include "orvex/game/particles/ParticleDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<Particle2DConfig> config;
  try {
    config = PARTICLE_FORMAT_PEX ? PexConfig::ParsePexConfig(text) : PlistConfig::ParsePlistConfig(text);
  } catch (const engine::InvalidDataException&) {
    return 0;
  }
  // Keep the run short whatever the description asks for.
  if (config->maxParticles > 64) config->maxParticles = 64;
  Particle2D emitter;
  emitter.Init(nullptr, true);
  emitter.SetParticle2DConfigVO(config, true);
  for (int i = 0; i < 4; ++i) emitter.AdvanceTime(0.25f);
  emitter.Stop(false);
  emitter.AdvanceTime(0.25f);
  return 0;
}
