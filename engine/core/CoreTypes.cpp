// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Descriptor.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void engine::Behaviour::Describe(Descriptor<Behaviour>& d) {
  d.Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled);
}

void engine::Transform::Describe(Descriptor<Transform>& d) {
  d.Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
      .Property("localRotation", &Transform::localRotation, &Transform::set_localRotation)
      .Property("localScale", &Transform::localScale, &Transform::set_localScale);
}

ENGINE_OBJECT_DEFINE(engine::Behaviour)
ENGINE_OBJECT_DEFINE(engine::Component)
ENGINE_OBJECT_DEFINE(engine::Node)
ENGINE_OBJECT_DEFINE(engine::Transform)
