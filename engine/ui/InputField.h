#pragma once
// engine::InputField: an editable line (or block) of text. Every edit, whether typed, deleted or
// set through text, raises onValueChanged with the whole current text; ending the edit raises
// onEndEdit. The text is shown in textComponent, the placeholder while it is empty. Typing comes
// through AppendText and Backspace.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public IUpdateSelectedHandler {
  ENGINE_OBJECT(InputField, Selectable, "engine.InputField")

 public:
  enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
  enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };

  InputField() = default;

  const std::string& text() const { return m_Text; }
  void set_text(std::string value) { SetText(std::move(value), true); }
  void SetTextWithoutNotify(std::string value) { SetText(std::move(value), false); }
  // Limit in code points; 0 means none.
  int characterLimit() const { return m_CharacterLimit; }
  void set_characterLimit(int n);
  LineType lineType() const { return m_LineType; }
  void set_lineType(LineType t) { m_LineType = t; }
  ContentType contentType() const { return m_ContentType; }
  void set_contentType(ContentType t) { m_ContentType = t; }
  bool readOnly() const { return m_ReadOnly; }
  void set_readOnly(bool v) { m_ReadOnly = v; }

  Text* textComponent() const { return m_TextComponent.get(); }
  void set_textComponent(Text* t);
  Graphic* placeholder() const { return m_Placeholder.get(); }
  void set_placeholder(Graphic* g);

  Event<const std::string&>& onValueChanged() { return m_OnValueChanged; }
  Event<const std::string&>& onEndEdit() { return m_OnEndEdit; }
  Event<const std::string&>& onSubmit() { return m_OnSubmitEvent; }

  bool isFocused() const { return m_Focused; }
  void ActivateInputField();
  void DeactivateInputField();

  // Edits at the end of the text (the caret stays at the end headless). Characters that the
  // content type or line type refuses are dropped; the limit cuts what does not fit.
  void AppendText(const std::string& utf8);
  void Backspace();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnUpdateSelected(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  static void Describe(Descriptor<InputField>& d);

 protected:
  void Start() override { UpdateLabel(); }

 private:
  void SetText(std::string value, bool sendCallback);
  bool Accepts(char32_t c, const std::string& current) const;
  void UpdateLabel();

  std::string m_Text;
  int m_CharacterLimit = 0;
  LineType m_LineType = LineType::SingleLine;
  ContentType m_ContentType = ContentType::Standard;
  bool m_ReadOnly = false;
  bool m_Focused = false;
  WeakRef<Text> m_TextComponent;
  WeakRef<Graphic> m_Placeholder;
  Event<const std::string&> m_OnValueChanged;
  Event<const std::string&> m_OnEndEdit;
  Event<const std::string&> m_OnSubmitEvent;
};

}  // namespace engine
