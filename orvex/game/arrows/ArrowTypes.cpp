// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/game/arrows/ArrowLine.h"
#include "orvex/game/arrows/UVdh.h"

ENGINE_OBJECT_DEFINE(ArrowLine)
ENGINE_OBJECT_DEFINE(UVdh)
