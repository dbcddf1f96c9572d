#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"

namespace engine {
class Graphic;
class Material;
}  // namespace engine

namespace Orvex {

// What every part of the framework leans on: the application's folders, the one persistent
// framework node "__ORVEX__" on which the framework's behaviours live, the application-wide
// events, and a few node utilities. Made on first use: the data folders are created and the
// framework node with its OrvexBehaviour is put in place.
class OrvexHelper {
 public:
  class OrvexBehaviour;

  static constexpr const char* version = "3.2.0";
  static constexpr const char* OrvexAssetIndexName = "OrvexAssetIndex";
  static constexpr const char* OrvexUpdateIndexName = "OrvexUpdateIndex";

  // Subscribers run in the order they subscribed.
  static engine::Event<int, int>& onScreenSizeChanged();
  static engine::Event<>& onReload();
  // First stage of a reload, before onReload; for the framework's own resets.
  static engine::Event<>& onInternalReload();
  static engine::Event<>& onAppQuit();
  static engine::Event<bool>& onAppPause();
  static engine::Event<bool>& onAppFocus();
  static engine::Event<bool>& onBackButtonPressed();

  static std::string persistentDataPath();
  static std::string dataPath();
  static std::string assetsPath();
  static std::string staticAssetsPath();

  // Adds a new behaviour of type T to the framework node.
  template <class T>
  static T* CreateModule() {
    return OrvexObject()->AddComponent<T>();
  }

  // Schedules one reload for the next frame: onInternalReload, then onReload. Asking again
  // before it has run changes nothing.
  static void Reload();

  // Sets the render layer of node and of every descendant, inactive ones included.
  static void SetLayer(engine::Node* node, int layer);

  // Grays every UI graphic under root (its own included, inactive ones too), or one graphic:
  // a graphic showing its default material gets grayMat, one showing grayMat gets its default
  // back when gray is false; a graphic with any other material is left as it is. The forms
  // without grayMat use defaultUIGrayMaterial.
  static void SetGray(engine::Node* root, bool gray);
  static void SetGray(engine::Node* root, bool gray, const std::shared_ptr<engine::Material>& grayMat);
  static void SetGray(engine::Graphic* graphic, bool gray);
  static void SetGray(engine::Graphic* graphic, bool gray, const std::shared_ptr<engine::Material>& grayMat);
  // The built-in material "Materials/UIDefaultGray", loaded again once the loaded one is gone.
  static std::shared_ptr<engine::Material> defaultUIGrayMaterial();

  // Runs a frame-stepped routine on OrvexBehaviour, so it survives scene loads. Returns null and
  // starts nothing once that behaviour is gone.
  static std::shared_ptr<engine::Coroutine> StartCoroutine(std::unique_ptr<engine::RoutineBody> routine);
  static void StopCoroutine(const std::shared_ptr<engine::Coroutine>& routine);

  // The back-key dispatch to the view roots: whether a view consumed the key. Until the view
  // framework installs itself, nothing consumes it.
  using BackButtonHandler = std::function<bool()>;
  static void SetBackButtonHandler(BackButtonHandler handler);

  // The framework node and its behaviour (made on first use).
  static engine::Node* OrvexObject();
  static OrvexBehaviour* orvexBehaviour();
};

// Turns the engine's application callbacks and the back key into OrvexHelper's events.
class OrvexHelper::OrvexBehaviour : public engine::Behaviour {
  ENGINE_OBJECT(OrvexBehaviour, engine::Behaviour, "Orvex.OrvexHelper.OrvexBehaviour")

 public:
  void Update() override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
};

// Keeps its node alive across scene loads.
class DontDestroyOnLoadScript : public engine::Behaviour {
  ENGINE_OBJECT(DontDestroyOnLoadScript, engine::Behaviour, "DontDestroyOnLoadScript")

 public:
  void Awake() override;
};

}  // namespace Orvex
