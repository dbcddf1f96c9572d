#pragma once
// engine::CanvasPainter: the software renderer of the UI. Draws root canvases (lowest sorting
// order first) into an RGBA image the size of the screen, each graphic in its draw depth:
//   meshes of the canvas renderers, sampled bilinearly from the graphic's texture (sprite or
//   material texture) and tinted by vertex colour and the renderer's colour;
//   texts laid out with their font (DejaVu Sans when none) over their rect;
//   faded by the alpha of the canvas groups above them; texts with their shadows and outlines
//   beneath them (mesh graphics have theirs in the mesh);
//   clipped by every rect mask and mask above them; culled graphics, inactive nodes, disabled
//   graphics and nodes on layers outside `visibleLayers` are skipped, and a camera-mode root
//   canvas with a camera draws only the layers in that camera's culling mask.
// Overlay canvases map world units to pixels one to one (origin bottom-left). PaintScreen draws
// the scene through the main camera first (ScenePainter), under every canvas.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace engine {

class Canvas;

struct PaintOptions {
  std::uint32_t visibleLayers = 0xFFFFFFFFu;  // bit n set: nodes on layer n are drawn
  Rgba8 clearColor{0, 0, 0, 255};
};

class CanvasPainter {
 public:
  // Runs the pending canvas update, draws the scene, then every enabled root canvas.
  static PixelBuffer PaintScreen(const PaintOptions& options = {});
  // Draws one root canvas into target (no clearing).
  static void Paint(Canvas& root, PixelBuffer& target, const PaintOptions& options = {});
  // PaintScreen written to a PNG file; throws IOException when the file cannot be written.
  static void Screenshot(const std::string& path, const PaintOptions& options = {});
};

// Screenshots from the frame loop: every N frames and/or at listed frames, into a folder as
// "frame_00012.png". Install registers a render hook and switches rendering on.
class ScreenCapture {
 public:
  static void Install(const std::string& outDir, int everyNFrames, std::vector<int> atFrames,
                      const PaintOptions& options = {});
  static void Uninstall();
  static std::string FileNameFor(int frame);
};

}  // namespace engine
