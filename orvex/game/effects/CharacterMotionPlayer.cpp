/*
 * Turns a model file and a motion file into a drawn, animated character through three callbacks:
 * Start builds the model and the queue, Update poses the model, OnRenderObject draws it. Without a
 * model file, the last two do nothing.
 */
#include "orvex/game/effects/CharacterMotionPlayer.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"

void CharacterMotionPlayer::Start() {
  engine::CharacterAnimation2D::init();
  if (modelFile) {
    model = engine::CharacterModel2D::loadModel(modelFile->bytes(), modelFile->name());
    for (std::size_t i = 0; i < textureFiles.size(); ++i) model->setTexture(static_cast<int>(i), textureFiles[i]);
    const float w = model->getCanvasWidth();
    // Bottom is w and top is 0, which flips y. With w = 2, canvas x 0 to 2 maps to -1 to 1, and y
    // 0 lands at 1.
    canvasMatrix = engine::Matrix4x4::Ortho(0, w, w, 0, -50, 50);
  }
  motionMgr = std::make_shared<engine::MotionQueue2D>();
  if (motionFile) motion = engine::CharacterMotion2D::loadMotion(motionFile->bytes(), motionFile->name());
}

void CharacterMotionPlayer::Update() {
  if (!model) return;
  model->setMatrix(transform()->localToWorldMatrix() * canvasMatrix);
  if (engine::Application::isPlaying() && motionMgr) {
    if (motionMgr->isFinished() && motion) motionMgr->startMotion(motion);
    motionMgr->updateParam(*model);
  }
  model->update();
}

void CharacterMotionPlayer::OnRenderObject() {
  if (model) model->draw();
}
