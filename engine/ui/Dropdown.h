#pragma once
// engine::Dropdown: a choice among options. value is the chosen index, kept in range of the
// options; a change raises onValueChanged(int) and shows the option's text and image in the
// caption. Clicking or submitting opens the list, which is headless state here (Show/Hide).
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Event.h"
#include "engine/core/ValueRecord.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Image;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
  ENGINE_OBJECT(Dropdown, Selectable, "engine.Dropdown")

 public:
  struct OptionDataRecord;
  // One option; written inline in templates: "options": [{"text": "Easy"}, {"text": "Hard"}].
  struct OptionData {
    using Record = OptionDataRecord;
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  Dropdown() = default;

  const std::vector<OptionData>& options() const { return m_Options; }
  void set_options(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);
  void ClearOptions();

  int value() const { return m_Value; }
  void set_value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  Event<int>& onValueChanged() { return m_OnValueChanged; }

  Text* captionText() const { return m_CaptionText.get(); }
  void set_captionText(Text* t) {
    m_CaptionText = t;
    RefreshShownValue();
  }
  Image* captionImage() const { return m_CaptionImage.get(); }
  void set_captionImage(Image* i) {
    m_CaptionImage = i;
    RefreshShownValue();
  }
  void RefreshShownValue();

  bool IsExpanded() const { return m_Expanded; }
  void Show();
  void Hide();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnCancel(BaseEventData& eventData) override;

  static void Describe(Descriptor<Dropdown>& d);

 protected:
  virtual void Set(int value, bool sendCallback);
  void Start() override { RefreshShownValue(); }

 private:
  std::vector<OptionData> m_Options;
  int m_Value = 0;
  Event<int> m_OnValueChanged;
  WeakRef<Text> m_CaptionText;
  WeakRef<Image> m_CaptionImage;
  bool m_Expanded = false;
};

class Dropdown::OptionDataRecord : public Object, public Dropdown::OptionData {
  ENGINE_OBJECT(OptionDataRecord, Object, "engine.Dropdown.OptionData")

 public:
  static void Describe(Descriptor<OptionDataRecord>& d);
};

}  // namespace engine
