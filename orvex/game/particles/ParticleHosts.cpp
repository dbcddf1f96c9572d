/*
 * Runs a Particle2D emitter inside a scene node or a UI graphic. In both hosts Init builds the
 * emitter once a textured material is present and gives it the host's config, Start calls Init and
 * schedules a delayed play, and Update advances a playing emitter and may destroy the node at the
 * end. The scene host links the mesh to its mesh filter in Init; the UI host hands it to the
 * canvas renderer again on each update. Until Init has succeeded there is no emitter, and Play,
 * Stop and Update do nothing.
 */
#include "orvex/game/particles/ParticleHosts.h"

#include "engine/assets/AssetReaders.h"
#include "engine/core/Application.h"
#include "engine/core/Clone.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasRenderer.h"

namespace {

// Each host gets its own instance, so changing one host's values leaves the asset and the other
// hosts alone. Gives null when there is no description or it holds no config.
std::shared_ptr<Particle2DConfig> ConfigFrom(const std::shared_ptr<ParticleDescriptionAsset>& description) {
  if (!description || !description->config()) return nullptr;
  return std::static_pointer_cast<Particle2DConfig>(engine::InstantiateObject(*description->config()));
}

// The gate for building and advancing an emitter in both hosts. A texture of width 0 counts as
// none.
bool HasMainTexture(const engine::Material* m) {
  if (!m) return false;
  const auto t = m->mainTexture();
  return t && t->width() > 0;
}

}  // namespace

// --- Particle2DSystem -------------------------------------------------------------------------

void Particle2DSystem::Describe(engine::Descriptor<Particle2DSystem>& d) {
  using S = Particle2DSystem;
  // The strings are the names under which the fields are stored, so renaming one breaks data that
  // uses it. The emitter is not listed: it is run-time state that Init builds.
  d.Require<engine::MeshFilter>()
      .Require<engine::MeshRenderer>()
      .Field("m_Material", &S::m_Material)
      .Field("m_MeshFilter", &S::m_MeshFilter)
      .Field("m_MeshRenderer", &S::m_MeshRenderer)
      .Field("color", &S::color)
      .Field("m_SortingLayerName", &S::m_SortingLayerName)
      .Field("m_SortingOrder", &S::m_SortingOrder)
      .Field("speedScale", &S::speedScale)
      .Field("playOnAwake", &S::playOnAwake)
      .Field("delayPlay", &S::delayPlay)
      .Field("prewarm", &S::prewarm)
      .Field("autoRemove", &S::autoRemove)
      .Field("simulationSpace", &S::simulationSpace)
      .Field("effectConfig", &S::effectConfig)
      .Field("configValues", &S::configValues);
}

// A config of the host's own wins over the description.
void Particle2DSystem::OnAfterDeserialize() {
  if (effectConfig && !configValues) configValues = ConfigFrom(effectConfig);
}

// Looks the component up when the weak reference is empty and remembers it. The result can still
// be null, so callers check it.
engine::MeshFilter* Particle2DSystem::meshFilter() {
  if (!m_MeshFilter) m_MeshFilter.set(GetComponent<engine::MeshFilter>());
  return m_MeshFilter.get();
}

engine::MeshRenderer* Particle2DSystem::meshRenderer() {
  if (!m_MeshRenderer) m_MeshRenderer.set(GetComponent<engine::MeshRenderer>());
  return m_MeshRenderer.get();
}

// The name is kept even without a renderer; Init applies it later. set_sortingOrder works the same
// way.
void Particle2DSystem::set_sortingLayerName(std::string name) {
  m_SortingLayerName = std::move(name);
  if (auto* r = meshRenderer()) r->set_sortingLayerName(m_SortingLayerName);
}

void Particle2DSystem::set_sortingOrder(std::int32_t order) {
  m_SortingOrder = order;
  if (auto* r = meshRenderer()) r->set_sortingOrder(m_SortingOrder);
}

// May be called again: an existing emitter is kept and set up anew. This is also where
// configValues is read, so assigning another config takes effect at the next Init.
void Particle2DSystem::Init() {
  engine::MeshRenderer* renderer = meshRenderer();
  // The renderer's material is only a fallback for a host that was given none.
  if (!m_Material && renderer) m_Material.set(renderer->sharedMaterial());
  engine::Material* mat = m_Material.get();
  if (!HasMainTexture(mat)) return;
  if (!m_Particle2D) m_Particle2D = std::make_unique<Particle2D>();
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material = m_Material;
  // The flag is true only when there is no delay. Start handles delayPlay > 0, so the two
  // conditions never hold together and an effect is not started twice.
  m_Particle2D->Init(transform(), playOnAwake && delayPlay <= 0);
  m_Particle2D->SetParticle2DConfigVO(configValues ? configValues : std::make_shared<Particle2DConfig>(), prewarm);
  if (renderer) {
    // m_Material is a weak reference and `mat` a raw pointer, so the shared pointer the renderer
    // takes has to come from the object itself.
    renderer->set_sharedMaterial(std::static_pointer_cast<engine::Material>(mat->shared_from_this()));
    renderer->set_sortingLayerName(m_SortingLayerName);
    renderer->set_sortingOrder(m_SortingOrder);
  }
  // UpdateParticles assigns no mesh, so this step alone connects the emitter's output to what is
  // drawn.
  if (auto* filter = meshFilter()) filter->set_sharedMesh(m_Particle2D->mesh());
}

void Particle2DSystem::Start() {
  Init();
  // If Init found no texture, the delayed Play does nothing unless a later Init has built the
  // emitter by then.
  if (playOnAwake && delayPlay > 0) Invoke([this] { Play(); }, delayPlay);
}

void Particle2DSystem::Update() {
  if (!m_Particle2D || !m_Particle2D->isPlaying()) return;
  UpdateParticles();
  const auto& config = m_Particle2D->config();
  // Looping effects are never removed this way. Destroying the node comes last, after all use of
  // the emitter.
  if (autoRemove && config && !config->isLooop && m_Particle2D->isOver()) engine::Object::Destroy(node());
}

void Particle2DSystem::UpdateParticles() {
  engine::Material* mat = m_Material.get();
  if (!HasMainTexture(mat) || !m_Particle2D || !m_Particle2D->mesh()) return;
  // isOver is read before AdvanceTime, so the renderer follows the state the previous advance
  // left.
  if (auto* renderer = meshRenderer()) renderer->set_enabled(!m_Particle2D->isOver());
  // These fields are copied on every call, so changes to space, material or colour show without
  // another Init.
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material = m_Material;
  m_Particle2D->color = color;
  // A frame of 0.02 at speedScale 2 advances the emitter by 0.04; at 0 its time stands still.
  m_Particle2D->AdvanceTime(engine::Time::deltaTime() * speedScale);
}

void Particle2DSystem::OnEnable() {
  if (auto* renderer = meshRenderer()) renderer->set_enabled(true);
}

// Only drawing is switched; the emitter and its particles stay as they are.
void Particle2DSystem::OnDisable() {
  if (auto* renderer = meshRenderer()) renderer->set_enabled(false);
}

void Particle2DSystem::OnDestroy() { m_Material.reset(); }

void Particle2DSystem::Play() {
  if (m_Particle2D) m_Particle2D->Play();
}

void Particle2DSystem::Stop(bool clear) {
  if (!m_Particle2D) return;
  m_Particle2D->Stop(clear);
}

// Init passes the play flag again, but a delayed start is scheduled only in Start; with delayPlay
// > 0 the caller has to call Play.
void Particle2DSystem::ResetParticle() {
  if (m_Particle2D) m_Particle2D->Clear();
  Init();
}

// --- Particle2DGraphic ------------------------------------------------------------------------

void Particle2DGraphic::Describe(engine::Descriptor<Particle2DGraphic>& d) {
  using G = Particle2DGraphic;
  // Unlike the scene host, this one lists no material, colour or sorting fields; material and
  // colour are read through the inherited accessors.
  d.Field("speedScale", &G::speedScale)
      .Field("playOnAwake", &G::playOnAwake)
      .Field("delayPlay", &G::delayPlay)
      .Field("prewarm", &G::prewarm)
      .Field("autoRemove", &G::autoRemove)
      .Field("simulationSpace", &G::simulationSpace)
      .Field("m_IsCanClear", &G::m_IsCanClear)
      .Field("effectConfig", &G::effectConfig)
      .Field("configValues", &G::configValues);
}

void Particle2DGraphic::OnAfterDeserialize() {
  MaskableGraphic::OnAfterDeserialize();
  if (effectConfig && !configValues) configValues = ConfigFrom(effectConfig);
}

// The texture comes from the material alone, and is null without one.
std::shared_ptr<engine::Texture> Particle2DGraphic::mainTexture() const {
  const auto m = material();
  return m ? m->mainTexture() : nullptr;
}

void Particle2DGraphic::Init() {
  const auto mat = material();
  if (!HasMainTexture(mat.get())) return;
  if (!m_Particle2D) m_Particle2D = std::make_unique<Particle2D>();
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material.set(mat);
  m_Particle2D->Init(transform(), playOnAwake && delayPlay <= 0);
  m_Particle2D->SetParticle2DConfigVO(configValues ? configValues : std::make_shared<Particle2DConfig>(), prewarm);
}

void Particle2DGraphic::Start() {
  MaskableGraphic::Start();
  Init();
  if (playOnAwake && delayPlay > 0) Invoke([this] { Play(); }, delayPlay);
}

// m_AdvancedFrame is set only after the guards, so a call that found no texture or mesh does not
// use up the frame's one advance.
void Particle2DGraphic::Advance() {
  const auto mat = material();
  if (!HasMainTexture(mat.get()) || !m_Particle2D || !m_Particle2D->mesh()) return;
  m_AdvancedFrame = engine::Time::frameCount();
  m_Particle2D->simulationSpace = simulationSpace;
  m_Particle2D->material.set(mat);
  m_Particle2D->color = color();
  m_Particle2D->AdvanceTime(engine::Time::deltaTime() * speedScale);
}

void Particle2DGraphic::HandOver() {
  engine::CanvasRenderer* cr = canvasRenderer();
  if (!cr) return;
  // Cleared first, so without an emitter mesh the canvas renderer is left empty instead of keeping
  // the old one.
  cr->Clear();
  if (m_Particle2D && m_Particle2D->mesh()) cr->SetSharedMesh(m_Particle2D->mesh());
}

// If Update advances in frame 120, a Rebuild in frame 120 finds 120 stored and only hands the mesh
// over; otherwise the particles would age twice in that frame.
void Particle2DGraphic::UpdateParticles() {
  // Once per frame: a rebuild after this frame's update hands the mesh over as it is.
  if (m_AdvancedFrame != engine::Time::frameCount()) Advance();
  HandOver();
}

void Particle2DGraphic::Update() {
  if (!m_Particle2D || !m_Particle2D->isPlaying()) return;
  UpdateParticles();
  const auto& config = m_Particle2D->config();
  // The extra isPlaying test keeps the node when the application is not in play mode.
  if (autoRemove && engine::Application::isPlaying() && config && !config->isLooop && m_Particle2D->isOver())
    engine::Object::Destroy(node());
}

// The base rebuild runs in every phase, the particle step only before rendering and only for a
// graphic that is not culled.
void Particle2DGraphic::Rebuild(engine::CanvasUpdate executing) {
  MaskableGraphic::Rebuild(executing);
  engine::CanvasRenderer* cr = canvasRenderer();
  if (!cr || cr->cull() || executing != engine::CanvasUpdate::PreRender) return;
  if (m_Particle2D && m_Particle2D->isPlaying()) UpdateParticles();
}

// Geometry is the emitter's mesh, not vertices built by the base class; OnPopulateMesh leaves its
// helper empty for the same reason.
void Particle2DGraphic::UpdateGeometry() { HandOver(); }

void Particle2DGraphic::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

void Particle2DGraphic::Play() {
  if (m_Particle2D) m_Particle2D->Play();
}

void Particle2DGraphic::Stop(bool clear) {
  if (!m_Particle2D) return;
  m_Particle2D->Stop(false);
  // The canvas renderer has to be emptied here as well: Update and Rebuild skip an emitter that is
  // not playing, so no later hand-over would replace the mesh it holds.
  if (clear) {
    m_Particle2D->Clear();
    if (auto* cr = canvasRenderer()) cr->Clear();
  }
}

// Also serves a host whose texture arrived after Start: there is nothing to clear then, and Init
// builds the emitter.
void Particle2DGraphic::ResetParticle() {
  if (m_Particle2D) m_Particle2D->Clear();
  Init();
}

void RegisterParticleTypes() {
  // Description files load as assets, so templates name them by path.
  for (const char* extension : {".pex", ".plist"})
    engine::RegisterAssetReader(extension, ParticleDescriptionAsset::StaticType(),
                                [](const std::string& file, std::span<const std::uint8_t> bytes) {
                                  // The view does not own the bytes. Read copies the text into the
                                  // asset, so they need to last only for this call.
                                  return ParticleDescriptionAsset::Read(
                                      file,
                                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
                                });
  (void)Particle2DConfig::StaticType();
  (void)ParticleDescriptionAsset::StaticType();
  (void)Particle2DSystem::StaticType();
  (void)Particle2DGraphic::StaticType();
}
