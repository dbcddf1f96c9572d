// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/ui/views/UIComponentCollection.h"
#include "orvex/ui/views/UIStyle.h"
#include "orvex/ui/views/UIViewRoot.h"
#include "orvex/ui/views/UIViewSettings.h"
#include "orvex/ui/views/UIViewStack.h"

ENGINE_OBJECT_DEFINE(Orvex::UIComponentCollection)
ENGINE_OBJECT_DEFINE(Orvex::UIStyleRecord)
ENGINE_OBJECT_DEFINE(Orvex::UIViewRoot)
ENGINE_OBJECT_DEFINE(Orvex::UIViewSettings)
ENGINE_OBJECT_DEFINE(Orvex::UIViewStack)
ENGINE_OBJECT_DEFINE(Orvex::UIViewStackViewRecord)
