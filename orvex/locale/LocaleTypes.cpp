// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/locale/LocalizationController.h"
#include "orvex/locale/Localize.h"

ENGINE_OBJECT_DEFINE(Localization)
ENGINE_OBJECT_DEFINE(LocalizationController)
ENGINE_OBJECT_DEFINE(LocalizationController::LocalizationLanguageMapping)
ENGINE_OBJECT_DEFINE(Orvex::LocalizeText)
ENGINE_OBJECT_DEFINE(Orvex::LocalizeTextMesh)
ENGINE_OBJECT_DEFINE(Orvex::LocalizeImage)
ENGINE_OBJECT_DEFINE(Orvex::LocalizeButton)
