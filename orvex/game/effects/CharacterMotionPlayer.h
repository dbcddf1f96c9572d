#pragma once
// CharacterMotionPlayer: plays one looping motion of a 2D animated character on the
// character-animation runtime. At start it loads the model from modelFile, gives it the textures
// by position, maps the model's canvas (W wide) to a W by W square with y down (canvasMatrix), and
// loads the motion from motionFile. Every frame the model gets the node's local-to-world matrix
// times canvasMatrix, the motion restarts whenever the queue finished, the queue updates the
// model's parameters and the model updates; after the cameras rendered, the model draws.
#include <memory>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Descriptor.h"
#include "engine/math/Matrix4x4.h"
#include "engine/media/CharacterAnimation.h"

class CharacterMotionPlayer : public engine::Behaviour {
  ENGINE_OBJECT(CharacterMotionPlayer, engine::Behaviour, "CharacterMotionPlayer")
 public:
  std::shared_ptr<engine::CharacterModel2D> model;
  std::shared_ptr<engine::CharacterMotion2D> motion;
  std::shared_ptr<engine::MotionQueue2D> motionMgr;
  engine::Matrix4x4 canvasMatrix = engine::Matrix4x4::identity();
  std::shared_ptr<engine::TextAsset> modelFile;
  std::vector<std::shared_ptr<engine::Texture>> textureFiles;
  std::shared_ptr<engine::TextAsset> motionFile;

  void Start() override;
  void Update() override;
  void OnRenderObject() override;

  static void Describe(engine::Descriptor<CharacterMotionPlayer>& d);
};
