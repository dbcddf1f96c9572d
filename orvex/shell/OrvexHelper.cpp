/*
 * Keeps one framework node alive across scene loads and turns what its behaviour receives, such as
 * back button, pause, focus and quit, into events others subscribe to. The node is made the first
 * time S() is called, and S() makes it again during a frame if a reset has destroyed it. Reload
 * goes through the scheduler and raises the internal event before the public one. The rest are
 * helpers for layers, gray graphics and coroutines run on the framework behaviour.
 */
#include "orvex/shell/OrvexHelper.h"

#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/base/Files.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/ui/Graphic.h"
#include "orvex/scheduler/Scheduler.h"
#include "orvex/scheduler/SchedulerBehaviour.h"
#include "orvex/shell/Platform.h"

namespace Orvex {

namespace {

// Held apart from the node, so subscriptions outlast a reset that destroys it.
struct Events {
  engine::Event<int, int> onScreenSizeChanged;
  engine::Event<> onReload;
  engine::Event<> onInternalReload;
  engine::Event<> onAppQuit;
  engine::Event<bool> onAppPause;
  engine::Event<bool> onAppFocus;
  engine::Event<bool> onBackButtonPressed;
};

Events& E() {
  // Never destroyed: subscribers unsubscribe from destructors that may run at exit.
  static Events* events = new Events();
  return *events;
}

struct State {
  std::shared_ptr<engine::Node> m_OrvexObject;
  // Can be out of date after a reset; orvexBehaviour() checks that it is alive before handing it
  // out.
  OrvexHelper::OrvexBehaviour* m_OrvexBehaviour = nullptr;
  std::shared_ptr<engine::Material> m_DefaultUIGrayMaterial;
  Action m_ReloadCallback;
  OrvexHelper::BackButtonHandler backButton;
  bool m_SchedulerHosted = false;
  // A reset closed every scene, the framework node's too: the next frame that reaches the
  // framework makes the node again, with the scheduler's behaviour when it had one.
  bool m_NodeLost = false;
};

State& S();

// The scheduler's first use puts its behaviour on the framework node and joins the reload.
void HostScheduler() {
  // The internal event comes before onReload, so the scheduler's RemoveAll has run by the time the
  // public handlers start.
  OrvexHelper::onInternalReload().Add(&Scheduler::RemoveAll);
  OrvexHelper::CreateModule<Scheduler::SchedulerBehaviour>();
  // Tells S() to put the scheduler's behaviour back on a remade node. The subscription above needs
  // no renewal, as the events survive.
  S().m_SchedulerHosted = true;
}
// Exists to install the hook during static initialisation; nothing is hosted until the scheduler
// is first used.
const bool g_SchedulerHosted = [] {
  Scheduler::SetFirstUseHook(&HostScheduler);
  return true;
}();

State& Init();
void MakeFrameworkNode(State& state);

State& S() {
  // Init runs once, on the first call. It must not call S() directly, since re-entering a static's
  // initialisation is undefined; hence MakeFrameworkNode takes the state as a parameter.
  static State& state = Init();
  // Only while a frame runs: the teardown after a reset must not make anything again.
  if (state.m_NodeLost && engine::Player::stepping()) {
    // Cleared before the node is made, so a nested call to S() from that work does not start a
    // second one.
    state.m_NodeLost = false;
    MakeFrameworkNode(state);
    if (state.m_SchedulerHosted) state.m_OrvexObject->AddComponent<Scheduler::SchedulerBehaviour>();
  }
  return state;
}

void MakeFrameworkNode(State& state) {
  // The folders are made along with the node, so they exist once S() has first returned and are
  // put back after a reset.
  engine::Files::CreateDirectories(OrvexHelper::dataPath());
  engine::Files::CreateDirectories(OrvexHelper::assetsPath());
  // The game may put further components on the framework node through the built-in template.
  state.m_OrvexObject = Platform::InstantiateBuiltinTemplate("__ORVEX__");
  if (state.m_OrvexObject)
    state.m_OrvexObject->set_name("__ORVEX__");
  else
    state.m_OrvexObject = engine::Node::Create("__ORVEX__");
  // Keeps the node when another scene is loaded.
  engine::Node::DontDestroyOnLoad(state.m_OrvexObject.get());
  state.m_OrvexBehaviour = state.m_OrvexObject->AddComponent<OrvexHelper::OrvexBehaviour>();
}

State& Init() {
  // Never destroyed: the framework node lives as long as the process (or until a reset).
  State& state = *new State();
  MakeFrameworkNode(state);
  // Only marks the loss; the node is made again by the first S() call inside a frame.
  engine::Player::AddResetHook([] { S().m_NodeLost = true; });
  // Internal clean-up comes first, so that handlers such as Main::OnReload start after it.
  state.m_ReloadCallback = Action([] {
    OrvexHelper::onInternalReload().Invoke();
    OrvexHelper::onReload().Invoke();
  });
  return state;
}

}  // namespace

engine::Event<int, int>& OrvexHelper::onScreenSizeChanged() {
  // Called for its effect: subscribing makes sure the node that raises these events exists. The
  // accessors below do the same.
  S();
  return E().onScreenSizeChanged;
}
engine::Event<>& OrvexHelper::onReload() {
  S();
  return E().onReload;
}
engine::Event<>& OrvexHelper::onInternalReload() {
  S();
  return E().onInternalReload;
}
engine::Event<>& OrvexHelper::onAppQuit() {
  S();
  return E().onAppQuit;
}
engine::Event<bool>& OrvexHelper::onAppPause() {
  S();
  return E().onAppPause;
}
engine::Event<bool>& OrvexHelper::onAppFocus() {
  S();
  return E().onAppFocus;
}
engine::Event<bool>& OrvexHelper::onBackButtonPressed() {
  S();
  return E().onBackButtonPressed;
}

std::string OrvexHelper::persistentDataPath() { return engine::Application::persistentDataPath(); }
std::string OrvexHelper::dataPath() { return persistentDataPath() + "/data"; }
std::string OrvexHelper::assetsPath() { return persistentDataPath() + "/assets"; }
std::string OrvexHelper::staticAssetsPath() { return engine::Application::streamingAssetsPath() + "/StaticAssets"; }

engine::Node* OrvexHelper::OrvexObject() { return S().m_OrvexObject.get(); }

OrvexHelper::OrvexBehaviour* OrvexHelper::orvexBehaviour() {
  auto& s = S();
  // Null while the behaviour is gone, for instance between a reset and the next frame that reaches
  // the framework.
  return s.m_OrvexBehaviour && s.m_OrvexBehaviour->alive() ? s.m_OrvexBehaviour : nullptr;
}

// The reload is handed to the scheduler and not run inside the caller.
void OrvexHelper::Reload() { Scheduler::Timeout(S().m_ReloadCallback); }

void OrvexHelper::SetLayer(engine::Node* node, int layer) {
  if (!node) return;
  node->set_layer(layer);
  // Recursion covers the whole subtree, the given node included.
  for (int i = 0; i < node->childCount(); ++i) SetLayer(node->GetChild(i), layer);
}

std::shared_ptr<engine::Material> OrvexHelper::defaultUIGrayMaterial() {
  auto& m = S().m_DefaultUIGrayMaterial;
  // Loaded on first need, and again if the kept material has since been destroyed.
  if (!m || !m->alive()) m = engine::Resources::Load<engine::Material>("Materials/UIDefaultGray");
  return m;
}

void OrvexHelper::SetGray(engine::Node* root, bool gray) { SetGray(root, gray, defaultUIGrayMaterial()); }

void OrvexHelper::SetGray(engine::Node* root, bool gray, const std::shared_ptr<engine::Material>& grayMat) {
  if (!root) return;
  for (engine::Graphic* g : root->GetComponentsInChildren<engine::Graphic>(true)) SetGray(g, gray, grayMat);
}

void OrvexHelper::SetGray(engine::Graphic* graphic, bool gray) { SetGray(graphic, gray, defaultUIGrayMaterial()); }

void OrvexHelper::SetGray(engine::Graphic* graphic, bool gray, const std::shared_ptr<engine::Material>& grayMat) {
  if (!graphic) return;
  if (gray) {
    // Only a graphic on its default material turns gray, so one with a material of its own keeps
    // it. Repeating the call changes nothing.
    if (graphic->material() == graphic->defaultMaterial()) graphic->set_material(grayMat);
  } else if (graphic->material() == grayMat) {
    graphic->set_material(graphic->defaultMaterial());
  }
}

std::shared_ptr<engine::Coroutine> OrvexHelper::StartCoroutine(std::unique_ptr<engine::RoutineBody> routine) {
  OrvexBehaviour* b = orvexBehaviour();
  // Without a living behaviour the routine is dropped unstarted and the caller gets null.
  return b ? b->StartCoroutine(std::move(routine)) : nullptr;
}

void OrvexHelper::StopCoroutine(const std::shared_ptr<engine::Coroutine>& routine) {
  if (OrvexBehaviour* b = orvexBehaviour()) b->StopCoroutine(routine);
}

void OrvexHelper::SetBackButtonHandler(BackButtonHandler handler) { S().backButton = std::move(handler); }

void OrvexHelper::OrvexBehaviour::Update() {
  // Acts on release, so holding the key down does not repeat it.
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  auto& handler = S().backButton;
  // The handler runs first and its answer goes out with the event, which is raised either way.
  // With no handler the answer is false.
  const bool handled = handler ? handler() : false;
  onBackButtonPressed().Invoke(handled);
}

void OrvexHelper::OrvexBehaviour::OnApplicationQuit() {
  engine::Log::Warning("OnApplicationQuit");
  onAppQuit().Invoke();
}

void OrvexHelper::OrvexBehaviour::OnApplicationPause(bool paused) {
  engine::Log::Warning(std::string("OnApplicationPause:") + (paused ? "True" : "False"));
  // Subscribers get both changes: true on pausing, false on resuming. Focus below works alike,
  // with true for focus gained.
  onAppPause().Invoke(paused);
}

void OrvexHelper::OrvexBehaviour::OnApplicationFocus(bool focused) {
  engine::Log::Warning(std::string("OnApplicationFocus:") + (focused ? "True" : "False"));
  onAppFocus().Invoke(focused);
}

// A node carrying this behaviour stays when scenes change, without any call from other code.
void DontDestroyOnLoadScript::Awake() { engine::Node::DontDestroyOnLoad(node()); }

}  // namespace Orvex
