#pragma once
// engine::ScenePainter: the scene as the main camera sees it, drawn before the overlay canvases.
//  - What is drawn: every enabled MeshRenderer on an active node whose layer is in the main
//    camera's culling mask (and in the paint options' visible layers), with the mesh of its
//    node's MeshFilter and its first material. No main camera: nothing.
//  - Order: sorting layer (in the order of sortingLayers(), unknown names as "Default"), sorting
//    order, the material's render queue, then far to near (depth of the node along the camera's
//    view); equal keys keep the order the renderers were found in.
//  - How: each vertex goes from the node's local space through the camera to pixels, unless the
//    material's shader names a vertex program (RegisterVertexProgram) that places it instead.
//    Triangles are textured by "_MainTex" (coordinates times its scale plus its offset, then the
//    texture's wrap mode), tinted by the vertex colours and the material's "_Color", and blended
//    with the material's blend factors. A triangle with a vertex behind the camera is skipped.
//  - Built-in programs: "Orvex/ScreenNumber" places a vertex at (viewport x * width + x,
//    viewport y * height + y) pixels, taking the entry of the material's "_NumVars" array at the
//    vertex's z (its slot) and multiplying the vertex alpha by the entry's w; w = 0 (or a slot
//    outside the array) draws nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/CanvasPainter.h"
#include "engine/render/Rasterizer.h"

namespace engine {

class Camera;

// What a vertex program is given: the camera, the node's local-to-world matrix, the material and
// the size of the image drawn into.
struct SceneProgramContext {
  const Camera& camera;
  const Matrix4x4& localToWorld;
  const Material& material;
  float width = 0;
  float height = 0;
};

// Places one vertex: writes its pixel position and colour into `out` (texture coordinates are
// filled in afterwards) and answers whether it is drawn at all.
using VertexProgram = std::function<bool(const SceneProgramContext&, Vector3 position, Color color, RasterVertex& out)>;

class ScenePainter {
 public:
  // Draws the main camera's view of every loaded scene (and the persistent one) into target.
  static void Paint(PixelBuffer& target, const PaintOptions& options = {});

  // The program used for materials whose shader has this name; replaces an earlier one.
  static void RegisterVertexProgram(const std::string& shader, VertexProgram program);
  static bool HasVertexProgram(const std::string& shader);

  // Sorting layer names from back to front; "Default" when never set.
  static const std::vector<std::string>& sortingLayers();
  static void SetSortingLayers(std::vector<std::string> names);
  // The position of a sorting layer in that order; an unknown name counts as "Default".
  static int SortingLayerValue(const std::string& name);
};

}  // namespace engine
