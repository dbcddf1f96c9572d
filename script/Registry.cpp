#include "script/Registry.h"

#include <cstdio>
#include <string>

#include "script/Bind.h"
#include "script/Error.h"
#include "script/ScriptLog.h"

namespace script {
namespace {

// Shared by all states in the process, so a type has the same id in each, and a state's m_ById can
// have null slots.
std::atomic<int> g_NextTypeId{0};

const char* kRegistryField = "orvex.registry";

void PushWeakTable(lua_State* L, const char* mode) {
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, mode);
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
}

// Metamethods that run host code raise failures with their bare message.
template <class Fn>
int Guard(lua_State* L, const Fn& fn, const Property* p = nullptr) {
  return detail::Guard(L, fn, p, false);
}

const ClassInfo* UpvalueClass(lua_State* L, int n) {
  return static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(n)));
}

bool Derives(const ClassInfo* d, const ClassInfo* c) {
  for (; d; d = d->base)
    if (d == c) return true;
  return false;
}

// __index of instances: upvalue 1 is the folded members table (the class's and its bases'),
// upvalue 2 the class. A property's getter pushes its value above the light userdata found,
// and that top value is the result.
int InstanceIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  const int found = lua_rawget(L, lua_upvalueindex(1));
  if (found == LUA_TLIGHTUSERDATA) {
    auto* p = static_cast<const Property*>(lua_touserdata(L, -1));
    return detail::Boundary(L, p->get, p, nullptr, false);
  }
  if (found == LUA_TNIL && lua_type(L, 2) != LUA_TSTRING) {
    const ClassInfo* cls = UpvalueClass(L, 2);
    if (const Property* ix = cls->indexer; ix && ix->get) {
      lua_pop(L, 1);
      return Guard(
          L, [&] { return ix->get(L, ix); }, ix);
    }
  }
  return 1;
}

// __newindex of instances: upvalue 1 is the folded setters table, upvalue 2 the class, upvalue 3
// the members table (bases chained through its metatable).
int InstanceNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
    auto* p = static_cast<const Property*>(lua_touserdata(L, -1));
    return detail::Boundary(L, p->set, p, p, false);
  }
  const ClassInfo* cls = UpvalueClass(L, 2);
  if (lua_type(L, 2) != LUA_TSTRING) {
    if (const Property* ix = cls->indexer; ix && ix->set) {
      lua_pop(L, 1);
      return Guard(
          L, [&] { return ix->set(L, ix); }, ix);
    }
  }
  lua_pushvalue(L, 2);
  lua_gettable(L, lua_upvalueindex(3));  // members: tells a read-only property from an unknown name
  bool known = !lua_isnil(L, -1);
  const char* key = luaL_tolstring(L, 2, nullptr);
  if (known) return luaL_error(L, "member '%s' of %s is read-only", key, cls->name.c_str());
  return luaL_error(L, "%s has no member '%s' to set", cls->name.c_str(), key);
}

// __index of class tables: static properties (upvalue 1), then the base class's table.
int StaticIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_gettable(L, lua_upvalueindex(1));
  if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
    auto* p = static_cast<const Property*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return detail::Boundary(L, p->get, p, nullptr, false);
  }
  const ClassInfo* cls = UpvalueClass(L, 2);
  if (lua_isnil(L, -1) && cls->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->base->classTable);
    lua_pushvalue(L, 2);
    lua_gettable(L, -2);
  }
  return 1;
}

// __newindex of class tables: writable static properties and events (upvalue 1); the readable
// ones (upvalue 2) tell a read-only property from a script's own field.
int StaticNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_gettable(L, lua_upvalueindex(1));
  if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
    auto* p = static_cast<const Property*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return detail::Boundary(L, p->set, p, p, false);
  }
  lua_pop(L, 1);
  // A read-only static property is not shadowed by a field of the same name.
  lua_pushvalue(L, 2);
  lua_gettable(L, lua_upvalueindex(2));
  if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
    const ClassInfo* cls = UpvalueClass(L, 3);
    const char* key = luaL_tolstring(L, 2, nullptr);
    return luaL_error(L, "member '%s' of %s is read-only", key, cls->name.c_str());
  }
  lua_pop(L, 1);
  lua_rawset(L, 1);  // scripts may add their own fields to class tables
  return 0;
}

int BoxGc(lua_State* L) {
  Box* b = ToBox(L, 1);
  if (!b) return 0;
  if (b->cls && b->cls->collect && b->ptr) {
    try {
      b->cls->collect(b->ptr);
    } catch (const std::exception& e) {
      Log(LogLevel::Error, std::string("finaliser of ") + b->cls->name + " failed: " + e.what());
    } catch (...) {
      Log(LogLevel::Error, "finaliser of " + b->cls->name + " failed");
    }
  }
  if (b->destroyInline && b->ptr) b->destroyInline(b->ptr);
  b->~Box();
  b->magic = 0;
  return 0;
}

int BoxToString(lua_State* L) {
  Box* b = ToBox(L, 1);
  if (!b) return luaL_error(L, "not a host object");
  bool dead = b->cls->alive && !b->cls->alive(b->ptr);
  lua_pushfstring(L, dead ? "%s (destroyed)" : "%s: %p", b->cls->name.c_str(), b->ptr);
  return 1;
}

void SetRef(lua_State* L, int& ref) { ref = luaL_ref(L, LUA_REGISTRYINDEX); }

// The identity table is keyed by the addresses of objects, new ones as objects come and go. The
// collector clears a dead entry when its cycle ends, but the table keeps the capacity it grew to
// while a whole cycle's garbage waited in it: Lua resizes a table only when an insertion finds it
// full. An unreferenced sentinel with a finalizer marks the end of each cycle, so the registry can
// give that capacity back; the finalizer arms the next sentinel. A registry already closed (its
// state is being closed) is left alone and arms none.
struct CycleSentinel {
  std::shared_ptr<StateLife> life;
  Registry* registry = nullptr;
};

const char* kCycleSentinelMeta = "orvex.cycleSentinel";

void ArmCycleSentinel(lua_State* L, std::shared_ptr<StateLife> life, Registry* registry);

int CycleSentinelGc(lua_State* L) {
  auto* sentinel = static_cast<CycleSentinel*>(lua_touserdata(L, 1));
  std::shared_ptr<StateLife> life = std::move(sentinel->life);
  Registry* registry = sentinel->registry;
  sentinel->~CycleSentinel();
  if (!life || !life->L) return 0;
  registry->CompactObjects(L);
  ArmCycleSentinel(L, std::move(life), registry);
  return 0;
}

void ArmCycleSentinel(lua_State* L, std::shared_ptr<StateLife> life, Registry* registry) {
  new (lua_newuserdata(L, sizeof(CycleSentinel))) CycleSentinel{std::move(life), registry};
  if (luaL_newmetatable(L, kCycleSentinelMeta)) {
    lua_pushcfunction(L, CycleSentinelGc);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

}  // namespace

int NextTypeId() { return g_NextTypeId++; }

// The reference points into a vector, so a later call that adds an entry can invalidate it.
MemberMeta& ClassInfo::Meta(MemberMeta::Kind kind, const std::string& member) {
  for (auto& m : meta)
    if (m.name == member && m.kind == kind) return m;
  MemberMeta& m = meta.emplace_back();
  m.kind = kind;
  m.name = member;
  return m;
}

Registry::Registry(lua_State* L) : m_Life(std::make_shared<StateLife>()) {
  m_Life->L = L;
  Attach(L, this);
  PushWeakTable(L, "v");
  SetRef(L, m_Objects);
  PushWeakTable(L, "k");
  SetRef(L, m_Callbacks);
  lua_pushlightuserdata(L, this);
  lua_setfield(L, LUA_REGISTRYINDEX, kRegistryField);
  ArmCycleSentinel(L, m_Life, this);
}

Registry::~Registry() { Close(); }

void Registry::Close() { m_Life->L = nullptr; }

void Registry::CompactObjects(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, m_Objects);
  const int objects = lua_gettop(L);
  long live = 0;
  lua_pushnil(L);
  while (lua_next(L, objects)) {
    ++live;
    lua_pop(L, 1);
  }
  if (m_ObjectEntriesAdded > live) {
    lua_createtable(L, 0, static_cast<int>(live));
    lua_getmetatable(L, objects);
    lua_setmetatable(L, -2);
    lua_pushnil(L);
    while (lua_next(L, objects)) {
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, -4);
    }
    lua_rawseti(L, LUA_REGISTRYINDEX, m_Objects);
    m_ObjectEntriesAdded = 0;
  }
  lua_pop(L, 1);
}

ClassInfo* Registry::Find(std::type_index type) const {
  auto it = m_ByType.find(type);
  return it == m_ByType.end() ? nullptr : it->second;
}

ClassInfo* Registry::FindByName(const std::string& fullName) const {
  auto it = m_ByName.find(fullName);
  return it == m_ByName.end() ? nullptr : it->second;
}

// Leaves the final table on the stack. For "A.B" it looks up A in the globals, then B in A, and a
// value that is not a table is replaced by a new one. Raw access keeps a class table's StaticIndex
// from supplying an inherited table instead.
void Registry::PushPath(const std::string& path) {
  lua_State* L = m_Life->L;
  lua_pushglobaltable(L);
  size_t start = 0;
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    lua_pushlstring(L, part.data(), part.size());
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, part.data(), part.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    }
    lua_remove(L, -2);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
}

ClassInfo& Registry::Declare(const std::string& fullName, std::type_index type, int typeId) {
  if (ClassInfo* existing = FindByName(fullName)) return *existing;
  lua_State* L = m_Life->L;
  auto owned = std::make_unique<ClassInfo>();
  ClassInfo& c = *owned;
  c.name = fullName;
  c.type = type;
  c.typeId = typeId;
  m_Classes.push_back(std::move(owned));
  m_Order.push_back(&c);
  m_ByName[fullName] = &c;
  if (type != typeid(void)) m_ByType[type] = &c;
  if (typeId >= 0) {
    if (typeId >= static_cast<int>(m_ById.size())) m_ById.resize(typeId + 1, nullptr);
    m_ById[typeId] = &c;
  }

  lua_newtable(L);
  SetRef(L, c.members);
  lua_newtable(L);
  SetRef(L, c.setters);
  lua_newtable(L);
  SetRef(L, c.statics);
  lua_newtable(L);
  SetRef(L, c.staticSetters);
  lua_newtable(L);
  SetRef(L, c.index);
  lua_newtable(L);
  SetRef(L, c.setIndex);

  // Instance metatable. Until the class has properties, __index is the members table itself,
  // which the VM searches without calling into C.
  lua_newtable(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.members);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.setIndex);
  lua_pushlightuserdata(L, &c);
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.members);
  lua_pushcclosure(L, InstanceNewIndex, 3);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, BoxGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, BoxToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushstring(L, fullName.c_str());
  lua_setfield(L, -2, "__name");
  SetRef(L, c.metatable);

  // Class table at its path; a table already there (a namespace made for a nested class) is kept.
  PushPath(fullName);
  lua_newtable(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.statics);
  lua_pushlightuserdata(L, &c);
  lua_pushcclosure(L, StaticIndex, 2);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.staticSetters);
  lua_rawgeti(L, LUA_REGISTRYINDEX, c.statics);
  lua_pushlightuserdata(L, &c);
  lua_pushcclosure(L, StaticNewIndex, 3);
  lua_setfield(L, -2, "__newindex");
  lua_pushlightuserdata(L, &c);
  lua_setfield(L, -2, "__classinfo");
  lua_pushstring(L, fullName.c_str());
  lua_setfield(L, -2, "__name");
  lua_setmetatable(L, -2);
  SetRef(L, c.classTable);
  LinkBases();  // classes registered before their base
  return c;
}

void Registry::UsePropertyIndex(ClassInfo& c) {
  lua_State* L = m_Life->L;
  for (ClassInfo* d : m_Order) {
    if (!Derives(d, &c)) continue;
    d->hasInstanceProps = true;
    lua_rawgeti(L, LUA_REGISTRYINDEX, d->metatable);
    lua_rawgeti(L, LUA_REGISTRYINDEX, d->index);
    lua_pushlightuserdata(L, d);
    lua_pushcclosure(L, InstanceIndex, 2);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
  }
}

void Registry::LinkBases() {
  lua_State* L = m_Life->L;
  for (ClassInfo* c : m_Order) {
    if (c->base || c->baseType == typeid(void)) continue;
    ClassInfo* b = Find(c->baseType);
    if (!b) continue;
    c->base = b;
    c->toBase = c->castToBase;
    const int pairs[][2] = {{c->members, b->members},
                            {c->setters, b->setters},
                            {c->statics, b->statics},
                            {c->staticSetters, b->staticSetters}};
    for (auto& pr : pairs) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, pr[0]);
      lua_newtable(L);
      lua_rawgeti(L, LUA_REGISTRYINDEX, pr[1]);
      lua_setfield(L, -2, "__index");
      lua_setmetatable(L, -2);
      lua_pop(L, 1);
    }
    for (ClassInfo* d : m_Order) {
      if (!Derives(d, c)) continue;
      RefoldAll(*d, false);
      RefoldAll(*d, true);
    }
    if (b->hasInstanceProps) UsePropertyIndex(*c);
  }
}

void Registry::SetInstanceMember(ClassInfo& c, const char* name) { SetFolded(c, false, name); }
void Registry::SetInstanceSetter(ClassInfo& c, const char* name) { SetFolded(c, true, name); }

void Registry::SetFolded(ClassInfo& c, bool setter, const char* name) {
  lua_State* L = m_Life->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, setter ? c.setters : c.members);
  lua_pushstring(L, name);
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
  for (ClassInfo* d : m_Order)
    if (Derives(d, &c)) Refold(*d, setter, name);
}

// The folded entry of one name: the nearest class of the chain that declares it.
void Registry::Refold(ClassInfo& c, bool setter, const char* name) {
  lua_State* L = m_Life->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, setter ? c.setIndex : c.index);
  lua_pushnil(L);
  for (const ClassInfo* x = &c; x; x = x->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, setter ? x->setters : x->members);
    lua_pushstring(L, name);
    const bool declared = lua_rawget(L, -2) != LUA_TNIL;
    lua_remove(L, -2);
    if (declared) {
      lua_remove(L, -2);
      break;
    }
    lua_pop(L, 1);
  }
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

// Folds every name of the chain again, after the class (or one of its bases) got its base.
// The table is emptied in place: the class's metamethods hold it as an upvalue.
void Registry::RefoldAll(ClassInfo& c, bool setter) {
  lua_State* L = m_Life->L;
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* x = &c; x; x = x->base) chain.push_back(x);
  lua_rawgeti(L, LUA_REGISTRYINDEX, setter ? c.setIndex : c.index);
  const int folded = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, folded)) {
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_pushnil(L);
    lua_rawset(L, folded);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, setter ? (*it)->setters : (*it)->members);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, folded);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

void PushObject(lua_State* L, const ClassInfo* cls, void* ptr, const void* identity, std::shared_ptr<void> owner) {
  Registry& r = Registry::Of(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, r.objectsRef());
  if (lua_rawgetp(L, -1, identity) == LUA_TUSERDATA) {
    Box* b = ToBox(L, -1);
    // An address can be reused by a new object once a borrowed one is gone: check it is the same.
    bool same = b && b->ptr && (b->owner ? !b->owner.owner_before(owner) && !owner.owner_before(b->owner) : !owner) &&
                CastTo(b, cls);
    if (same) {
      lua_remove(L, -2);
      return;
    }
  }
  lua_pop(L, 2);
  void* mem = lua_newuserdata(L, sizeof(Box));
  Box* b = new (mem) Box();
  b->cls = cls;
  b->ptr = ptr;
  b->owner = std::move(owner);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
  lua_setmetatable(L, -2);
  // Fetched again: making the userdata may have ended a cycle, which can replace the table.
  lua_rawgeti(L, LUA_REGISTRYINDEX, r.objectsRef());
  lua_pushvalue(L, -2);
  lua_rawsetp(L, -2, identity);
  lua_pop(L, 1);
  r.NoteNewObjectEntry();
}

void PushValue(lua_State* L, const ClassInfo* cls, void* ptr, std::shared_ptr<void> owner) {
  void* mem = lua_newuserdata(L, sizeof(Box));
  Box* b = new (mem) Box();
  b->cls = cls;
  b->ptr = ptr;
  b->owner = std::move(owner);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatable);
  lua_setmetatable(L, -2);
}

}  // namespace script
