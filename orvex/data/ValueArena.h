#pragma once
// The arena a parsed document lives in. The reader places every string, list (with its items in
// the same block) and dictionary (with its entries) of one document in a few large chunks, so a
// parse makes a handful of allocations instead of one or two per value, and the memory goes back
// in one step when the last block of the document is released. Blocks stay reference-counted
// values like any other: a part of a document can outlive the rest, and keeps the chunks alive.
// A container that grows after the parse moves its items to a heap block of its own.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "orvex/data/Value.h"

namespace Orvex::detail {

class Arena {
 public:
  // One allocation: the arena and its first chunk.
  static Arena* Create();

  // A block for one value (a string, list or dictionary); counted as live until released.
  void* AllocateBlock(size_t size) {
    ++m_Blocks;
    size = (size + 7) & ~size_t{7};
    if (static_cast<size_t>(m_End - m_Cur) < size) NewChunk(size);
    void* p = m_Cur;
    m_Cur += size;
    return p;
  }

  // The parse is over: from here on the arena lives as long as its blocks.
  void EndParse() { Drop(kParseHold - m_Blocks); }
  // Blocks released; the last one frees the arena.
  void Drop(uint64_t blocks) {
    if (m_Live.fetch_sub(blocks, std::memory_order_acq_rel) == blocks) Free();
  }

 private:
  struct Chunk {
    Chunk* next;
  };
  // While a parse runs, the count is held high so that blocks released meanwhile (an element
  // that failed, a value the reviver dropped) never free the arena under it.
  static constexpr uint64_t kParseHold = uint64_t{1} << 62;

  Arena() = default;
  void NewChunk(size_t size);
  void Free();

  char* m_Cur = nullptr;
  char* m_End = nullptr;
  Chunk* m_Chunks = nullptr;
  size_t m_NextChunk = 0;
  uint64_t m_Blocks = 0;
  std::atomic<uint64_t> m_Live{kParseHold};
};

struct ArenaBuild {
  static Value String(Arena& arena, std::string_view text);
  // Moves the n items (or members) into a new list (or dictionary) in the arena. Lists are
  // built inline: a parsed document is mostly short lists.
  static Value MakeList(Arena& arena, Value* items, size_t n) {
    auto* list = new (arena.AllocateBlock(sizeof(List) + n * sizeof(Value))) List();
    list->arena = &arena;
    list->m_Items = reinterpret_cast<Value*>(list + 1);
    list->m_Size = list->m_Capacity = static_cast<uint32_t>(n);
    list->m_OwnsItems = false;
    for (size_t i = 0; i < n; ++i) new (list->m_Items + i) Value(std::move(items[i]));
    return Value::FromRep(ValueKind::List, list);
  }
  static Value MakeDictionary(Arena& arena, Dictionary::Entry* members, size_t n);
  // Releases a contained value on the way down a destroyed block: blocks of the same arena that
  // only it held are destroyed here and counted, others are released as usual.
  static uint32_t ReleaseChild(Value& v, Arena* arena);
};

}  // namespace Orvex::detail
