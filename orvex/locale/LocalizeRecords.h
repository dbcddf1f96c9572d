#pragma once
// The localized components as the language switch sees them: one small record each, side by side
// in one array, so a switch over a screen of many texts walks dense memory instead of visiting
// every component where it lies.
//
// Each component is a member of the internal announcement (it keeps its place in the order and
// counts as a subscriber) through this batch. When the announcement reaches it, an inactive one
// only has its out-of-date flag set (once: later switches find it marked in its record); an
// active one is gathered. The gathered ones are redone
// together before the next subscriber outside the batch runs: first every key is looked up, then
// the elements are written, with the memory of the next few fetched ahead.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace Orvex {

class LocalizeRecords final : public engine::EventBatch {
 public:
  // Redoes owner's element; text is the key's text when the record looks its key up and the key
  // is not empty (hasText), otherwise nothing.
  using Redo = void (*)(void* owner, std::string_view text, bool hasText);

  struct Member {
    void* owner = nullptr;
    bool* dirty = nullptr;             // the owner's out-of-date flag
    const std::string* key = nullptr;  // the owner's key, read at each switch
    Redo redo = nullptr;
    bool looksUp = false;  // whether redo takes the key's text
  };
  static constexpr int kHints = 4;

  // The one set the components of the process join; never destroyed.
  static LocalizeRecords& Instance();

  // Takes a record for member; the slot names it until Leave.
  std::uint32_t Join(const Member& member);
  void Leave(std::uint32_t slot);
  // What the member is now: whether it is active and whether its out-of-date flag is set. While
  // it stays inactive the switch marks it once and after that leaves its memory alone.
  void SetState(std::uint32_t slot, bool active, bool dirty) {
    m_Records[slot].active = active;
    m_Records[slot].marked = dirty;
  }
  // Memory the member's redo will touch (its own fields, its element's), fetched ahead during a
  // switch. Only hints: a pointer that has gone stale costs nothing but the fetch.
  void SetHints(std::uint32_t slot, const void* const (&hints)[kHints]);

  std::size_t size() const { return m_Records.size() - m_Free.size(); }

  void Gather(std::uint32_t slot) override;
  void Run() override;

 private:
  struct Record {
    Member member;
    const void* hints[kHints] = {};
    std::uint32_t generation = 0;
    bool active = false;
    bool marked = false;  // the member's out-of-date flag is known to be set
    bool used = false;
  };
  struct Gathered {
    std::uint32_t slot;
    std::uint32_t generation;
    std::string_view text;
    bool hasText;
  };

  void Prefetch(std::uint32_t slot) const;

  std::vector<Record> m_Records;
  std::vector<std::uint32_t> m_Free;
  std::vector<Gathered> m_Gathered;
  std::vector<Gathered> m_Spare;  // the gathered list's storage between switches
};

}  // namespace Orvex
