// The run-time types of this room's classes, defined here together (see ENGINE_OBJECT): a program
// that links any of them knows them all by name, so templates can name any of them.
#include "engine/core/Descriptor.h"
#include "orvex/ui/views/UIComponentCollection.h"
#include "orvex/ui/views/UIStyle.h"
#include "orvex/ui/views/UIViewRoot.h"
#include "orvex/ui/views/UIViewSettings.h"
#include "orvex/ui/views/UIViewStack.h"

// The field descriptions, here rather than in the headers, so that a file including a class does
// not compile them.
void Orvex::UIComponentCollection::Describe(engine::Descriptor<UIComponentCollection>& d) {
  d.Field("components", &UIComponentCollection::components);
}

void Orvex::UIStyleRecord::Describe(engine::Descriptor<UIStyleRecord>& d) {
  d.Record()
      .Field<bool>("popup", &UIStyleRecord::popup)
      .Field<bool>("topmost", &UIStyleRecord::topmost)
      .Field<bool>("overlapped", &UIStyleRecord::overlapped)
      .Field<bool>("overrideColor", &UIStyleRecord::overrideColor)
      .Field<engine::Color>("maskColor", &UIStyleRecord::maskColor);
}

void Orvex::UIViewRoot::Describe(engine::Descriptor<UIViewRoot>& d) {
  d.Field("m_DefaultMaskColor", &UIViewRoot::m_DefaultMaskColor)
      .Field("m_InvisibleMode", &UIViewRoot::m_InvisibleMode)
      .Field("m_InvisibleLayer", &UIViewRoot::m_InvisibleLayer);
}

void Orvex::UIViewSettings::Describe(engine::Descriptor<UIViewSettings>& d) {
  d.Field("m_Style", &UIViewSettings::m_Style)
      .Field("overrideMode", &UIViewSettings::overrideMode)
      .Field("invisibleMode", &UIViewSettings::invisibleMode)
      .Field("invisibleLayer", &UIViewSettings::invisibleLayer);
}

void Orvex::UIViewStack::Describe(engine::Descriptor<UIViewStack>& d) {
  d.Field("m_ViewList", &UIViewStack::m_ViewList);
}

void Orvex::UIViewStackViewRecord::Describe(engine::Descriptor<UIViewStackViewRecord>& d) {
  d.Record()
      .Field<std::string>("name", &UIViewStack::View::name)
      .Field<std::string>("path", &UIViewStack::View::path)
      .Field<engine::WeakRef<engine::Transform>>("value", &UIViewStack::View::value);
}

ENGINE_OBJECT_DEFINE(Orvex::UIComponentCollection)
ENGINE_OBJECT_DEFINE(Orvex::UIStyleRecord)
ENGINE_OBJECT_DEFINE(Orvex::UIViewRoot)
ENGINE_OBJECT_DEFINE(Orvex::UIViewSettings)
ENGINE_OBJECT_DEFINE(Orvex::UIViewStack)
ENGINE_OBJECT_DEFINE(Orvex::UIViewStackViewRecord)
