// Template, scene and field readers on arbitrary text. The first byte picks the reader; the rest
// is the file. Every failure must be an engine exception, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/TemplateReader.h"
#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Renderer.h"
#include "engine/ui/UITypes.h"
#include "orvex/ui/views/UIComponentCollection.h"
#include "orvex/ui/views/UIViewRoot.h"
#include "orvex/ui/views/UIViewSettings.h"
#include "orvex/ui/views/UIViewStack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Log::set_consoleEnabled(false);
    // Touch the media kinds so the corpus can name them.
    (void)engine::Camera::StaticType();
    (void)engine::AudioSource::StaticType();
    (void)engine::Animator::StaticType();
    (void)engine::SpriteRenderer::StaticType();
    // And the UI and view kinds, whose value records (styles, pages, drop-down options) are
    // written inline.
    engine::RegisterUITypes();
    (void)Orvex::UIViewRoot::StaticType();
    (void)Orvex::UIViewSettings::StaticType();
    (void)Orvex::UIViewStack::StaticType();
    (void)Orvex::UIComponentCollection::StaticType();
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (data[0] % 3) {
      case 0:
        engine::TemplateReader::ReadTemplate(text, "fuzz.prefab", nullptr);
        break;
      case 1:
        engine::TemplateReader::ReadScene(text, "fuzz.scene", nullptr);
        break;
      default: {
        engine::AudioSource target;
        engine::TemplateReader::ReadFields(text, target, "fuzz.json", nullptr);
      }
    }
  } catch (const engine::Exception&) {}
  return 0;
}
