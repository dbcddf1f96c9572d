// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/assets/Assets.h"
#include "orvex/assets/GameObjectPool.h"

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void Orvex::Assets::PrefabObject::Describe(engine::Descriptor<PrefabObject>& d) {
  d.Field("path", &PrefabObject::path);
}

void Orvex::GameObjectPool::PoolObject::Describe(engine::Descriptor<PoolObject>& d) {
  d.Field("key", &PoolObject::key);
}

ENGINE_OBJECT_DEFINE(Orvex::Assets::PrefabObject)
ENGINE_OBJECT_DEFINE(Orvex::GameObjectPool::PoolObject)
