#pragma once
// The per-state class registry: what the binding layer knows about every registered class, the
// userdata layout that carries host objects, and the tables that keep their identity.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <lua.hpp>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/StateLife.h"

namespace script {

class Registry;
struct ClassInfo;

// Names a parameter or result type for the script reference (LuaLS type syntax).
using TypeNameFn = std::string (*)(const Registry&);

struct SignatureMeta {
  std::vector<TypeNameFn> params;
  std::vector<TypeNameFn> results;
  bool variadic = false;
  size_t required = 0;             // params after these may be left out
  std::vector<std::string> names;  // of the params, when the binding names them
};

struct MemberMeta {
  enum class Kind { Method, Function, Property, StaticProperty, Event, StaticEvent, Constructor, Constant };
  Kind kind;
  std::string name;
  bool readable = true;
  bool writable = false;
  TypeNameFn type = nullptr;             // properties and events
  std::vector<SignatureMeta> overloads;  // methods, functions, constructors; empty for raw functions
};

// A property or event. Instance getters read self at index 1; setters read self at 1 and the value
// at 3, as __index and __newindex hand them over. Static ones ignore index 1 (the class table).
// get and set take the property itself as data, so the exception boundary calls them directly.
struct Property {
  int (*get)(lua_State*, const void* property) = nullptr;
  int (*set)(lua_State*, const void* property) = nullptr;
  const ClassInfo* owner = nullptr;
  const char* name = "";
  virtual ~Property() = default;
};

// What a userdata of ours holds. One box per live host object (see Registry::Push).
struct Box {
  static constexpr std::uint32_t kMagic = 0x4f72764bu;
  std::uint32_t magic = kMagic;
  const ClassInfo* cls = nullptr;
  void* ptr = nullptr;          // points at an object of cls's C++ type
  std::shared_ptr<void> owner;  // keeps the object alive; empty for objects the host guarantees
  // Set for a value kept inside the userdata itself (see PushInlineValue): ends its life.
  void (*destroyInline)(void*) = nullptr;
};

struct ClassInfo {
  std::string name;  // full script name, e.g. "Orvex.Scheduler.Proxy"
  std::type_index type = typeid(void);
  int typeId = -1;
  const ClassInfo* base = nullptr;
  void* (*toBase)(void*) = nullptr;  // this class's pointer -> base's pointer
  std::type_index baseType = typeid(void);
  void* (*castToBase)(void*) = nullptr;  // kept until the base is registered
  // Null when objects of this class cannot die before their userdata (plain host objects).
  bool (*alive)(const void*) = nullptr;
  // Runs when the script's last reference is collected, before the box lets go of the object.
  void (*collect)(void*) = nullptr;
  bool valueType = false;  // copied on push, no identity
  bool isEnum = false;
  bool isStatic = false;      // no instances
  int metatable = LUA_NOREF;  // instance metatable
  int members = LUA_NOREF;    // instance methods and readable properties
  int setters = LUA_NOREF;    // writable properties and events
  // The same two with the bases' members folded in (a derived class's own win), kept up to date
  // as members are added to any class of the chain: __index and __newindex find a name in one
  // raw lookup however deep it was declared.
  int index = LUA_NOREF;
  int setIndex = LUA_NOREF;
  int classTable = LUA_NOREF;
  int statics = LUA_NOREF;        // readable static properties
  int staticSetters = LUA_NOREF;  // writable static properties and static events
  bool hasInstanceProps = false;
  const Property* indexer = nullptr;  // obj[key] for keys that are not member names
  const void* hostType = nullptr;     // the engine's type descriptor, for classes that have one
  std::vector<MemberMeta> meta;
  std::vector<std::pair<std::string, lua_Integer>> enumValues;

  MemberMeta& Meta(MemberMeta::Kind kind, const std::string& member);
};

// A small dense id per C++ type, so the hot paths find a class by indexing a vector.
int NextTypeId();
template <class T>
int TypeId() {
  static const int id = NextTypeId();
  return id;
}

class Registry {
 public:
  explicit Registry(lua_State* L);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // The registry of a state made by LuaServer (or attached with Attach).
  static Registry& Of(lua_State* L) { return **static_cast<Registry**>(lua_getextraspace(L)); }
  static void Attach(lua_State* L, Registry* r) { *static_cast<Registry**>(lua_getextraspace(L)) = r; }

  lua_State* L() const { return m_Life->L; }
  const std::shared_ptr<StateLife>& life() const { return m_Life; }
  // Registry references held by table and function handles right now.
  long liveReferences() const { return m_Life->liveRefs.load(); }

  ClassInfo* Find(int typeId) const {
    return typeId >= 0 && typeId < static_cast<int>(m_ById.size()) ? m_ById[typeId] : nullptr;
  }
  ClassInfo* Find(std::type_index type) const;
  ClassInfo* FindByName(const std::string& fullName) const;
  template <class T>
  ClassInfo* Find() const {
    return Find(TypeId<T>());
  }

  // Makes (or returns) the class of a C++ type and its script table at the dotted path.
  ClassInfo& Declare(const std::string& fullName, std::type_index type, int typeId);
  // Switches the class and the classes derived from it to the __index that serves properties.
  void UsePropertyIndex(ClassInfo& c);
  // Links classes to their bases once both are registered.
  void LinkBases();
  // Sets name to the value on top of the stack (popped) in the class's members or setters
  // table, and in the folded tables of the class and the classes derived from it.
  void SetInstanceMember(ClassInfo& c, const char* name);
  void SetInstanceSetter(ClassInfo& c, const char* name);
  // Registered classes and enumerations in registration order.
  const std::vector<ClassInfo*>& classes() const { return m_Order; }

  // Keeps a binding descriptor alive as long as the state; returns the raw pointer for an upvalue.
  template <class D>
  D* Keep(std::unique_ptr<D> d) {
    D* raw = d.get();
    m_Owned.emplace_back(raw, [](void* p) { delete static_cast<D*>(p); });
    d.release();
    return raw;
  }

  // Storage slot for the function descriptor of one name on one class (owned through Keep).
  void*& DescSlot(const std::string& key) { return m_Descs[key]; }

  // Pushes the table at a dotted path from the global table, creating missing tables.
  void PushPath(const std::string& path);

  // Identity table (weak values): object address -> its userdata. Fetch it again after anything
  // that may run the collector: the end of a cycle can replace it (see CompactObjects).
  int objectsRef() const { return m_Objects; }
  // Counts an entry written to the identity table for an address it did not hold.
  void NoteNewObjectEntry() { ++m_ObjectEntriesAdded; }
  // Moves the live entries of the identity table to a table of their own size when more entries
  // were added since the last move than are live now. Runs at the end of every collection cycle.
  void CompactObjects(lua_State* L);
  // Callback cache (weak keys): script function -> the handle made for it.
  int callbacksRef() const { return m_Callbacks; }

  // Closes the life shared with handles; called just before lua_close.
  void Close();

 private:
  void SetFolded(ClassInfo& c, bool setter, const char* name);
  void Refold(ClassInfo& c, bool setter, const char* name);
  void RefoldAll(ClassInfo& c, bool setter);

  std::shared_ptr<StateLife> m_Life;
  std::vector<ClassInfo*> m_ById;
  std::map<std::string, ClassInfo*> m_ByName;
  std::unordered_map<std::type_index, ClassInfo*> m_ByType;
  std::vector<ClassInfo*> m_Order;
  std::map<std::string, void*> m_Descs;
  std::vector<std::unique_ptr<ClassInfo>> m_Classes;
  std::vector<std::unique_ptr<void, void (*)(void*)>> m_Owned;
  int m_Objects = LUA_NOREF;
  int m_Callbacks = LUA_NOREF;
  long m_ObjectEntriesAdded = 0;
};

// Pushes the userdata of a host object, reusing the one it already has while that lives.
// identity is the address of the whole object (the same for every base-class view of it).
void PushObject(lua_State* L, const ClassInfo* cls, void* ptr, const void* identity, std::shared_ptr<void> owner);
// Pushes a new userdata that owns a copy of a value-type object.
void PushValue(lua_State* L, const ClassInfo* cls, void* ptr, std::shared_ptr<void> owner);

// Pushes a copy of a value-type object kept inside its userdata, after the box: one allocation,
// made and collected by Lua, so vector arithmetic costs what a table would.
template <class T, class V>
void PushInlineValue(lua_State* L, const ClassInfo* cls, V&& value) {
  constexpr size_t kAt = (sizeof(Box) + alignof(T) - 1) / alignof(T) * alignof(T);
  static_assert(alignof(T) <= alignof(std::max_align_t));
  char* mem = static_cast<char*>(lua_newuserdata(L, kAt + sizeof(T)));
  Box* b = new (mem) Box();
  b->cls = cls;
  T* v = new (mem + kAt) T(std::forward<V>(value));
  b->ptr = v;
  if constexpr (!std::is_trivially_destructible_v<T>) b->destroyInline = [](void* p) { static_cast<T*>(p)->~T(); };
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
  lua_setmetatable(L, -2);
}

// Casts the box's object to the given class (one of its own or its bases), or null.
inline void* CastTo(const Box* box, const ClassInfo* target) {
  void* p = box->ptr;
  for (const ClassInfo* c = box->cls; c; c = c->base) {
    if (c == target) return p;
    if (!c->toBase) return nullptr;
    p = c->toBase(p);
  }
  return nullptr;
}

// Our box at a stack index, or null for any other value.
inline Box* ToBox(lua_State* L, int idx) {
  void* p = lua_touserdata(L, idx);
  // Value types keep their value after the box, in the same userdata.
  if (!p || lua_rawlen(L, idx) < sizeof(Box)) return nullptr;
  Box* b = static_cast<Box*>(p);
  return b->magic == Box::kMagic ? b : nullptr;
}

}  // namespace script
