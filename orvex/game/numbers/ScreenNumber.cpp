/*
 * Draws many short rising numbers as one mesh, cut into NUMBER_TOTAL slots of fixed size.
 * ShowNumber takes a slot from a ring of free ones, writes its glyph quads and starts tweens on
 * that slot's entry in m_NumberList; LateUpdate projects the entries to viewport points and hands
 * them to the material. When the tweens complete or are killed, RemoveNumber empties the slot and
 * returns it to the ring. The node switches itself off when no slot is in use, and ShowNumber
 * switches it on again.
 */
#include "orvex/game/numbers/ScreenNumber.h"

#include <algorithm>
#include <cfloat>
#include <span>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/base/Exception.h"
#include "engine/core/Node.h"
#include "engine/math/Quaternion.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshFilter.h"
#include "engine/media/Renderer.h"
#include "tween/lib/TweenManager.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// The rise lasts the whole life of a number, while the weight is full after the first third of it.
constexpr float kRise = 1.5f;
constexpr float kLife = 1.5f;
constexpr float kFadeIn = 0.5f;

// The glyph position of a character: digits at 0 to 9, "-" at 10, "a" at 11; anything else may
// fall outside the glyph list, below it included.
int GlyphPosition(char c) {
  if (c == '-') return 10;
  if (c == 'a') return 11;
  return static_cast<int>(static_cast<unsigned char>(c)) - '0';
}

}  // namespace

void ScreenNumber::Describe(engine::Descriptor<ScreenNumber>& d) {
  d.Require<engine::MeshFilter>().Require<engine::MeshRenderer>().Field("m_Sprites", &ScreenNumber::m_Sprites);
}

void ScreenNumber::Awake() { Build(); }

// Called from both Awake and ShowNumber; whichever comes first does the work, so a number can be
// shown before Awake has run.
void ScreenNumber::Build() {
  if (m_Built) return;
  m_Built = true;
  // The free slots form a ring: m_FreeHead is the next one to hand out, and m_FreeCount entries
  // from there on, wrapping at the end, are valid.
  for (int s = 0; s < NUMBER_TOTAL; ++s) m_FreeIndices[static_cast<std::size_t>(s)] = s;
  m_FreeHead = 0;
  m_FreeCount = NUMBER_TOTAL;

  constexpr int kVertices = NUMBER_TOTAL * kVerticesPerSlot;
  std::vector<Vector3> vertices(kVertices);
  std::vector<int> triangles;
  triangles.reserve(static_cast<std::size_t>(NUMBER_TOTAL) * NUMBER_LENGTH * 6);
  for (int s = 0; s < NUMBER_TOTAL; ++s) {
    // The z of each vertex carries its slot number, the same index as in m_NumberList and
    // m_ScreenPointList. With all corners of a slot at one point its triangles have no area, which
    // is how an empty slot looks.
    for (int v = 0; v < kVerticesPerSlot; ++v)
      vertices[static_cast<std::size_t>(s * kVerticesPerSlot + v)] = Vector3(0, 0, static_cast<float>(s));
    for (int j = 0; j < NUMBER_LENGTH; ++j) {
      const int c = s * kVerticesPerSlot + j * 4;
      // Two triangles share the edge from corner 1 to corner 3. The indices are fixed here for
      // good; later writes change only positions and texture coordinates.
      triangles.insert(triangles.end(), {c, c + 1, c + 3, c + 1, c + 2, c + 3});
    }
  }
  m_Mesh = std::make_shared<engine::Mesh>();
  m_Mesh->set_name("ScreenNumber");
  m_Mesh->set_vertices(std::move(vertices));
  m_Mesh->set_uv(std::vector<Vector2>(kVertices));
  m_Mesh->set_triangles(std::move(triangles));
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->set_mesh(m_Mesh);

  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    m_Material = renderer->material();
    if (!m_Material) {
      // A renderer left without a material still gets one the per-frame step can feed.
      m_Material = std::make_shared<engine::Material>("Orvex/ScreenNumber");
      renderer->set_material(m_Material);
    }
  }
}

std::vector<int> ScreenNumber::freeIndices() const {
  std::vector<int> out;
  // Lists the slots in the order they will be handed out, starting at the head rather than at
  // place 0.
  for (int i = 0; i < m_FreeCount; ++i)
    out.push_back(m_FreeIndices[static_cast<std::size_t>((m_FreeHead + i) % NUMBER_TOTAL)]);
  return out;
}

const engine::Sprite* ScreenNumber::GetSprite(const std::string& numbers, std::size_t index) const {
  const char c = numbers[index];
  const int position = GlyphPosition(c);
  // The sign is tested before the cast, since a negative position such as -1 for "/" would become
  // a huge index. A sprite that is no longer alive counts as missing.
  const engine::Sprite* sprite = position >= 0 && static_cast<std::size_t>(position) < m_Sprites.size()
                                     ? m_Sprites[static_cast<std::size_t>(position)].get()
                                     : nullptr;
  if (!sprite || !sprite->alive())
    throw engine::ArgumentException("ScreenNumber has no glyph for '" + std::string(1, c) + "' in \"" + numbers + "\"",
                                    "numbers");
  return sprite;
}

void ScreenNumber::CheckText(const std::string& numbers) const {
  if (numbers.size() > static_cast<std::size_t>(NUMBER_LENGTH))
    throw engine::ArgumentException(
        "ScreenNumber shows at most 10 characters; \"" + numbers + "\" has " + std::to_string(numbers.size()),
        "numbers");
  // Called only for its exception; the sprites are looked up again when the quads are laid out.
  for (std::size_t i = 0; i < numbers.size(); ++i) GetSprite(numbers, i);
}

bool ScreenNumber::ShowNumber(const std::string& numbers, float x, float y, float z) {
  Build();
  // A full instance answers at once: the manager offers each number to every full one in turn.
  if (m_FreeCount == 0) return false;
  // Must come before a slot is taken: if it throws, the ring is unchanged and no slot is lost.
  CheckText(numbers);

  float W = 0, H = 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const engine::Rect& r = GetSprite(numbers, i)->rect();
    W += r.width;
    H = std::max(H, r.height);
  }
  const int s = m_FreeIndices[static_cast<std::size_t>(m_FreeHead)];
  // Taken from the head while RemoveNumber adds at the tail, so the slot free the longest is used
  // first.
  m_FreeHead = (m_FreeHead + 1) % NUMBER_TOTAL;
  --m_FreeCount;

  const float slotZ = static_cast<float>(s);
  // Each glyph is drawn at twice its width, so starting at -W centres the text. Widths 10 and 20
  // give W = 30 and edges at -30, -10 and 30.
  float x0 = -W;
  std::size_t v = 0;
  for (std::size_t j = 0; j < numbers.size(); ++j, v += 4) {
    const engine::Sprite& glyph = *GetSprite(numbers, j);
    const float w = glyph.rect().width, h = glyph.rect().height;
    const float x1 = x0 + 2 * w;
    m_SlotVertices[v] = Vector3(x1, H - h, slotZ);
    m_SlotVertices[v + 1] = Vector3(x0, H - h, slotZ);
    m_SlotVertices[v + 2] = Vector3(x0, 2 * h, slotZ);
    m_SlotVertices[v + 3] = Vector3(x1, 2 * h, slotZ);
    const auto& uv = glyph.uv();
    // The corners run right and left at the lower y, then left and right at the upper y. The
    // sprite's coordinates are picked in the order 3, 2, 0, 1 to match, so a change to either
    // order needs the other changed too.
    m_SlotUVs[v] = uv[3];
    m_SlotUVs[v + 1] = uv[2];
    m_SlotUVs[v + 2] = uv[0];
    m_SlotUVs[v + 3] = uv[1];
    x0 = x1;
  }
  // The scratch arrays are shared by all slots, so the unused quads must be collapsed, or glyphs
  // of a longer text written earlier would show up behind this one.
  for (; v < m_SlotVertices.size(); ++v) {
    m_SlotVertices[v] = Vector3(0, 0, slotZ);
    m_SlotUVs[v] = Vector2(0, 0);
  }
  WriteSlot(s);
  // Weight 0 makes the projection treat the entry as empty until the fade raises it. Set before
  // the tweens are made, because they work on y and w of this entry.
  m_NumberList[static_cast<std::size_t>(s)] = Vector4(x, y, z, 0);

  auto& tweens = tween::TweenManager::Instance();
  // The tweens write through raw pointers into this member array, so they must not outlive the
  // component; OnDestroy sees to that.
  Vector4* entry = &m_NumberList[static_cast<std::size_t>(s)];
  auto* rise = tweens.To<float>(&entry->y, y + kRise, kLife);
  rise->SetEase(tween::Ease::CubicOut);
  auto* fade = tweens.To<float>(&entry->w, 1.0f, kFadeIn);
  fade->SetEase(tween::Ease::ExpoOut);
  tween::Sequence* sequence = tweens.CreateSequence();
  // Both start at 0, so they run side by side and the longer rise decides when the sequence
  // completes.
  sequence->Insert(0, rise).Insert(0, fade);
  // The target is the key by which Clear and OnDestroy find this component's sequences.
  sequence->SetTarget(static_cast<const void*>(this));
  sequence->OnComplete([this, s] { RemoveNumber(s); });
  // Killed before it completes (a script's KillAll, say), the number goes too instead of staying
  // on screen with its slot taken for good. After a completion the slot is already free.
  sequence->OnKill([this, s] { RemoveNumber(s); });
  // RemoveNumber ignores a slot without this flag, so leaving it unset would keep the slot out of
  // the ring.
  m_Busy[static_cast<std::size_t>(s)] = true;

  if (engine::Node* n = node(); n && !n->activeSelf()) n->SetActive(true);
  return true;
}

// Copies the scratch arrays over one slot's part of the mesh and leaves the other slots alone. The
// arrays span a whole slot, so the caller must fill them to the end first.
void ScreenNumber::WriteSlot(int slot) {
  const int start = slot * kVerticesPerSlot;
  m_Mesh->SetVertices(start, std::span<const Vector3>(m_SlotVertices));
  m_Mesh->SetUVs(start, std::span<const Vector2>(m_SlotUVs));
}

void ScreenNumber::RemoveNumber(int index) {
  // The busy flag makes a second call for the same number harmless; otherwise completion followed
  // by a kill would put the slot into the ring twice.
  if (m_Dead || !alive() || index < 0 || index >= NUMBER_TOTAL || !m_Busy[static_cast<std::size_t>(index)]) return;
  m_Busy[static_cast<std::size_t>(index)] = false;
  const float slotZ = static_cast<float>(index);
  for (std::size_t v = 0; v < m_SlotVertices.size(); ++v) {
    m_SlotVertices[v] = Vector3(0, 0, slotZ);
    m_SlotUVs[v] = Vector2(0, 0);
  }
  WriteSlot(index);
  m_NumberList[static_cast<std::size_t>(index)] = Vector4::zero();
  // The tail lies m_FreeCount places past the head, so it has to be worked out before the count
  // grows: head 2 and count 1 put the slot in place 3.
  m_FreeIndices[static_cast<std::size_t>((m_FreeHead + m_FreeCount) % NUMBER_TOTAL)] = index;
  ++m_FreeCount;
}

// Leaves the slots to the sequences' own callbacks, which lead to RemoveNumber, instead of
// emptying them here.
void ScreenNumber::Clear() { tween::TweenManager::Instance().Complete(static_cast<const void*>(this)); }

namespace {

// The main camera's world-to-viewport step for every slot of a frame: the camera's rotation as a
// matrix and its lens as two factors, found once per frame instead of once per point. The
// arithmetic is the engine's viewport projection's, term for term.
struct SlotProjection {
  float r[3][3]{};
  Vector3 position;
  float scaleX = 1, scaleY = 1;  // viewport units per unit of x and y in front of the camera
  bool perspective = true;

  explicit SlotProjection(const engine::ViewportProjection& v) {
    // An unplaced camera is taken as unrotated and at the origin.
    const engine::Quaternion q = v.placed ? v.inverseRotation : engine::Quaternion::identity();
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    r[0][0] = 1.0f - (yy + zz), r[0][1] = xy - wz, r[0][2] = xz + wy;
    r[1][0] = xy + wz, r[1][1] = 1.0f - (xx + zz), r[1][2] = yz - wx;
    r[2][0] = xz - wy, r[2][1] = yz + wx, r[2][2] = 1.0f - (xx + yy);
    position = v.placed ? v.position : Vector3::zero();
    perspective = !v.orthographic;
    if (perspective) {
      // The product with these factors runs from -1 to 1 across the view, and Run maps that to 0
      // to 1. Without perspective, orthographicSize 5 and aspect 2 give scaleX 0.1, so 10 units to
      // the right lands at 1 and the middle at 0.5.
      scaleX = v.focal / v.aspect;
      scaleY = v.focal;
    } else {
      scaleX = 1.0f / (v.orthographicSize * v.aspect);
      scaleY = 1.0f / v.orthographicSize;
    }
  }

  // Every slot in one pass without a branch on its weight: a free slot's point is computed and
  // then dropped. Four slots at a time where the machine has four-float vectors.
  template <bool Perspective>
  void Run(const std::array<Vector4, ScreenNumber::NUMBER_TOTAL>& in,
           std::array<Vector4, ScreenNumber::NUMBER_TOTAL>& out) const {
    std::size_t s = 0;
#if defined(__SSE2__)
    // The arrays are read as one flat run of floats in steps of four slots, which needs entries
    // without padding and a slot count divisible by four.
    static_assert(sizeof(Vector4) == 4 * sizeof(float) && ScreenNumber::NUMBER_TOTAL % 4 == 0);
    const __m128 r00 = _mm_set1_ps(r[0][0]), r01 = _mm_set1_ps(r[0][1]), r02 = _mm_set1_ps(r[0][2]);
    const __m128 r10 = _mm_set1_ps(r[1][0]), r11 = _mm_set1_ps(r[1][1]), r12 = _mm_set1_ps(r[1][2]);
    const __m128 r20 = _mm_set1_ps(r[2][0]), r21 = _mm_set1_ps(r[2][1]), r22 = _mm_set1_ps(r[2][2]);
    const __m128 cx = _mm_set1_ps(position.x), cy = _mm_set1_ps(position.y), cz = _mm_set1_ps(position.z);
    const __m128 sx = _mm_set1_ps(scaleX), sy = _mm_set1_ps(scaleY);
    const __m128 one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps();
    const __m128 tiny = _mm_set1_ps(FLT_MIN);
    const float* src = &in[0].x;
    float* dst = &out[0].x;
    for (; s < in.size(); s += 4) {
      // Four slots' (x, y, z, w) turned into columns of x, of y, of z and of w.
      __m128 x = _mm_loadu_ps(src + s * 4), y = _mm_loadu_ps(src + s * 4 + 4);
      __m128 z = _mm_loadu_ps(src + s * 4 + 8), w = _mm_loadu_ps(src + s * 4 + 12);
      _MM_TRANSPOSE4_PS(x, y, z, w);
      const __m128 dx = _mm_sub_ps(x, cx), dy = _mm_sub_ps(y, cy), dz = _mm_sub_ps(z, cz);
      const __m128 px = _mm_add_ps(_mm_add_ps(_mm_mul_ps(r00, dx), _mm_mul_ps(r01, dy)), _mm_mul_ps(r02, dz));
      const __m128 py = _mm_add_ps(_mm_add_ps(_mm_mul_ps(r10, dx), _mm_mul_ps(r11, dy)), _mm_mul_ps(r12, dz));
      __m128 inverse = one;
      if constexpr (Perspective) {
        const __m128 pz = _mm_add_ps(_mm_add_ps(_mm_mul_ps(r20, dx), _mm_mul_ps(r21, dy)), _mm_mul_ps(r22, dz));
        const __m128 atZero = _mm_cmpeq_ps(pz, zero);
        // Picks the depth where it is not zero and FLT_MIN where it is, so the division stays
        // finite. The scalar loop makes the same choice.
        inverse = _mm_div_ps(one, _mm_or_ps(_mm_andnot_ps(atZero, pz), _mm_and_ps(atZero, tiny)));
      }
      __m128 vx = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(px, sx), inverse), one), half);
      __m128 vy = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(py, sy), inverse), one), half);
      // The mask is all ones where the weight is not 0. The bitwise AND then keeps or zeroes all
      // four values of a slot without a branch.
      const __m128 shown = _mm_cmpneq_ps(w, zero);
      vx = _mm_and_ps(vx, shown);
      vy = _mm_and_ps(vy, shown);
      __m128 vz = _mm_and_ps(z, shown), vw = _mm_and_ps(w, shown);
      _MM_TRANSPOSE4_PS(vx, vy, vz, vw);
      _mm_storeu_ps(dst + s * 4, vx);
      _mm_storeu_ps(dst + s * 4 + 4, vy);
      _mm_storeu_ps(dst + s * 4 + 8, vz);
      _mm_storeu_ps(dst + s * 4 + 12, vw);
    }
#endif
    // Does all the slots where the vector loop is not built and none after it. Both must give the
    // same result, so change them together.
    for (; s < in.size(); ++s) {
      const Vector4 n = in[s];
      const float dx = n.x - position.x, dy = n.y - position.y, dz = n.z - position.z;
      const float px = r[0][0] * dx + r[0][1] * dy + r[0][2] * dz;
      const float py = r[1][0] * dx + r[1][1] * dy + r[1][2] * dz;
      const float pz = r[2][0] * dx + r[2][1] * dy + r[2][2] * dz;
      float inverse = 1;
      if constexpr (Perspective) inverse = 1.0f / (pz != 0 ? pz : FLT_MIN);
      const float vx = (px * scaleX * inverse + 1) * 0.5f, vy = (py * scaleY * inverse + 1) * 0.5f;
      const bool shown = n.w != 0;
      // z and w pass through as they are; z is the world value, not the depth from the camera.
      out[s] = Vector4(shown ? vx : 0, shown ? vy : 0, shown ? n.z : 0, shown ? n.w : 0);
    }
  }
};

}  // namespace

void ScreenNumber::LateUpdate() {
  if (const engine::Camera* camera = engine::Camera::main()) {
    // The kind of lens is the same for all slots, so it is chosen once per frame and compiled into
    // the loop.
    const SlotProjection projection(camera->viewportProjection());
    if (projection.perspective)
      projection.Run<true>(m_NumberList, m_ScreenPointList);
    else
      projection.Run<false>(m_NumberList, m_ScreenPointList);
  } else {
    // Without a main camera all weights become 0, while the stored numbers and their tweens are
    // left as they are.
    m_ScreenPointList.fill(Vector4::zero());
  }
  // Static, so the string is built once and not on each frame.
  static const std::string kName = kNumVars;
  if (m_Material) m_Material->SetVectorArray(kName, std::span<const Vector4>(m_ScreenPointList));
  // Comes after the upload, so that the last array the material receives before the node goes off
  // has only empty entries.
  if (m_FreeCount == NUMBER_TOTAL)
    if (engine::Node* n = node()) n->SetActive(false);
}

void ScreenNumber::OnDestroy() {
  // Set before the kill, whose OnKill callbacks lead to RemoveNumber; the flag makes that return
  // at once instead of writing to the mesh.
  m_Dead = true;
  // The numbers die with the component: their steps must not touch it any more.
  tween::TweenManager::Instance().Kill(static_cast<const void*>(this));
}
