/*
 * Hands out instance ids, counts live objects and defers destruction through one process-wide
 * queue. Destroy files an object with a due time; ProcessPendingDestroys takes out the entries
 * that are due and passes them to DestroyImmediate, which runs the virtual DestroyNow and sets the
 * destroyed flag afterwards. ClearPendingDestroys empties the queue without calling DestroyNow.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

namespace {
std::atomic<int> g_NextInstanceId{1};
}

struct DestroyQueue {
  struct Entry {
    std::shared_ptr<Object> keep;  // null when the object is not shared-owned
    Object* object;
    float due;
  };
  static std::vector<Entry>& Pending() {
    static std::vector<Entry>* v = new std::vector<Entry>;  // never destroyed, like the scenes
    return *v;
  }
  static void SetPending(Object* o, bool v) { o->m_DestroyPending = v; }
};

const TypeInfo& Object::StaticType() {
  static const TypeInfo type("Object", "engine.Object", nullptr, nullptr, nullptr);
  return type;
}

namespace {
std::atomic<long> g_LiveObjects{0};
}  // namespace

Object::Object() : m_InstanceId(g_NextInstanceId.fetch_add(1)) {
  g_LiveObjects.fetch_add(1, std::memory_order_relaxed);
}
Object::Object(std::string name) : m_Name(std::move(name)), m_InstanceId(g_NextInstanceId.fetch_add(1)) {
  g_LiveObjects.fetch_add(1, std::memory_order_relaxed);
}
Object::~Object() { g_LiveObjects.fetch_sub(1, std::memory_order_relaxed); }

long Object::liveCount() { return g_LiveObjects.load(std::memory_order_relaxed); }

bool Object::DestroyNow() { return true; }

void Object::Destroy(Object* obj, float delaySeconds) {
  if (!obj || obj->m_Destroyed) return;
  // A negative delay counts as zero. Destroy(obj, 2) at time 10 is due at 12; a plain Destroy(obj)
  // at 10.5 then moves the same entry to 10.5.
  float due = Time::time() + (delaySeconds > 0.0f ? delaySeconds : 0.0f);
  auto& pending = DestroyQueue::Pending();
  for (auto& e : pending)
    if (e.object == obj) {
      if (due < e.due) e.due = due;  // the earlier request wins
      return;
    }
  pending.push_back({obj->weak_from_this().lock(), obj, due});
  DestroyQueue::SetPending(obj, true);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj || obj->m_Destroyed) return;
  // DestroyNow may drop the owner's last reference, so this one keeps the object valid until its
  // flags are written.
  std::shared_ptr<Object> keep = obj->weak_from_this().lock();
  if (obj->DestroyNow())
    obj->MarkDestroyed();
  else
    obj->m_DestroyPending = false;
}

void Object::ProcessPendingDestroys() {
  auto& pending = DestroyQueue::Pending();
  // OnDestroy handlers may ask for more destroys; those due now run in this same pass.
  for (int round = 0; round < 64 && !pending.empty(); ++round) {
    const float now = Time::time();
    // Due entries move to a local list first, because a handler calling Destroy appends to pending
    // and would invalidate an iteration over it.
    std::vector<DestroyQueue::Entry> due;
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->due <= now) {
        due.push_back(std::move(*it));
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    if (due.empty()) break;
    for (auto& e : due) {
      // Objects not held by a shared_ptr are only trusted while something else keeps them.
      if (e.keep || e.object) DestroyImmediate(e.keep ? e.keep.get() : e.object);
    }
  }
}

void Object::ClearPendingDestroys() {
  // Without keep the object may already be freed, so its flag is left untouched.
  for (auto& e : DestroyQueue::Pending())
    if (e.keep) DestroyQueue::SetPending(e.keep.get(), false);
  DestroyQueue::Pending().clear();
}

}  // namespace engine
