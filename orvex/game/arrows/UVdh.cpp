/*
 * Steps a material through the frames of a texture sheet by moving its texture offset. Start takes
 * the material and sets the scale, and Update does nothing until that has succeeded.
 */
#include "orvex/game/arrows/UVdh.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/media/Renderer.h"

void UVdh::Describe(engine::Descriptor<UVdh>& d) {
  d.Field("scrollSpeed", &UVdh::scrollSpeed)
      .Field("countX", &UVdh::countX)
      .Field("countY", &UVdh::countY)
      .Field("offsetX", &UVdh::offsetX)
      .Field("offsetY", &UVdh::offsetY)
      .Field("singleTexSize", &UVdh::singleTexSize);
}

void UVdh::Start() {
  if (!Usable()) {
    if (!m_Warned) {
      m_Warned = true;
      engine::Log::Warning("UVdh on '" + (node() ? node()->name() : std::string()) + "' needs at least one frame per " +
                           "row and column (countX " + std::to_string(countX) + ", countY " + std::to_string(countY) +
                           "); its material is left as it is");
    }
    return;
  }
  // Replaces whatever value the described field held.
  singleTexSize = engine::Vector2(1.0f / static_cast<float>(countX), 1.0f / static_cast<float>(countY));
  if (auto* renderer = GetComponent<engine::Renderer>()) m_Material = renderer->material();
  if (m_Material) m_Material->set_mainTextureScale(singleTexSize);
}

void UVdh::Update() {
  if (!Usable() || !m_Material) return;
  // At time 1.3 and speed 5 the frame is 6. On a 4 by 4 sheet offsetX is 1.5, which wraps to the
  // third column, and offsetY is -(6 - 2) / 4 / 4 = -0.25, one row on.
  const float f = std::floor(engine::Time::time() * static_cast<float>(scrollSpeed));
  const float columns = static_cast<float>(countX);
  offsetX = f / columns;
  offsetY = -(f - std::fmod(f, columns)) / static_cast<float>(countY) / columns;
  m_Material->SetTextureOffset(engine::Material::kMainTex, engine::Vector2(offsetX, offsetY));
}
