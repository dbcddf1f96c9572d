#pragma once
// The dynamic value that scripts, JSON, contexts and SDK messages carry: null, boolean, character,
// integers of 8 to 64 bits, 32- and 64-bit floats, decimal, string, dictionary (string keys in
// insertion order), list and object reference. 16 bytes; strings, dictionaries, lists and objects
// live in shared reference-counted blocks, so copying a value is cheap and a copied dictionary or
// list is the same collection (reference semantics, as scripts expect). A parsed document keeps
// its blocks in one arena (see detail::Arena): a list's items sit in one block behind it, and the
// whole document's memory goes back at once when its last value is released.
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Orvex {

enum class ValueKind : uint8_t {
  Null,
  Undefined,  // the JSON writer's "no value" marker; its text form is "undefined"
  Boolean,
  Char,  // one UTF-16 code unit
  SByte,
  Byte,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Int64,
  UInt64,
  Single,
  Double,
  Decimal,  // kept as its canonical decimal text, written as is
  String,
  Dictionary,
  List,
  Object,
};

class Value;
class Dictionary;
class List;

namespace detail {

class Arena;

struct RefCounted {
  // The arena of the parsed document this block lives in, or none for a block of its own.
  Arena* arena = nullptr;
  // Last, so that a derived block's first 4-byte field fills the space behind it.
  mutable std::atomic<uint32_t> refs{1};
  virtual ~RefCounted() = default;
  // Last release of a block in an arena: destroys it and the blocks below it that only it holds
  // in the same arena, and returns how many blocks that was. The arena's memory is not touched.
  virtual uint32_t DestroyInArena() {
    this->~RefCounted();
    return 1;
  }
};

// Hands one arena block back (out of line: the arena's count drops, and its memory is freed
// with the last block).
void ReleaseInArena(const RefCounted* p);

inline void Retain(const RefCounted* p) { p->refs.fetch_add(1, std::memory_order_relaxed); }
// The only holder can drop its count without an atomic write: nobody else can take a reference.
inline bool DropLast(const RefCounted* p) {
  return p->refs.load(std::memory_order_acquire) == 1 || p->refs.fetch_sub(1, std::memory_order_acq_rel) == 1;
}
inline void Release(const RefCounted* p) {
  if (DropLast(p)) {
    if (p->arena)
      ReleaseInArena(p);
    else
      delete p;
  }
}

// Builds parsed values in an arena; the JSON reader's way in.
struct ArenaBuild;

}  // namespace detail

// Intrusive shared handle to a Dictionary or List.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Adopts a fresh object (its count starts at 1).
  static Ref Adopt(T* p) {
    Ref r;
    r.m_Ptr = p;
    return r;
  }
  Ref(const Ref& o) : m_Ptr(o.m_Ptr) {
    if (m_Ptr) detail::Retain(m_Ptr);
  }
  Ref(Ref&& o) noexcept : m_Ptr(std::exchange(o.m_Ptr, nullptr)) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(m_Ptr, o.m_Ptr);
    return *this;
  }
  ~Ref() {
    if (m_Ptr) detail::Release(m_Ptr);
  }
  T* get() const { return m_Ptr; }
  T* operator->() const { return m_Ptr; }
  T& operator*() const { return *m_Ptr; }
  explicit operator bool() const { return m_Ptr != nullptr; }
  bool operator==(const Ref& o) const { return m_Ptr == o.m_Ptr; }
  T* Detach() { return std::exchange(m_Ptr, nullptr); }

 private:
  T* m_Ptr = nullptr;
};

// An object that can list its public members, so the JSON writer can write it as an object.
class IMemberSource {
 public:
  virtual ~IMemberSource() = default;
  virtual void GetMembers(Dictionary& out) const = 0;
};

class Value {
 public:
  Value() noexcept : m_Kind(ValueKind::Null), m_U(0) {}
  Value(std::nullptr_t) noexcept : Value() {}
  Value(bool v) noexcept : m_Kind(ValueKind::Boolean), m_U(v) {}
  Value(int8_t v) noexcept : m_Kind(ValueKind::SByte), m_I(v) {}
  Value(uint8_t v) noexcept : m_Kind(ValueKind::Byte), m_U(v) {}
  Value(int16_t v) noexcept : m_Kind(ValueKind::Int16), m_I(v) {}
  Value(uint16_t v) noexcept : m_Kind(ValueKind::UInt16), m_U(v) {}
  Value(int32_t v) noexcept : m_Kind(ValueKind::Int32), m_I(v) {}
  Value(uint32_t v) noexcept : m_Kind(ValueKind::UInt32), m_U(v) {}
  Value(long v) noexcept : m_Kind(ValueKind::Int64), m_I(v) {}
  Value(long long v) noexcept : m_Kind(ValueKind::Int64), m_I(v) {}
  Value(unsigned long v) noexcept : m_Kind(ValueKind::UInt64), m_U(v) {}
  Value(unsigned long long v) noexcept : m_Kind(ValueKind::UInt64), m_U(v) {}
  // The payload word is written whole (the float in the half m_F reads), so a move right after
  // reads what one store wrote instead of stalling on a half-written word.
  Value(float v) noexcept : m_Kind(ValueKind::Single), m_U(SingleWord(v)) {}
  Value(double v) noexcept : m_Kind(ValueKind::Double), m_D(v) {}
  Value(const char* s) : Value(std::string_view(s ? s : "")) {
    if (!s) *this = Value();
  }
  Value(std::string_view s);
  Value(const std::string& s) : Value(std::string_view(s)) {}
  Value(Ref<Dictionary> d) noexcept;
  Value(Ref<List> l) noexcept;

  static Value Char(char16_t c) noexcept {
    Value v;
    v.m_Kind = ValueKind::Char;
    v.m_U = c;
    return v;
  }
  static Value Undefined() noexcept {
    Value v;
    v.m_Kind = ValueKind::Undefined;
    return v;
  }
  // Decimal number from its text (digits, optional sign, optional fraction); FormatException else.
  static Value Decimal(std::string_view text);
  static Value NewDictionary();
  static Value NewList();
  // A host object held by shared ownership; exact-type lookups go through AsObject<T>.
  template <class T>
  static Value Object(std::shared_ptr<T> object) {
    if (!object) return Value();
    const IMemberSource* members = nullptr;
    if constexpr (std::is_base_of_v<IMemberSource, T>) members = object.get();
    return MakeObject(std::shared_ptr<void>(object, const_cast<std::remove_const_t<T>*>(object.get())), &typeid(T),
                      members);
  }

  Value(const Value& o) noexcept : m_Kind(o.m_Kind), m_U(o.m_U) {
    if (IsHeap()) detail::Retain(m_P);
  }
  Value(Value&& o) noexcept : m_Kind(o.m_Kind), m_U(o.m_U) { o.m_Kind = ValueKind::Null; }
  Value& operator=(const Value& o) noexcept {
    if (this != &o) {
      if (o.IsHeap()) detail::Retain(o.m_P);
      Clear();
      m_Kind = o.m_Kind;
      m_U = o.m_U;
    }
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      Clear();
      m_Kind = o.m_Kind;
      m_U = o.m_U;
      o.m_Kind = ValueKind::Null;
    }
    return *this;
  }
  ~Value() { Clear(); }

  ValueKind kind() const { return m_Kind; }
  bool IsNull() const { return m_Kind == ValueKind::Null; }
  bool IsUndefined() const { return m_Kind == ValueKind::Undefined; }
  bool IsBoolean() const { return m_Kind == ValueKind::Boolean; }
  bool IsString() const { return m_Kind == ValueKind::String; }
  bool IsDictionary() const { return m_Kind == ValueKind::Dictionary; }
  bool IsList() const { return m_Kind == ValueKind::List; }
  bool IsObject() const { return m_Kind == ValueKind::Object; }
  bool IsInteger() const { return m_Kind >= ValueKind::SByte && m_Kind <= ValueKind::UInt64; }
  bool IsFloatingPoint() const { return m_Kind == ValueKind::Single || m_Kind == ValueKind::Double; }
  bool IsNumber() const { return m_Kind >= ValueKind::SByte && m_Kind <= ValueKind::Decimal; }

  // Exact accessors: undefined behaviour guarded by a check that raises InvalidOperationException
  // ("Specified cast is not valid.") on the wrong kind.
  bool AsBoolean() const;
  char16_t AsChar() const;
  int32_t AsInt32() const;
  int64_t AsInt64() const;    // any signed integer kind
  uint64_t AsUInt64() const;  // any unsigned integer kind
  float AsSingle() const;
  double AsDouble() const;
  std::string_view AsString() const;  // also the text of a Decimal
  Dictionary& AsDictionary() const;
  List& AsList() const;
  Ref<Dictionary> DictionaryRef() const;
  Ref<List> ListRef() const;
  // Null when this is not an object reference of exactly type T.
  template <class T>
  std::shared_ptr<T> AsObject() const {
    if (m_Kind != ValueKind::Object || *ObjectType() != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(ObjectPointer());
  }
  const std::type_info* ObjectType() const;
  std::shared_ptr<void> ObjectPointer() const;
  const IMemberSource* ObjectMembers() const;

  // Conversions as the runtime's Convert class does them. Numbers round half to even and raise
  // OverflowException out of range; numeric text is parsed (FormatException when it is not a
  // number); null converts to 0 / false / "".
  int32_t ToInt32() const;
  int64_t ToInt64() const;
  double ToDouble() const;
  // Booleans as they are; "true"/"false" in any case; a non-zero number is true; null is false.
  bool ToBoolean() const;
  // The text form: "True"/"False", numbers in invariant text (7 and 15 significant digits),
  // strings as they are, "" for null, "undefined", and the runtime's type names for collections.
  std::string ToString() const;

  // Structural equality: same kind and payload; dictionaries and lists compare element-wise.
  bool operator==(const Value& o) const;
  bool operator!=(const Value& o) const { return !(*this == o); }

  // Lookups that tolerate the wrong kind: a missing key or a non-dictionary gives null.
  const Value& operator[](std::string_view key) const;
  const Value& operator[](size_t index) const;

  static const Value& NullValue();

 private:
  bool IsHeap() const { return m_Kind >= ValueKind::Decimal; }
  static uint64_t SingleWord(float v) noexcept {
    const uint64_t bits = std::bit_cast<uint32_t>(v);
    return std::endian::native == std::endian::little ? bits : bits << 32;
  }
  void Clear() noexcept {
    if (IsHeap()) detail::Release(m_P);
    m_Kind = ValueKind::Null;
  }
  static Value MakeObject(std::shared_ptr<void> ptr, const std::type_info* type, const IMemberSource* members);
  static Value FromRep(ValueKind kind, detail::RefCounted* rep) noexcept {
    Value v;
    v.m_Kind = kind;
    v.m_P = rep;
    return v;
  }

  ValueKind m_Kind;
  union {
    int64_t m_I;
    uint64_t m_U;
    float m_F;
    double m_D;
    detail::RefCounted* m_P;
  };
  friend struct detail::ArenaBuild;
  friend class List;
  friend class Dictionary;
};

// String-keyed map that keeps insertion order; Set on an existing key replaces the value in place.
class Dictionary final : public detail::RefCounted {
 public:
  using Entry = std::pair<std::string, Value>;

  static Ref<Dictionary> Create() { return Ref<Dictionary>::Adopt(new Dictionary()); }
  ~Dictionary() override;
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  size_t size() const { return m_Size; }
  bool empty() const { return m_Size == 0; }
  const Entry* begin() const { return m_Entries; }
  const Entry* end() const { return m_Entries + m_Size; }
  std::span<const Entry> entries() const { return {m_Entries, m_Size}; }

  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // The value under key; KeyNotFoundException when it is missing.
  const Value& Get(std::string_view key) const;
  bool TryGet(std::string_view key, Value& out) const;
  void Set(std::string_view key, Value value);
  void Set(std::string&& key, Value value);
  void Set(const char* key, Value value) { Set(std::string_view(key), std::move(value)); }
  // Adds a new key; DuplicateKeyException when it exists.
  void Add(std::string_view key, Value value);
  bool Remove(std::string_view key);
  void Clear();
  void Reserve(size_t n);

 private:
  Dictionary() = default;
  uint32_t DestroyInArena() override;
  ptrdiff_t IndexOf(std::string_view key) const;
  void Rebuild();
  void Insert(uint32_t entry);
  // Moves the entries to storage of their own with room for n.
  void Grow(size_t n);
  // Appends a key known to be new.
  void Append(std::string&& key, Value&& value);
  // Takes parsed members in order; a repeated key replaces the earlier value in its place. Each
  // key is hashed once.
  void Assign(Entry* members, size_t n);

  // In a parsed document the entries sit in the arena behind the dictionary; they move to a
  // heap block of their own when the dictionary outgrows them.
  Entry* m_Entries = nullptr;
  uint32_t m_Size = 0;
  uint32_t m_Capacity = 0;
  bool m_OwnsEntries = true;
  // Open-addressing table of entry index + 1 (0 is free), built once the dictionary grows past a
  // couple of dozen entries; linear search is faster below that. One allocation, whatever the size.
  std::vector<uint32_t> m_Index;
  friend struct detail::ArenaBuild;
};

class List final : public detail::RefCounted {
 public:
  static Ref<List> Create() { return Ref<List>::Adopt(new List()); }
  ~List() override;
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  size_t size() const { return m_Size; }
  bool empty() const { return m_Size == 0; }
  const Value* begin() const { return m_Items; }
  const Value* end() const { return m_Items + m_Size; }
  Value* begin() { return m_Items; }
  Value* end() { return m_Items + m_Size; }
  // Unchecked access.
  const Value& operator[](size_t index) const { return m_Items[index]; }
  Value& operator[](size_t index) { return m_Items[index]; }
  // Checked access: ArgumentOutOfRangeException for "index" outside the list.
  const Value& at(size_t index) const;
  Value& at(size_t index);
  void Add(Value v) {
    if (m_Size == m_Capacity) Grow(m_Size + 1);
    new (m_Items + m_Size) Value(std::move(v));
    ++m_Size;
  }
  void Insert(size_t index, Value v);
  void RemoveAt(size_t index);
  void Clear();
  void Reserve(size_t n) {
    if (n > m_Capacity) Grow(n);
  }
  // The items in order, to read or change in place (not to add or remove).
  std::span<Value> items() { return {m_Items, m_Size}; }
  std::span<const Value> items() const { return {m_Items, m_Size}; }

 private:
  List() = default;
  uint32_t DestroyInArena() override;
  void Grow(size_t n);

  // In a parsed document the items sit in the arena right behind the list; they move to a heap
  // block of their own when the list outgrows them.
  uint32_t m_Size = 0;  // first: it sits beside the count (a parsed pair of numbers takes 72 bytes)
  Value* m_Items = nullptr;
  uint32_t m_Capacity = 0;
  bool m_OwnsItems = true;
  friend struct detail::ArenaBuild;
};

inline Value::Value(Ref<Dictionary> d) noexcept : m_Kind(ValueKind::Null), m_U(0) {
  if (d) {
    m_Kind = ValueKind::Dictionary;
    m_P = d.Detach();
  }
}
inline Value::Value(Ref<List> l) noexcept : m_Kind(ValueKind::Null), m_U(0) {
  if (l) {
    m_Kind = ValueKind::List;
    m_P = l.Detach();
  }
}

}  // namespace Orvex
