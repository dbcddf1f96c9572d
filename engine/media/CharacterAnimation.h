#pragma once
// The 2D character-animation runtime stand-in: a model with textures and a matrix, motions, and a
// motion queue that plays one motion at a time. Nothing is drawn; every call is counted so tests
// see what the player did. Model and motion data are small JSON documents of our own:
//   model:  {"canvasWidth": 1024, "canvasHeight": 1024, "textureCount": 2}
//   motion: {"duration": 2.5}
// Damaged data raises InvalidDataException naming the file.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class CharacterAnimation2D {
 public:
  // Starts the runtime; calling it again is harmless.
  static void init();
  static bool initialized();
};

class CharacterModel2D {
 public:
  static std::shared_ptr<CharacterModel2D> loadModel(std::span<const std::uint8_t> bytes,
                                                     const std::string& name = "model");

  float getCanvasWidth() const { return m_CanvasWidth; }
  float getCanvasHeight() const { return m_CanvasHeight; }
  int textureCount() const { return m_TextureCount; }
  // Indices outside the model's texture count are ignored.
  void setTexture(int index, std::shared_ptr<Texture> texture);
  const std::vector<std::shared_ptr<Texture>>& textures() const { return m_Textures; }
  void setMatrix(const Matrix4x4& m) { m_Matrix = m; }
  const Matrix4x4& matrix() const { return m_Matrix; }
  void update() { ++m_UpdateCount; }
  void draw() { ++m_DrawCount; }

  int updateCount() const { return m_UpdateCount; }
  int drawCount() const { return m_DrawCount; }
  // Seconds into the motion last applied by a motion queue.
  float motionTime() const { return m_MotionTime; }

 private:
  friend class MotionQueue2D;
  float m_CanvasWidth = 0;
  float m_CanvasHeight = 0;
  int m_TextureCount = 0;
  std::vector<std::shared_ptr<Texture>> m_Textures;
  Matrix4x4 m_Matrix = Matrix4x4::identity();
  int m_UpdateCount = 0;
  int m_DrawCount = 0;
  float m_MotionTime = 0;
};

class CharacterMotion2D {
 public:
  static std::shared_ptr<CharacterMotion2D> loadMotion(std::span<const std::uint8_t> bytes,
                                                       const std::string& name = "motion");
  float duration() const { return m_Duration; }

 private:
  float m_Duration = 0;
};

// Plays motions on the game clock.
class MotionQueue2D {
 public:
  void startMotion(std::shared_ptr<CharacterMotion2D> motion);
  bool isFinished() const;
  // Applies the playing motion to the model; false when nothing plays.
  bool updateParam(CharacterModel2D& model);
  int startCount() const { return m_StartCount; }

 private:
  std::shared_ptr<CharacterMotion2D> m_Motion;
  float m_StartTime = 0;
  int m_StartCount = 0;
};

}  // namespace engine
