/*
 * Implements a tagged value, its dictionary and list containers, and the arena that can hold them.
 * The kind selects either a scalar field or m_P, a reference-counted block for strings, decimals,
 * containers and objects. A block's arena pointer decides its end: heap blocks are deleted, while
 * arena blocks are destroyed in place and reported to their arena as a count. Dictionaries keep
 * entries in insertion order and add a hash index once they pass 24 entries. ArenaBuild creates
 * values inside an arena, and containers there can still move to heap storage when they grow.
 */
#include "orvex/data/Value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/base/Exception.h"
#include "engine/base/NumberParse.h"
#include "engine/base/NumberText.h"
#include "engine/base/Utf.h"
#include "orvex/data/ValueArena.h"

namespace Orvex {

namespace detail {

// Characters stored right behind the header: one allocation per string.
struct StringRep final : RefCounted {
  // Length in bytes, without the terminating zero that both makers add.
  uint32_t size;
  char* data() { return reinterpret_cast<char*>(this + 1); }
  static StringRep* Make(std::string_view s) {
    void* mem = ::operator new(sizeof(StringRep) + s.size() + 1);
    auto* rep = new (mem) StringRep();
    rep->size = static_cast<uint32_t>(s.size());
    std::memcpy(rep->data(), s.data(), s.size());
    rep->data()[s.size()] = '\0';
    return rep;
  }
  static StringRep* MakeIn(Arena& arena, std::string_view s) {
    auto* rep = new (arena.AllocateBlock(sizeof(StringRep) + s.size() + 1)) StringRep();
    // Marks the block as arena memory, so that its release goes to the arena and not to operator
    // delete.
    rep->arena = &arena;
    rep->size = static_cast<uint32_t>(s.size());
    std::memcpy(rep->data(), s.data(), s.size());
    rep->data()[s.size()] = '\0';
    return rep;
  }
  // The allocation is larger than the struct because the characters follow it, so the memory is
  // returned through the global delete without a size.
  static void operator delete(void* p) { ::operator delete(p); }
};

struct ObjectRep final : RefCounted {
  std::shared_ptr<void> ptr;
  const std::type_info* type = nullptr;
  // A plain pointer that this block does not delete; the source has to outlive the values that
  // refer to it.
  const IMemberSource* members = nullptr;
};

}  // namespace detail

namespace {

// Being noreturn, this can end the default branch of a switch in a function that returns a value.
[[noreturn]] void BadCast() { throw engine::InvalidOperationException("Specified cast is not valid."); }

detail::StringRep* StringOf(detail::RefCounted* p) { return static_cast<detail::StringRep*>(p); }

}  // namespace

Value::Value(std::string_view s) : m_Kind(ValueKind::String) { m_P = detail::StringRep::Make(s); }

// Checks the form and keeps the number as text, so no digit is rounded: "+1.50" is stored as
// "1.50". One digit on either side of the point is enough, so "5." and ".5" pass, while "", "-",
// "." and "1e3" raise FormatException.
Value Value::Decimal(std::string_view text) {
  std::string_view t = text;
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0 || i != t.size()) throw engine::FormatException("Input string was not in a correct format.");
  // At least one digit was counted, so t is not empty and t[0] can be read.
  std::string canonical(t[0] == '+' ? t.substr(1) : t);
  Value v = FromRep(ValueKind::Decimal, detail::StringRep::Make(canonical));
  return v;
}

Value Value::NewDictionary() { return Value(Dictionary::Create()); }
Value Value::NewList() { return Value(List::Create()); }

Value Value::MakeObject(std::shared_ptr<void> ptr, const std::type_info* type, const IMemberSource* members) {
  auto* rep = new detail::ObjectRep();
  rep->ptr = std::move(ptr);
  rep->type = type;
  rep->members = members;
  return FromRep(ValueKind::Object, rep);
}

bool Value::AsBoolean() const {
  if (m_Kind != ValueKind::Boolean) BadCast();
  return m_U != 0;
}

char16_t Value::AsChar() const {
  if (m_Kind != ValueKind::Char) BadCast();
  return static_cast<char16_t>(m_U);
}

int32_t Value::AsInt32() const {
  if (m_Kind != ValueKind::Int32) BadCast();
  return static_cast<int32_t>(m_I);
}

// Signed kinds of all widths are read from m_I. Unsigned kinds are refused even when the number
// would fit; ToInt64 is the converting form.
int64_t Value::AsInt64() const {
  switch (m_Kind) {
    case ValueKind::SByte:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
      return m_I;
    default:
      BadCast();
  }
}

uint64_t Value::AsUInt64() const {
  switch (m_Kind) {
    case ValueKind::Byte:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
      return m_U;
    default:
      BadCast();
  }
}

float Value::AsSingle() const {
  if (m_Kind != ValueKind::Single) BadCast();
  return m_F;
}

double Value::AsDouble() const {
  if (m_Kind != ValueKind::Double) BadCast();
  return m_D;
}

// The view points into the shared block and is valid as long as some value still holds that block.
// A decimal gives its stored text.
std::string_view Value::AsString() const {
  if (m_Kind != ValueKind::String && m_Kind != ValueKind::Decimal) BadCast();
  auto* rep = StringOf(m_P);
  return {rep->data(), rep->size};
}

Dictionary& Value::AsDictionary() const {
  if (m_Kind != ValueKind::Dictionary) BadCast();
  return *static_cast<Dictionary*>(m_P);
}

List& Value::AsList() const {
  if (m_Kind != ValueKind::List) BadCast();
  return *static_cast<List*>(m_P);
}

// Returns null for another kind, where AsDictionary throws. The count added here is the one the
// returned Ref takes over.
Ref<Dictionary> Value::DictionaryRef() const {
  if (m_Kind != ValueKind::Dictionary) return nullptr;
  detail::Retain(m_P);
  return Ref<Dictionary>::Adopt(static_cast<Dictionary*>(m_P));
}

Ref<List> Value::ListRef() const {
  if (m_Kind != ValueKind::List) return nullptr;
  detail::Retain(m_P);
  return Ref<List>::Adopt(static_cast<List*>(m_P));
}

const std::type_info* Value::ObjectType() const {
  return m_Kind == ValueKind::Object ? static_cast<detail::ObjectRep*>(m_P)->type : nullptr;
}

std::shared_ptr<void> Value::ObjectPointer() const {
  return m_Kind == ValueKind::Object ? static_cast<detail::ObjectRep*>(m_P)->ptr : nullptr;
}

const IMemberSource* Value::ObjectMembers() const {
  return m_Kind == ValueKind::Object ? static_cast<detail::ObjectRep*>(m_P)->members : nullptr;
}

// Null counts as 0, but Undefined, containers and objects raise the cast error. Text and decimals
// are parsed on each call.
double Value::ToDouble() const {
  switch (m_Kind) {
    case ValueKind::Null:
      return 0;
    case ValueKind::Boolean:
      return m_U ? 1 : 0;
    case ValueKind::Char:
      return static_cast<double>(m_U);
    case ValueKind::SByte:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
      return static_cast<double>(m_I);
    case ValueKind::Byte:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
      return static_cast<double>(m_U);
    case ValueKind::Single:
      return m_F;
    case ValueKind::Double:
      return m_D;
    case ValueKind::Decimal:
    case ValueKind::String:
      return engine::ParseDouble(AsString());
    default:
      BadCast();
  }
}

int64_t Value::ToInt64() const {
  switch (m_Kind) {
    case ValueKind::SByte:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
      return m_I;
    case ValueKind::Byte:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
      // The upper half of the unsigned range has no signed counterpart, so 2^63 and above throw
      // instead of turning negative.
      if (m_U > static_cast<uint64_t>(INT64_MAX))
        throw engine::OverflowException("Value was either too large or too small for an Int64.");
      return static_cast<int64_t>(m_U);
    case ValueKind::String:
      // Whole numbers are tried first to keep them exact: "9007199254740993" would become
      // 9007199254740992 as a double. Text such as "1.5" takes the second way.
      if (auto v = engine::TryParseInt64(AsString())) return *v;
      return engine::ToInt64(engine::ParseDouble(AsString()));
    default:
      return engine::ToInt64(ToDouble());
  }
}

int32_t Value::ToInt32() const {
  // Fractional kinds convert straight from double, so rounding and range are settled by one engine
  // call. The other kinds go through ToInt64 and the range check below, where a UInt32 of
  // 3000000000 throws.
  if (m_Kind == ValueKind::Single || m_Kind == ValueKind::Double || m_Kind == ValueKind::Decimal)
    return engine::ToInt32(ToDouble());
  if (m_Kind == ValueKind::String) {
    if (auto v = engine::TryParseInt32(AsString())) return *v;
    return engine::ToInt32(engine::ParseDouble(AsString()));
  }
  int64_t v = ToInt64();
  if (v < INT32_MIN || v > INT32_MAX)
    throw engine::OverflowException("Value was either too large or too small for an Int32.");
  return static_cast<int32_t>(v);
}

bool Value::ToBoolean() const {
  switch (m_Kind) {
    case ValueKind::Null:
    case ValueKind::Undefined:
      return false;
    case ValueKind::Boolean:
      return m_U != 0;
    case ValueKind::String:
      return engine::ParseBoolean(AsString());
    default:
      if (IsNumber()) return ToDouble() != 0;
      BadCast();
  }
}

std::string Value::ToString() const {
  switch (m_Kind) {
    case ValueKind::Null:
      return {};
    case ValueKind::Undefined:
      return "undefined";
    case ValueKind::Boolean:
      return m_U ? "True" : "False";
    case ValueKind::Char: {
      std::string s;
      engine::AppendCodeUnit(s, static_cast<char32_t>(m_U));
      return s;
    }
    case ValueKind::SByte:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
      return engine::ToText(m_I);
    case ValueKind::Byte:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
      return engine::ToText(m_U);
    case ValueKind::Single:
      return engine::ToText(m_F);
    case ValueKind::Double:
      return engine::ToText(m_D);
    case ValueKind::Decimal:
    case ValueKind::String:
      return std::string(AsString());
    case ValueKind::Dictionary:
      return "System.Collections.Generic.Dictionary`2[System.String,System.Object]";
    case ValueKind::List:
      return "System.Collections.Generic.List`1[System.Object]";
    case ValueKind::Object:
      return ObjectType() ? ObjectType()->name() : "System.Object";
  }
  return {};
}

// Kinds must match first, so an Int32 of 1 differs from an Int64 of 1.
bool Value::operator==(const Value& o) const {
  if (m_Kind != o.m_Kind) return false;
  switch (m_Kind) {
    case ValueKind::Null:
    case ValueKind::Undefined:
      return true;
    case ValueKind::Single:
      // A floating-point comparison: NaN differs from itself, and 0 equals -0.
      return m_F == o.m_F;
    case ValueKind::Double:
      return m_D == o.m_D;
    case ValueKind::Decimal:
    case ValueKind::String:
      return AsString() == o.AsString();
    case ValueKind::Dictionary: {
      // Two values sharing one block are equal without a walk through it, even if it holds a NaN.
      if (m_P == o.m_P) return true;
      const Dictionary& a = AsDictionary();
      const Dictionary& b = o.AsDictionary();
      // Keys are unique, so equal sizes and a match for each key of a prove equality whatever the
      // order of the entries.
      if (a.size() != b.size()) return false;
      for (const auto& [k, v] : a) {
        const Value* other = b.Find(k);
        if (!other || !(*other == v)) return false;
      }
      return true;
    }
    case ValueKind::List: {
      if (m_P == o.m_P) return true;
      const auto a = AsList().items(), b = o.AsList().items();
      return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    case ValueKind::Object:
      return ObjectPointer() == o.ObjectPointer();
    default:
      // Booleans, chars and the integer kinds end up here and compare by their stored bits.
      return m_U == o.m_U;
  }
}

const Value& Value::NullValue() {
  // One shared object, so the lookups below can return a reference on a miss. A chain such as
  // v["a"]["b"] then yields null when "a" is absent, because indexing null gives null again.
  static const Value null;
  return null;
}

const Value& Value::operator[](std::string_view key) const {
  if (m_Kind != ValueKind::Dictionary) return NullValue();
  const Value* v = AsDictionary().Find(key);
  return v ? *v : NullValue();
}

const Value& Value::operator[](size_t index) const {
  if (m_Kind != ValueKind::List || index >= AsList().size()) return NullValue();
  return AsList().items()[index];
}

// Arena

namespace detail {

namespace {
constexpr size_t kFirstChunk = 8192;
constexpr size_t kMaxChunk = size_t{1} << 20;
}  // namespace

// The arena object lives at the start of its own first chunk, which saves an allocation. That
// chunk is therefore not on the m_Chunks list.
Arena* Arena::Create() {
  void* mem = ::operator new(kFirstChunk);
  auto* arena = new (mem) Arena();
  // Rounds the header up to a multiple of 16: a header of 40 bytes would put the first block at
  // offset 48.
  arena->m_Cur = static_cast<char*>(mem) + ((sizeof(Arena) + 15) & ~size_t{15});
  arena->m_End = static_cast<char*>(mem) + kFirstChunk;
  arena->m_NextChunk = kFirstChunk * 4;
  return arena;
}

void Arena::NewChunk(size_t size) {
  // A request larger than the planned chunk gets a chunk of its own size. The extra 16 bytes cover
  // the rounding of the chunk header below.
  const size_t bytes = std::max(m_NextChunk, size + sizeof(Chunk) + 16);
  // Chunks start at 32 KiB and double up to 1 MiB, so large documents need few allocations.
  m_NextChunk = std::min(m_NextChunk * 2, kMaxChunk);
  auto* chunk = static_cast<Chunk*>(::operator new(bytes));
  chunk->next = m_Chunks;
  m_Chunks = chunk;
  m_Cur = reinterpret_cast<char*>(chunk) + ((sizeof(Chunk) + 15) & ~size_t{15});
  m_End = reinterpret_cast<char*>(chunk) + bytes;
}

void Arena::Free() {
  for (Chunk* c = m_Chunks; c;) {
    // Read before the delete, since the link is stored inside the chunk.
    Chunk* next = c->next;
    ::operator delete(c);
    c = next;
  }
  // The destructor is called by hand because the object was built by placement new; its chunk is
  // then freed as raw memory.
  this->~Arena();
  ::operator delete(this);
}

void ReleaseInArena(const RefCounted* p) {
  // Fetched first, because p is destroyed before Drop runs. Drop receives the number of blocks
  // that died, nested ones included, in a single call.
  Arena* arena = p->arena;
  arena->Drop(const_cast<RefCounted*>(p)->DestroyInArena());
}

Value ArenaBuild::String(Arena& arena, std::string_view text) {
  return Value::FromRep(ValueKind::String, StringRep::MakeIn(arena, text));
}

// Puts the header and room for n entries in one arena block and moves the members in. Repeated
// keys leave some of that room unused.
Value ArenaBuild::MakeDictionary(Arena& arena, Dictionary::Entry* members, size_t n) {
  static_assert(alignof(Dictionary::Entry) <= 8);
  auto* dict = new (arena.AllocateBlock(sizeof(Dictionary) + n * sizeof(Dictionary::Entry))) Dictionary();
  dict->arena = &arena;
  dict->m_Entries = reinterpret_cast<Dictionary::Entry*>(dict + 1);
  dict->m_Capacity = static_cast<uint32_t>(n);
  // The entries are part of the arena block, so neither Grow nor the destructor may delete them.
  dict->m_OwnsEntries = false;
  dict->Assign(members, n);
  return Value::FromRep(ValueKind::Dictionary, dict);
}

// Gives up one reference and returns how many blocks of the given arena died with it. Heap blocks
// and blocks of other arenas are released on their own and count as 0, so the caller's total stays
// right for its own arena.
uint32_t ArenaBuild::ReleaseChild(Value& v, Arena* arena) {
  if (!v.IsHeap()) return 0;
  RefCounted* p = v.m_P;
  const ValueKind kind = v.m_Kind;
  // The value is still destroyed later by its container; as Null it will not release the block a
  // second time.
  v.m_Kind = ValueKind::Null;
  // Other holders remain, so the block stays alive and is counted when the last of them lets go.
  if (!DropLast(p)) return 0;
  if (p->arena == arena) {
    // Lists are most of a parsed document's blocks (coordinate pairs, rows): called directly.
    if (kind == ValueKind::List) return static_cast<List*>(p)->DestroyInArena();
    return p->DestroyInArena();
  }
  if (p->arena)
    ReleaseInArena(p);
  else
    delete p;
  return 0;
}

}  // namespace detail

// Dictionary

namespace {

constexpr size_t kIndexThreshold = 24;

inline size_t HashKey(std::string_view key) { return std::hash<std::string_view>{}(key); }

inline bool SameKey(const std::string& k, std::string_view key) {
  return k.size() == key.size() && std::memcmp(k.data(), key.data(), key.size()) == 0;
}

}  // namespace

Dictionary::~Dictionary() {
  for (uint32_t i = 0; i < m_Size; ++i) m_Entries[i].~Entry();
  if (m_OwnsEntries) ::operator delete(m_Entries);
}

// Starts at 1 for this dictionary's own block and adds those of its values. The destructor then
// frees the keys, and the entry storage if it had moved to the heap; the block itself is left to
// the arena.
uint32_t Dictionary::DestroyInArena() {
  uint32_t freed = 1;
  for (uint32_t i = 0; i < m_Size; ++i) freed += detail::ArenaBuild::ReleaseChild(m_Entries[i].second, arena);
  this->Dictionary::~Dictionary();
  return freed;
}

void Dictionary::Grow(size_t n) {
  // At least doubles, with a minimum of 4: a full capacity of 8 becomes 16, and Reserve(100) gives
  // 100.
  const size_t capacity = std::max<size_t>({n, size_t{m_Capacity} * 2, 4});
  auto* entries = static_cast<Entry*>(::operator new(capacity * sizeof(Entry)));
  for (uint32_t i = 0; i < m_Size; ++i) {
    // Entries are moved one by one, since a std::string may point into itself and cannot be copied
    // as raw bytes. The index stores positions, not addresses, so it remains valid.
    new (entries + i) Entry(std::move(m_Entries[i]));
    m_Entries[i].~Entry();
  }
  if (m_OwnsEntries) ::operator delete(m_Entries);
  m_Entries = entries;
  m_Capacity = static_cast<uint32_t>(capacity);
  m_OwnsEntries = true;
}

void Dictionary::Reserve(size_t n) {
  if (n > m_Capacity) Grow(n);
}

// A slot holds an entry's position plus one, with 0 for empty. The slot count is a power of two,
// so the mask replaces a modulo. Probing walks to the next slot and is sure to end, because at
// least half of the table is empty.
ptrdiff_t Dictionary::IndexOf(std::string_view key) const {
  if (!m_Index.empty()) {
    const size_t mask = m_Index.size() - 1;
    for (size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
      const uint32_t e = m_Index[slot];
      if (e == 0) return -1;
      if (SameKey(m_Entries[e - 1].first, key)) return e - 1;
    }
  }
  for (uint32_t i = 0; i < m_Size; ++i)
    if (SameKey(m_Entries[i].first, key)) return static_cast<ptrdiff_t>(i);
  return -1;
}

// Does not compare keys: the entry must be in m_Entries already, and its key must not be in the
// index yet.
void Dictionary::Insert(uint32_t entry) {
  const size_t mask = m_Index.size() - 1;
  size_t slot = HashKey(m_Entries[entry].first) & mask;
  while (m_Index[slot] != 0) slot = (slot + 1) & mask;
  m_Index[slot] = entry + 1;
}

void Dictionary::Rebuild() {
  m_Index.clear();
  if (m_Size <= kIndexThreshold) return;
  // The smallest power of two from 64 up that is at least twice the size: 25 entries give 64
  // slots, 33 give 128.
  size_t slots = 64;
  while (slots < size_t{m_Size} * 2) slots *= 2;
  m_Index.assign(slots, 0);
  for (uint32_t i = 0; i < m_Size; ++i) Insert(i);
}

// Expects an empty dictionary with room for n entries, since nothing here grows. A repeated key
// keeps its first position and takes the last value: a:1, b:2, a:3 becomes a:3, b:2.
void Dictionary::Assign(Entry* members, size_t n) {
  if (n <= kIndexThreshold) {
    for (size_t i = 0; i < n; ++i) {
      Entry& m = members[i];
      uint32_t j = 0;
      while (j < m_Size && !SameKey(m_Entries[j].first, m.first)) ++j;
      if (j < m_Size)
        m_Entries[j].second = std::move(m.second);
      else
        new (m_Entries + m_Size++) Entry(std::move(m));
    }
    return;
  }
  // One hash per key: the table is sized for all members up front.
  size_t slots = 64;
  while (slots < n * 2) slots *= 2;
  m_Index.assign(slots, 0);
  const size_t mask = slots - 1;
  for (size_t i = 0; i < n; ++i) {
    Entry& m = members[i];
    size_t slot = HashKey(m.first) & mask;
    for (;; slot = (slot + 1) & mask) {
      const uint32_t e = m_Index[slot];
      if (e == 0) {
        new (m_Entries + m_Size) Entry(std::move(m));
        // The increment comes first, so the slot receives the new entry's position plus one.
        m_Index[slot] = ++m_Size;
        break;
      }
      if (SameKey(m_Entries[e - 1].first, m.first)) {
        m_Entries[e - 1].second = std::move(m.second);
        break;
      }
    }
  }
  // Repeats can leave few entries, say 10 out of 30 members; the index is dropped so that it
  // exists just above the threshold.
  if (m_Size <= kIndexThreshold) m_Index.clear();
}

const Value* Dictionary::Find(std::string_view key) const {
  ptrdiff_t i = IndexOf(key);
  return i < 0 ? nullptr : &m_Entries[static_cast<size_t>(i)].second;
}

Value* Dictionary::Find(std::string_view key) {
  ptrdiff_t i = IndexOf(key);
  return i < 0 ? nullptr : &m_Entries[static_cast<size_t>(i)].second;
}

const Value& Dictionary::Get(std::string_view key) const {
  const Value* v = Find(key);
  if (!v)
    throw engine::KeyNotFoundException("The given key '" + std::string(key) + "' was not present in the dictionary.");
  return *v;
}

bool Dictionary::TryGet(std::string_view key, Value& out) const {
  const Value* v = Find(key);
  if (!v) {
    // A miss also overwrites out, so no earlier value is left in it.
    out = Value();
    return false;
  }
  out = *v;
  return true;
}

void Dictionary::Set(std::string_view key, Value value) {
  if (Value* v = Find(key)) {
    *v = std::move(value);
    return;
  }
  Append(std::string(key), std::move(value));
}

void Dictionary::Set(std::string&& key, Value value) {
  if (Value* v = Find(key)) {
    *v = std::move(value);
    return;
  }
  Append(std::move(key), std::move(value));
}

// The caller must have ruled out the key already. The 25th entry finds no index and builds one of
// 64 slots; later entries are inserted singly until the 33rd needs 66 slots and causes a rebuild
// with 128. Growth invalidates pointers obtained from Find.
void Dictionary::Append(std::string&& key, Value&& value) {
  if (m_Size == m_Capacity) Grow(size_t{m_Size} + 1);
  new (m_Entries + m_Size) Entry(std::move(key), std::move(value));
  ++m_Size;
  // Keep the table at most half full.
  if (m_Size > kIndexThreshold && m_Index.size() < size_t{m_Size} * 2)
    Rebuild();
  else if (!m_Index.empty())
    Insert(m_Size - 1);
}

void Dictionary::Add(std::string_view key, Value value) {
  // Unlike Set, an existing key is an error and its value stays as it was.
  if (Contains(key)) throw engine::DuplicateKeyException(std::string(key));
  Append(std::string(key), std::move(value));
}

bool Dictionary::Remove(std::string_view key) {
  ptrdiff_t i = IndexOf(key);
  if (i < 0) return false;
  // Later entries shift down by one to keep insertion order. Their positions change, so the index
  // is built anew, and a removal costs time in proportion to the size.
  for (uint32_t j = static_cast<uint32_t>(i); j + 1 < m_Size; ++j) m_Entries[j] = std::move(m_Entries[j + 1]);
  m_Entries[--m_Size].~Entry();
  Rebuild();
  return true;
}

// Keeps the entry storage and its capacity for reuse.
void Dictionary::Clear() {
  for (uint32_t i = 0; i < m_Size; ++i) m_Entries[i].~Entry();
  m_Size = 0;
  m_Index.clear();
}

// List

List::~List() {
  for (uint32_t i = 0; i < m_Size; ++i) m_Items[i].~Value();
  if (m_OwnsItems) ::operator delete(m_Items);
}

uint32_t List::DestroyInArena() {
  uint32_t freed = 1;
  for (uint32_t i = 0; i < m_Size; ++i) freed += detail::ArenaBuild::ReleaseChild(m_Items[i], arena);
  m_Size = 0;  // every item is released now
  this->List::~List();
  return freed;
}

void List::Grow(size_t n) {
  // Size and capacity are 32-bit fields, so a larger request must fail before it is narrowed.
  if (n > UINT32_MAX) throw engine::OutOfMemoryException("Array dimensions exceeded supported range.");
  const size_t capacity = std::min<size_t>(std::max<size_t>({n, size_t{m_Capacity} * 2, 4}), UINT32_MAX);
  auto* items = static_cast<Value*>(::operator new(capacity * sizeof(Value)));
  // A value holds no pointer to itself: its bytes move as they are.
  if (m_Size) std::memcpy(static_cast<void*>(items), static_cast<const void*>(m_Items), m_Size * sizeof(Value));
  if (m_OwnsItems) ::operator delete(m_Items);
  m_Items = items;
  m_Capacity = static_cast<uint32_t>(capacity);
  m_OwnsItems = true;
}

const Value& List::at(size_t index) const {
  if (index >= m_Size)
    throw engine::ArgumentOutOfRangeException(
        "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
  return m_Items[index];
}

Value& List::at(size_t index) {
  if (index >= m_Size)
    throw engine::ArgumentOutOfRangeException(
        "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
  return m_Items[index];
}

// An index equal to the size appends. The value is taken by value, so it remains valid even if it
// was copied from an item of this list and Grow moves the storage.
void List::Insert(size_t index, Value v) {
  if (index > m_Size)
    throw engine::ArgumentOutOfRangeException("index", "Index must be within the bounds of the List.");
  if (m_Size == m_Capacity) Grow(size_t{m_Size} + 1);
  std::memmove(static_cast<void*>(m_Items + index + 1), static_cast<const void*>(m_Items + index),
               (m_Size - index) * sizeof(Value));
  // After the move the slot still has the bytes of the item now at index + 1. Constructing in
  // place ignores them, where an assignment would release that item's block.
  new (m_Items + index) Value(std::move(v));
  ++m_Size;
}

void List::RemoveAt(size_t index) {
  // at() does the range check, and the item is destroyed before its bytes are overwritten. The
  // last slot needs no destructor afterwards, since its item now lives one place lower.
  at(index).~Value();
  std::memmove(static_cast<void*>(m_Items + index), static_cast<const void*>(m_Items + index + 1),
               (m_Size - index - 1) * sizeof(Value));
  --m_Size;
}

void List::Clear() {
  for (uint32_t i = 0; i < m_Size; ++i) m_Items[i].~Value();
  // The storage stays allocated, so refilling up to the old capacity does not allocate.
  m_Size = 0;
}

}  // namespace Orvex
