/*
 * Draws nothing by emptying the vertex helper and adding no geometry.
 */
#include "orvex/ui/controls/UIRect.h"

#include "engine/ui/VertexHelper.h"

namespace Orvex {

UIRect::UIRect() { set_useLegacyMeshGeneration(true); }

void UIRect::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

}  // namespace Orvex
