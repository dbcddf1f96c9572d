// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Descriptor.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"

ENGINE_OBJECT_DEFINE(engine::Behaviour)
ENGINE_OBJECT_DEFINE(engine::Component)
ENGINE_OBJECT_DEFINE(engine::Node)
ENGINE_OBJECT_DEFINE(engine::Transform)
