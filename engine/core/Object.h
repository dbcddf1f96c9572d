#pragma once
// engine::Object: the base of every node, component and asset.
//  - Identity: held by std::shared_ptr; two references are the same object only when they point
//    at the same Object. GetInstanceID() is unique for the process.
//  - Name: name() / set_name(); a component's name is its node's name.
//  - Absence: alive() is false once the object has been destroyed. A handle that may outlive its
//    target is a WeakRef<T> (WeakRef.h), which is also absent once no one holds the target.
//  - Destruction: Destroy(obj) is carried out at the end of the current frame (the object stays
//    usable until then; Destroy(obj, t) waits t seconds of game time first); DestroyImmediate(obj)
//    at once. Destroying a node destroys its subtree and its components.
//  - Type info: GetType(), IsA<T>(), Is(type); see TypeInfo.h and ENGINE_OBJECT.
//  - Serialization hooks: OnBeforeSerialize (nothing calls it headless) and OnAfterDeserialize,
//    run whenever the object's data has been loaded: from templates and on every clone.
//  - hideFlags: stored for tools; headless it has no effect.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/StructureVersion.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Node;

enum HideFlags : int {
  HideFlags_None = 0,
  HideFlags_HideInHierarchy = 1,
  HideFlags_HideInInspector = 2,
  HideFlags_DontSaveInEditor = 4,
  HideFlags_NotEditable = 8,
  HideFlags_DontSaveInBuild = 16,
  HideFlags_DontUnloadUnusedAsset = 32,
  HideFlags_DontSave = 52,
  HideFlags_HideAndDontSave = 61,
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return m_InstanceId; }
  // Engine objects constructed and not yet freed, in the whole process: what leak tests watch.
  static long liveCount();
  virtual const std::string& name() const { return m_Name; }
  virtual void set_name(std::string name) { m_Name = std::move(name); }
  int hideFlags() const { return m_HideFlags; }
  void set_hideFlags(int flags) { m_HideFlags = flags; }

  // False once destroyed (immediately, or at the end of the frame a Destroy was asked in).
  bool alive() const { return !m_Destroyed; }
  bool destroyed() const { return m_Destroyed; }
  // A Destroy is waiting for the end of the frame.
  bool destroyPending() const { return m_DestroyPending; }

  bool Is(const TypeInfo& type) const { return GetType().IsA(type); }
  template <class T>
  bool IsA() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }

  template <class T = Object>
  std::shared_ptr<T> SharedFromThis() {
    return std::dynamic_pointer_cast<T>(weak_from_this().lock());
  }
  template <class T = Object>
  std::shared_ptr<const T> SharedFromThis() const {
    return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
  }

  // Deferred destruction; a null or already destroyed object is ignored.
  static void Destroy(Object* obj, float delaySeconds = 0.0f);
  static void Destroy(const std::shared_ptr<Object>& obj, float delaySeconds = 0.0f) {
    Destroy(obj.get(), delaySeconds);
  }
  static void DestroyImmediate(Object* obj);
  static void DestroyImmediate(const std::shared_ptr<Object>& obj) { DestroyImmediate(obj.get()); }
  // Carries out every Destroy that is due. The frame loop calls it at the end of each frame;
  // tests without a frame loop may call it directly.
  static void ProcessPendingDestroys();
  // Drops pending destroys without carrying them out (used when the world is reset).
  static void ClearPendingDestroys();

  virtual void OnBeforeSerialize() {}
  virtual void OnAfterDeserialize() {}

 protected:
  Object();
  explicit Object(std::string name);

  // Carries out the destruction: subclasses run their callbacks and detach here. Called once;
  // the destroyed flag is set afterwards. Returning false refuses (the object stays alive).
  virtual bool DestroyNow();
  void MarkDestroyed() {
    StructureVersion::Advance();
    m_Destroyed = true;
    m_DestroyPending = false;
  }

 private:
  friend struct DestroyQueue;
  friend class Node;
  std::string m_Name;
  int m_InstanceId;
  int m_HideFlags = HideFlags_None;
  bool m_Destroyed = false;
  bool m_DestroyPending = false;
};

// True when the object is set and not destroyed: the absence rule for raw handles.
inline bool IsAlive(const Object* o) { return o != nullptr && o->alive(); }
template <class T>
inline bool IsAlive(const std::shared_ptr<T>& o) {
  return o && o->alive();
}

}  // namespace engine

#include "engine/core/Descriptor.h"
