// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/locale/LocalizationController.h"
#include "orvex/locale/Localize.h"

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void Localization::Describe(engine::Descriptor<Localization>& d) {
  d.Field("language", &Localization::language).Field("font", &Localization::font).Field("atlas", &Localization::atlas);
}

void LocalizationController::Describe(engine::Descriptor<LocalizationController>& d) {
  d.Field("m_FontPath", &LocalizationController::m_FontPath)
      .Field("m_AtlasPath", &LocalizationController::m_AtlasPath)
      .Field("m_Mappings", &LocalizationController::m_Mappings);
}

void LocalizationController::LocalizationLanguageMapping::Describe(engine::Descriptor<LocalizationLanguageMapping>& d) {
  d.Record()
      .Field("language", &LocalizationLanguageMapping::language)
      .Field("localizationPath", &LocalizationLanguageMapping::localizationPath);
}

void Orvex::LocalizeText::Describe(engine::Descriptor<LocalizeText>& d) { d.Field("m_Font", &LocalizeText::m_Font); }

void Orvex::LocalizeTextMesh::Describe(engine::Descriptor<LocalizeTextMesh>& d) {
  d.Field("m_Font", &LocalizeTextMesh::m_Font);
}

void Orvex::LocalizeImage::Describe(engine::Descriptor<LocalizeImage>& d) {
  d.Field("m_Atlas", &LocalizeImage::m_Atlas);
}

void Orvex::LocalizeButton::Describe(engine::Descriptor<LocalizeButton>& d) {
  d.Field("m_Atlas", &LocalizeButton::m_Atlas)
      .Field("m_PressedKey", &LocalizeButton::m_PressedKey)
      .Field("m_DisabledKey", &LocalizeButton::m_DisabledKey);
}

ENGINE_OBJECT_DEFINE(Localization)
ENGINE_OBJECT_DEFINE(LocalizationController)
ENGINE_OBJECT_DEFINE(LocalizationController::LocalizationLanguageMapping)
ENGINE_OBJECT_DEFINE(Orvex::LocalizeText)
ENGINE_OBJECT_DEFINE(Orvex::LocalizeTextMesh)
ENGINE_OBJECT_DEFINE(Orvex::LocalizeImage)
ENGINE_OBJECT_DEFINE(Orvex::LocalizeButton)
