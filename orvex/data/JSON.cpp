#include "orvex/data/JSON.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/Exception.h"
#include "engine/base/NumberParse.h"
#include "engine/base/NumberText.h"
#include "engine/base/Utf.h"
#include "orvex/data/DecimalToDouble.h"
#include "orvex/data/JsonScan.h"
#include "orvex/data/ValueArena.h"

namespace Orvex {

const Value JSON::undefined = Value::Undefined();

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// Growing output with direct appends through a cursor and an end kept in the writer; the room
// check is inline and growth is out of line. The text is cut to its length once, at the end.
class Output {
 public:
  char* Room(size_t n) {
    if (static_cast<size_t>(m_End - m_Cur) < n) [[unlikely]]
      Grow(n);
    return m_Cur;
  }
  void Commit(size_t n) { m_Cur += n; }
  void Advance(char* to) { m_Cur = to; }
  void Put(char c) { *Room(1) = c, ++m_Cur; }
  void Put(std::string_view s) {
    char* p = Room(s.size());
    std::memcpy(p, s.data(), s.size());
    m_Cur = p + s.size();
  }
  std::string Take() {
    m_Text.resize(Size());
    m_Cur = m_End = nullptr;
    return std::move(m_Text);
  }

 private:
  [[gnu::noinline]] void Grow(size_t n) {
    const size_t size = Size();
    m_Text.resize(std::max(m_Text.size() * 2, size + n + 256));
    m_Cur = m_Text.data() + size;
    m_End = m_Text.data() + m_Text.size();
  }
  size_t Size() const { return m_Cur ? static_cast<size_t>(m_Cur - m_Text.data()) : 0; }

  std::string m_Text;
  char* m_Cur = nullptr;
  char* m_End = nullptr;
};

class Encoder {
 public:
  // A replacer that tests false, such as an empty std::function, counts as none, so later code
  // needs to test only the pointer.
  Encoder(const JSON::Replacer* replacer, const JSON::Filter* filter, std::string_view space)
      : m_Replacer(replacer && *replacer ? replacer : nullptr), m_Filter(filter), m_Space(space) {}

  // The replacer sees the root first, under the key "". An undefined root still gives text,
  // "null", whereas an undefined member is left out.
  std::string Encode(const Value& value) {
    Value replaced;
    const Value& v = Replace("", value, replaced);
    if (v.IsUndefined()) return "null";
    WriteValue(v);
    return m_Out.Take();
  }

 private:
  // The value after the replacer, kept in `storage` when the replacer made a new one.
  const Value& Replace(const std::string& key, const Value& value, Value& storage) {
    // Without a replacer the caller's value is passed on by reference and nothing is copied.
    // Otherwise the result refers to storage, which must live as long as the result is used.
    if (!m_Replacer) return value;
    storage = (*m_Replacer)(key, value);
    return storage;
  }

  // Decimal digits written straight into the output, two at a time from the back.
  static char* PutDigits(char* p, uint64_t v) {
    static constexpr auto kPow10 = [] {
      std::array<uint64_t, 20> t{};
      t[0] = 1;
      for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
      return t;
    }();
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    if (v < 10) {
      *p = static_cast<char>('0' + v);
      return p + 1;
    }
    const int t = ((64 - __builtin_clzll(v)) * 1233) >> 12;
    char* const end = p + t + (v >= kPow10[static_cast<size_t>(t)]);
    char* q = end;
    while (v >= 100) {
      const auto r = static_cast<size_t>(v % 100);
      v /= 100;
      q -= 2;
      std::memcpy(q, kPairs + 2 * r, 2);
    }
    if (v >= 10) {
      q -= 2;
      std::memcpy(q, kPairs + 2 * v, 2);
    } else {
      *--q = static_cast<char>('0' + v);
    }
    return end;
  }
  void PutInteger(int64_t value) {
    char* p = m_Out.Room(24);
    if (value < 0) {
      *p++ = '-';
      m_Out.Advance(PutDigits(p, 0 - static_cast<uint64_t>(value)));
    } else {
      m_Out.Advance(PutDigits(p, static_cast<uint64_t>(value)));
    }
  }
  void PutInteger(uint64_t value) { m_Out.Advance(PutDigits(m_Out.Room(24), value)); }
  template <class T>
  void PutReal(T value) {
    if constexpr (std::is_same_v<T, float>) {
      if (PutPlainFloat(value)) return;
    }
    m_Number.clear();
    engine::AppendText(m_Number, value);
    m_Out.Put(m_Number);
  }

  // A float from 1e-5 up to 1e7, whose text has no exponent: its exact binary value rounded to
  // seven significant digits (ties to even), trailing zeros dropped, in integer arithmetic. False
  // leaves every other float to the general number text.
  bool PutPlainFloat(float f) {
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    // 150 is the exponent bias 127 plus the 23 fraction bits, which makes m a whole number.
    const int e2 = biased - 150;  // f = m x 2^e2
    // A biased exponent of 0 means zero or a subnormal. e2 above 0 means at least 2^24, and e2
    // below -40 means less than 2^-17, about 0.0000076; both lie outside the plain range. The
    // lower bound also keeps the product below within 128 bits.
    if (biased == 0 || e2 > 0 || e2 < -40) return false;
    using u128 = unsigned __int128;
    // 10^38 is the largest power of ten that fits in 128 bits, hence 39 entries.
    static constexpr auto kPow10 = [] {
      std::array<u128, 39> t{};
      t[0] = 1;
      for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
      return t;
    }();
    // The entries run from 5^0 to 5^40, which matches the bound of -40 on e2.
    static constexpr auto kPow5 = [] {
      std::array<u128, 41> t{};
      t[0] = 1;
      for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 5;
      return t;
    }();
    // m x 2^-k equals m x 5^k x 10^-k, so multiplying by 5^k gives an integer with the exact
    // decimal digits. For 0.5, m is 8388608 and k is 24, so n is 5 x 10^23.
    const int k = -e2;
    // The exact value is n x 10^-k.
    const u128 n = static_cast<u128>((bits & 0x7FFFFF) | 0x800000) * kPow5[static_cast<size_t>(k)];
    int count = 1;
    while (count < 39 && n >= kPow10[static_cast<size_t>(count)]) ++count;
    // The power of ten of the first digit. For 0.5, n has 24 digits and the exponent is 24 - 1 -
    // 24 = -1.
    int exponent = count - 1 - k;
    uint64_t q;
    // Happens only for k = 0: m is at least 8388608, which already has seven digits, and each
    // factor of 5 adds to that.
    if (count <= 7) {
      q = static_cast<uint64_t>(n);
    } else {
      // Dividing by this unit leaves seven digits in q, and the remainder decides the rounding.
      const u128 unit = kPow10[static_cast<size_t>(count - 7)];
      q = static_cast<uint64_t>(n / unit);
      const u128 r = n % unit, half = unit / 2;
      if (r > half || (r == half && (q & 1))) ++q;
      // Rounding 9999999 up gives eight digits; the value is written as 1000000 with the exponent
      // one higher.
      if (q == 10000000) {
        q = 1000000;
        ++exponent;
      }
      count = 7;
    }
    // Exponents from -4 to 6 pass. The test must follow the rounding: the float nearest 0.0001 is
    // stored as 9.99999974...e-5, which rounds up to 1.000000e-4 and so is written here. Nothing
    // has been written before this point, so returning false leaves no trace in the output.
    if (exponent <= -5 || exponent >= 7) return false;
    char digits[8];
    for (int i = count - 1; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + q % 10);
      q /= 10;
    }
    while (count > 1 && digits[count - 1] == '0') --count;
    char* out = m_Out.Room(24);
    char* p = out;
    if (bits >> 31) *p++ = '-';
    if (exponent < 0) {
      *p++ = '0';
      *p++ = '.';
      // For 0.0025 the digits are 25 and the exponent is -3, so two zeros go between the point and
      // the digits.
      for (int z = -exponent - 1; z > 0; --z) *p++ = '0';
      std::memcpy(p, digits, static_cast<size_t>(count));
      p += count;
    } else {
      // The number of digits before the point. 1200000 has the digits 12 and whole = 7, so five
      // zeros are put back; 12.5 has the digits 125 and whole = 2, so the point goes after the
      // second.
      const int whole = exponent + 1;
      if (count <= whole) {
        std::memcpy(p, digits, static_cast<size_t>(count));
        p += count;
        for (int z = whole - count; z > 0; --z) *p++ = '0';
      } else {
        std::memcpy(p, digits, static_cast<size_t>(whole));
        p += whole;
        *p++ = '.';
        std::memcpy(p, digits + whole, static_cast<size_t>(count - whole));
        p += count - whole;
      }
    }
    m_Out.Commit(static_cast<size_t>(p - out));
    return true;
  }

  void WriteValue(const Value& v) {
    switch (v.kind()) {
      case ValueKind::Null:
      case ValueKind::Undefined:
        m_Out.Put("null");
        return;
      case ValueKind::String:
        WriteString(v.AsString());
        return;
      case ValueKind::Char:
        m_Out.Put('"');
        WriteUnit(v.AsChar());
        m_Out.Put('"');
        return;
      case ValueKind::SByte:
      case ValueKind::Int16:
      case ValueKind::Int32:
      case ValueKind::Int64:
        PutInteger(v.AsInt64());
        return;
      case ValueKind::Byte:
      case ValueKind::UInt16:
      case ValueKind::UInt32:
      case ValueKind::UInt64:
        PutInteger(v.AsUInt64());
        return;
      case ValueKind::Single: {
        float f = v.AsSingle();
        if (!std::isfinite(f))
          m_Out.Put("null");
        else
          PutReal(f);
        return;
      }
      case ValueKind::Double: {
        double d = v.AsDouble();
        if (!std::isfinite(d))
          m_Out.Put("null");
        else
          PutReal(d);
        return;
      }
      case ValueKind::Decimal:
        m_Out.Put(v.AsString());
        return;
      case ValueKind::Boolean:
        m_Out.Put(v.AsBoolean() ? "true" : "false");
        return;
      case ValueKind::Dictionary:
        WriteObject(v.AsDictionary());
        return;
      case ValueKind::List:
        WriteArray(v.AsList());
        return;
      case ValueKind::Object: {
        Ref<Dictionary> members = Dictionary::Create();
        if (const IMemberSource* source = v.ObjectMembers()) source->GetMembers(*members);
        Enter(v.ObjectPointer().get());
        WriteObject(*members, false);
        Leave();
        return;
      }
    }
  }

  // A cycle makes the walk endless, so the path is only searched once it is deep: documents of
  // ordinary depth pay a push and a pop per container.
  void Enter(const void* container) {
    if (m_Stack.size() >= kShallow && std::find(m_Stack.begin(), m_Stack.end(), container) != m_Stack.end())
      throw engine::InvalidOperationException("JSON cannot write a value graph that contains a cycle.");
    m_Stack.push_back(container);
  }
  void Leave() { m_Stack.pop_back(); }
  static constexpr size_t kShallow = 32;

  // The comma goes before an item, not after it, because a later member may be left out as
  // undefined and a comma already written would then dangle.
  void OpenMember(bool& first, const std::string& innerGap) {
    if (!first) m_Out.Put(',');
    first = false;
    if (!innerGap.empty()) {
      m_Out.Put('\n');
      m_Out.Put(innerGap);
    }
  }

  // m_Gap still holds the indentation of the items, so the closing bracket drops one m_Space from
  // it. With no item written, first is still true and the brackets stay together on one line.
  void Close(bool first, char bracket) {
    if (!first && !m_Gap.empty()) {
      m_Out.Put('\n');
      m_Out.Put(std::string_view(m_Gap).substr(0, m_Gap.size() - m_Space.size()));
    }
    m_Out.Put(bracket);
  }

  // A key or string without anything to escape: quotes and bytes in one reservation.
  bool PutPlainString(std::string_view text) {
    if (detail::WriterPlainRun(text.data(), 0, text.size()) != text.size()) return false;
    const size_t n = text.size();
    char* p = m_Out.Room(n + 2 + 16);
    *p++ = '"';
    if (n <= 16) {
      // Short keys and strings: two overlapping loads, no call (the room has slack for them).
      if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, text.data(), 8);
        std::memcpy(&b, text.data() + n - 8, 8);
        std::memcpy(p, &a, 8);
        std::memcpy(p + n - 8, &b, 8);
      } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, text.data(), 4);
        std::memcpy(&b, text.data() + n - 4, 4);
        std::memcpy(p, &a, 4);
        std::memcpy(p + n - 4, &b, 4);
      } else {
        for (size_t i = 0; i < n; ++i) p[i] = text[i];
      }
    } else {
      std::memcpy(p, text.data(), n);
    }
    p += n;
    *p++ = '"';
    m_Out.Advance(p);
    return true;
  }

  // The test for undefined comes before OpenMember, so a dropped member leaves neither a comma nor
  // a key behind.
  void WriteMember(bool& first, const std::string& name, const Value& value) {
    Value replaced;
    const Value& v = Replace(name, value, replaced);
    if (v.IsUndefined()) return;
    OpenMember(first, m_Gap);
    WriteString(name);
    m_Out.Put(m_Gap.empty() ? ":" : ": ");
    WriteValue(v);
  }

  void WriteObject(const Dictionary& dict, bool track = true) {
    if (track) Enter(&dict);
    m_Gap.append(m_Space);
    m_Out.Put('{');
    bool first = true;
    if (m_Filter) {
      for (const std::string& name : *m_Filter)
        if (const Value* v = dict.Find(name)) WriteMember(first, name, *v);
    } else if (!m_Replacer && m_Gap.empty()) {
      // Compact output without a replacer: separators and plain keys go straight in.
      for (const auto& [key, value] : dict) {
        if (!first) m_Out.Put(',');
        first = false;
        if (!PutPlainString(key)) WriteString(key);
        m_Out.Put(':');
        WriteValue(value);
      }
    } else {
      for (const auto& [key, value] : dict) WriteMember(first, key, value);
    }
    Close(first, '}');
    m_Gap.resize(m_Gap.size() - m_Space.size());
    if (track) Leave();
  }

  void WriteArray(const List& list) {
    Enter(&list);
    m_Gap.append(m_Space);
    m_Out.Put('[');
    bool first = true;
    std::string key;
    for (size_t i = 0; i < list.size(); ++i) {
      const Value& element = list.items()[i];
      Value replaced;
      const Value* v = &element;
      // The index is turned into text only here, since the replacer is the only one that needs it.
      // An undefined result keeps its place in the array, so later indexes do not shift.
      if (m_Replacer) {
        key = engine::ToText(static_cast<uint64_t>(i));
        v = &Replace(key, element, replaced);
      }
      OpenMember(first, m_Gap);
      WriteValue(*v);  // the marker writes "null"
    }
    Close(first, ']');
    m_Gap.resize(m_Gap.size() - m_Space.size());
    Leave();
  }

  void WriteUnit(char32_t u) {
    static const char kHex[] = "0123456789abcdef";
    switch (u) {
      case '"':
        m_Out.Put("\\\"");
        return;
      case '\\':
        m_Out.Put("\\\\");
        return;
      case '\b':
        m_Out.Put("\\b");
        return;
      case '\f':
        m_Out.Put("\\f");
        return;
      case '\n':
        m_Out.Put("\\n");
        return;
      case '\r':
        m_Out.Put("\\r");
        return;
      case '\t':
        m_Out.Put("\\t");
        return;
      default:
        break;
    }
    if (u < 0x20 || u >= 0x80) {
      char buf[6] = {'\\', 'u', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15], kHex[u & 15]};
      m_Out.Put(std::string_view(buf, 6));
    } else {
      m_Out.Put(static_cast<char>(u));
    }
  }

  void WriteString(std::string_view s) {
    if (PutPlainString(s)) return;
    m_Out.Put('"');
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
      // Copy the run of characters that need no escape in one go.
      size_t run = i;
      // Eight bytes at a time while none is below 0x20, non-ASCII, a quote or a backslash.
      while (n - run >= 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + run, 8);
        const uint64_t quote = w ^ 0x2222222222222222ull, slash = w ^ 0x5C5C5C5C5C5C5C5Cull;
        const uint64_t lo = 0x0101010101010101ull, hi = 0x8080808080808080ull;
        if (((quote - lo) & ~quote & hi) | ((slash - lo) & ~slash & hi) | ((w - 0x2020202020202020ull) & ~w & hi) |
            (w & hi))
          break;
        run += 8;
      }
      while (run < n) {
        auto c = static_cast<unsigned char>(s[run]);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
        ++run;
      }
      m_Out.Put(s.substr(i, run - i));
      i = run;
      if (i >= n) break;
      auto c = static_cast<unsigned char>(s[i]);
      if (c < 0x80) {
        WriteUnit(c);
        ++i;
        continue;
      }
      char32_t cp = engine::DecodeCodePoint(s, i, true);
      if (cp >= 0x10000) {
        cp -= 0x10000;
        WriteUnit(0xD800 + (cp >> 10));
        WriteUnit(0xDC00 + (cp & 0x3FF));
      } else {
        WriteUnit(cp);
      }
    }
    m_Out.Put('"');
  }

  // The replacer and the filter are not owned and must outlive the Encoder.
  const JSON::Replacer* m_Replacer;
  const JSON::Filter* m_Filter;
  std::string m_Space;
  // m_Space repeated once for each open container; empty when no spacing was asked for, which also
  // turns the line breaks off.
  std::string m_Gap;
  Output m_Out;
  std::string m_Number;
  std::vector<const void*> m_Stack;
};

}  // namespace

// The spacing is taken as given here; the limit of ten is applied by the Stringify overloads.
std::string JSON::Encode(const Value& value, const Replacer* replacer, const Filter* filter, std::string_view space) {
  return Encoder(replacer, filter, space).Encode(value);
}

std::string JSON::Stringify(const Value& value, const Replacer* replacer, const Filter* filter, int space) {
  // -3 gives no spacing and 40 gives ten spaces.
  space = space < 0 ? 0 : space > 10 ? 10 : space;
  return Encode(value, replacer, filter, std::string(static_cast<size_t>(space), ' '));
}

std::string JSON::Stringify(const Value& value, const Replacer* replacer, const Filter* filter,
                            std::string_view space) {
  if (space.size() > 10) {
    // At most ten UTF-16 code units.
    std::u16string units = engine::Utf8ToUtf16(space);
    if (units.size() > 10) units.resize(10);
    return Encode(value, replacer, filter, engine::Utf16ToUtf8(units));
  }
  return Encode(value, replacer, filter, space);
}

// This and the shorter forms after it fill in null for a missing replacer or filter and 0 for
// missing spacing.
std::string JSON::Stringify(const Value& value) { return Stringify(value, nullptr, nullptr, 0); }
std::string JSON::Stringify(const Value& value, int space) { return Stringify(value, nullptr, nullptr, space); }
std::string JSON::Stringify(const Value& value, std::string_view space) {
  return Stringify(value, nullptr, nullptr, space);
}
std::string JSON::Stringify(const Value& value, const Replacer& replacer) {
  return Stringify(value, &replacer, nullptr, 0);
}
std::string JSON::Stringify(const Value& value, const Replacer& replacer, int space) {
  return Stringify(value, &replacer, nullptr, space);
}
std::string JSON::Stringify(const Value& value, const Replacer& replacer, std::string_view space) {
  return Stringify(value, &replacer, nullptr, space);
}
std::string JSON::Stringify(const Value& value, const Filter& filter) { return Stringify(value, nullptr, &filter, 0); }
std::string JSON::Stringify(const Value& value, const Filter& filter, int space) {
  return Stringify(value, nullptr, &filter, space);
}
std::string JSON::Stringify(const Value& value, const Filter& filter, std::string_view space) {
  return Stringify(value, nullptr, &filter, space);
}

// ---------------------------------------------------------------------------------------------
// Reading
//
// The reader walks the UTF-8 text but keeps the semantics of a reader over UTF-16 code units: a
// character outside the basic plane counts as two units (its high surrogate is returned first and
// its low one is held as pending), and invalid UTF-8 reads as U+FFFD.

namespace {

constexpr char32_t kEnd = 0;  // the end-of-text marker; a U+0000 in the text reads the same

inline bool IsWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

inline bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
inline bool IsHexDigit(char32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

class Decoder {
 public:
  Decoder(std::string_view text, const JSON::Reviver* reviver)
      : m_Text(text.data()), m_Length(text.size()), m_Reviver(reviver && *reviver ? reviver : nullptr) {}
  ~Decoder() {
    // Values still on the stacks (after an error) go first; then the arena lives on with the
    // document alone.
    m_Elements.clear();
    m_Members.clear();
    if (m_Arena) m_Arena->EndParse();
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Reads one value and does not look at what follows it. The reviver gets the root last, under an
  // empty key, when everything inside has been through it.
  Value Decode() {
    Value result = ParseValue();
    if (m_Reviver) result = (*m_Reviver)(std::string(), result);
    return result;
  }

 private:
  // Both fields are needed: between the two halves of a surrogate pair, pos is already past the
  // character and pending holds the half still to come.
  struct Mark {
    size_t pos;
    char16_t pending;
  };

  // Reads one code unit and advances; at the end returns kEnd without moving.
  char32_t NextUnit() {
    // Saved before anything moves, so that StepBack can undo exactly one read; a second step back
    // in a row would change nothing.
    m_Last = {m_Pos, m_Pending};
    if (m_Pending) {
      char32_t u = m_Pending;
      m_Pending = 0;
      return u;
    }
    if (m_Pos >= m_Length) return kEnd;
    auto b = static_cast<unsigned char>(m_Text[m_Pos]);
    if (b < 0x80) {
      ++m_Pos;
      return b;
    }
    char32_t cp = engine::DecodeCodePoint(std::string_view(m_Text, m_Length), m_Pos, true);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // The low half waits here and the next call returns it before any further text is read.
      m_Pending = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      return 0xD800 + (cp >> 10);
    }
    return cp;
  }

  // Steps back over the unit read last.
  void StepBack() {
    m_Pos = m_Last.pos;
    m_Pending = m_Last.pending;
  }

  // The next character, past blanks when `eat`. Most calls land on a printable ASCII character
  // (a quote, a colon, a comma, a digit): that case is taken inline, the rest out of line.
  [[gnu::always_inline]] char32_t NextChar(bool eat) {
    if (!eat) return NextUnit();
    if (!m_Pending && m_Pos < m_Length) {
      const auto b = static_cast<unsigned char>(m_Text[m_Pos]);
      if (b > 0x20 && b < 0x80) {
        m_Last = {m_Pos, 0};
        ++m_Pos;
        return b;
      }
    }
    return NextCharPastBlanks();
  }

  [[gnu::noinline]] char32_t NextCharPastBlanks() {
    for (;;) {
      // ASCII blanks are by far the most common; indentation comes in long runs.
      if (!m_Pending && m_Pos < m_Length && detail::IsAsciiBlank(m_Text[m_Pos]))
        m_Pos = detail::BlankRun(m_Text, m_Pos + 1, m_Length);
      char32_t u = NextUnit();
      if (u == kEnd || !IsWhiteSpace(u)) return u;
    }
  }

  // Syntax errors go to this hook, which has no effect: the reader recovers as each caller states.
  static void ThrowSyntaxError(const char* /*message*/) {}

  // Tests for the rest of a keyword without consuming it; the caller moves m_Pos on a match. m_Pos
  // never exceeds m_Length, so the subtraction cannot wrap.
  bool Remains(std::string_view word) const {
    return !m_Pending && m_Length - m_Pos >= word.size() && std::memcmp(m_Text + m_Pos, word.data(), word.size()) == 0;
  }

  Value ParseValue() { return ParseValueWith(NextChar(true)); }

  // ch is the first character of the value, just read.
  Value ParseValueWith(char32_t ch) {
    switch (ch) {
      case '"': {
        // A string without escapes or non-ASCII text is taken straight from the text.
        if (!m_Pending) {
          const size_t run = PlainRun(m_Pos);
          if (run < m_Length && m_Text[run] == '"') {
            Value v = String(std::string_view(m_Text + m_Pos, run - m_Pos));
            m_Pos = run + 1;
            return v;
          }
        }
        if (!ParseString(m_Scratch)) return Value();
        return String(m_Scratch);
      }
      case '[':
        return ParseArray();
      case '{':
        return ParseObject();
      case 't':
        if (Remains("rue")) {
          m_Pos += 3;
          return Value(true);
        }
        break;
      case 'f':
        if (Remains("alse")) {
          m_Pos += 4;
          return Value(false);
        }
        break;
      case 'n':
        if (Remains("ull")) {
          m_Pos += 3;
          return Value();
        }
        break;
      default:
        if (IsDigit(ch) || ch == '-' || ch == '.') return ParseNumber(ch);
        break;
    }
    ThrowSyntaxError("Expecting '{', '[', '\"', 'true', 'false', 'null', 'number'");
    return Value();
  }

  // Bounds the recursion, so that deeply nested text throws instead of exhausting the call stack.
  // Objects and arrays share the one counter.
  struct DepthGuard {
    explicit DepthGuard(int& depth) : d(depth) {
      if (++d > JSON::kMaxDepth) {
        // The destructor does not run when the constructor throws, so the count is taken back by
        // hand.
        --d;
        throw engine::FormatException("JSON text is nested deeper than 512 levels.");
      }
    }
    ~DepthGuard() { --d; }
    int& d;
  };

  Value ParseObject() {
    DepthGuard guard(m_Depth);
    if (m_Members.capacity() == 0) m_Members.reserve(32);
    const size_t base = m_Members.size();
    struct Unwind {
      std::vector<Dictionary::Entry>& stack;
      size_t base;
      ~Unwind() { stack.resize(base); }
    } unwind{m_Members, base};
    for (;;) {
      char32_t ch = NextChar(true);
      if (ch == '"') {
        std::string key;
        const size_t run = m_Pending ? m_Pos : PlainRun(m_Pos);
        if (!m_Pending && run < m_Length && m_Text[run] == '"') {
          key.assign(m_Text + m_Pos, run - m_Pos);
          m_Pos = run + 1;
        } else if (!ParseString(key)) {
          ThrowSyntaxError("ParseObject");
          return Value();
        }
        if (NextChar(true) != ':') {
          ThrowSyntaxError("ParseObject");
          return Value();
        }
        Value value = ParseValue();
        if (m_Reviver) value = (*m_Reviver)(key, value);
        m_Members.emplace_back(std::move(key), std::move(value));
      } else if (ch == ',') {
        continue;
      } else if (ch == '}') {
        // Built once, here; a repeated key replaces the earlier value in its place.
        return detail::ArenaBuild::MakeDictionary(Arena(), m_Members.data() + base, m_Members.size() - base);
      } else {
        ThrowSyntaxError("ParseObject");
        return Value();
      }
    }
  }

  Value ParseArray() {
    DepthGuard guard(m_Depth);
    if (m_Elements.capacity() == 0) m_Elements.reserve(64);
    // Elements gather on a shared stack and move into a list of the exact size at the end.
    const size_t base = m_Elements.size();
    struct Unwind {
      std::vector<Value>& stack;
      size_t base;
      ~Unwind() { stack.resize(base); }
    } unwind{m_Elements, base};
    for (;;) {
      char32_t ch = NextChar(true);
      if (ch == kEnd) {
        ThrowSyntaxError("ParseArray");
        return Value();
      }
      if (ch == ',') continue;
      if (ch == ']') return detail::ArenaBuild::MakeList(Arena(), m_Elements.data() + base, m_Elements.size() - base);
      if (!m_Reviver && !m_Pending && (IsDigit(ch) || ch == '-')) {
        const size_t before = m_Elements.size();
        if (NumberRun(m_Last.pos))
          return detail::ArenaBuild::MakeList(Arena(), m_Elements.data() + base, m_Elements.size() - base);
        if (m_Elements.size() != before) continue;
        // The first number needs the unit-by-unit reader: back to just after its first character.
        m_Pos = m_Last.pos + 1;
      }
      // Lists of lists (rings of points, rows) skip the dispatch on the first character.
      Value element = ch == '[' ? ParseArray() : ParseValueWith(ch);
      if (m_Reviver) element = (*m_Reviver)(engine::ToText(static_cast<uint64_t>(m_Elements.size() - base)), element);
      m_Elements.push_back(std::move(element));
    }
  }

  // Lists of numbers (coordinates, tables) are read here in one loop over a local cursor, from
  // the number at `from`: numbers in the strict form, commas and ASCII blanks, each read as the
  // general loop reads it. True when the list's "]" ended the run (and was read); false where
  // anything else stops it, with the position on that character for the general loop (at
  // `from` itself when the first number is not in the strict form).
  bool NumberRun(size_t from) {
    const char* p = m_Text + from;
    const char* const end = m_Text + m_Length;
    bool closed = false;
    while (p < end) {
      const char c = *p;
      if (c == ',') {
        ++p;
      } else if (detail::IsAsciiBlank(c)) {
        p = m_Text + detail::BlankRun(m_Text, static_cast<size_t>(p + 1 - m_Text), m_Length);
      } else if (c == ']') {
        ++p;
        closed = true;
        break;
      } else if (IsDigit(c) || c == '-') {
        Value& slot = m_Elements.emplace_back();
        const char* next = ScanNumber(p, end, slot);
        if (!next) {
          m_Elements.pop_back();
          break;
        }
        p = next;
      } else {
        break;
      }
    }
    m_Pos = static_cast<size_t>(p - m_Text);
    return closed;
  }

  // The end of the run from `from` that holds no quote, backslash, U+0000 or non-ASCII byte.
  size_t PlainRun(size_t from) const { return detail::PlainRun(m_Text, from, m_Length); }

  // The opening quotation mark is consumed. False (and a null result) when the text ends first.
  bool ParseString(std::string& out) {
    out.clear();
    for (;;) {
      // Copy plain runs straight through.
      const size_t run = PlainRun(m_Pos);
      out.append(m_Text + m_Pos, run - m_Pos);
      m_Pos = run;
      if (m_Pos >= m_Length) {
        ThrowSyntaxError("ParseString");
        return false;
      }
      auto c = static_cast<unsigned char>(m_Text[m_Pos]);
      if (c == '"') {
        ++m_Pos;
        return true;
      }
      if (c == 0) {
        ++m_Pos;
        ThrowSyntaxError("ParseString");
        return false;
      }
      if (c >= 0x80) {
        // Well-formed two- and three-byte characters (not surrogates) are copied as they are.
        const auto* u = reinterpret_cast<const unsigned char*>(m_Text + m_Pos);
        const size_t left = m_Length - m_Pos;
        if (c >= 0xC2 && c <= 0xDF && left >= 2 && (u[1] & 0xC0) == 0x80) {
          out.append(m_Text + m_Pos, 2);
          m_Pos += 2;
          continue;
        }
        if (c >= 0xE1 && c <= 0xEF && c != 0xED && left >= 3 && (u[1] & 0xC0) == 0x80 && (u[2] & 0xC0) == 0x80) {
          out.append(m_Text + m_Pos, 3);
          m_Pos += 3;
          continue;
        }
        size_t start = m_Pos;
        char32_t cp = engine::DecodeCodePoint(std::string_view(m_Text, m_Length), m_Pos, true);
        if (cp >= 0xD800 && cp <= 0xDFFF)
          engine::AppendCodeUnit(out, cp);
        else if (cp == engine::kReplacementChar)
          engine::AppendCodePoint(out, cp);
        else
          out.append(m_Text + start, m_Pos - start);
        continue;
      }
      // A backslash.
      ++m_Pos;
      char32_t e = NextUnit();
      switch (e) {
        case kEnd:
          ThrowSyntaxError("ParseString");
          return false;
        case '"':
        case '/':
        case '\\':
          out.push_back(static_cast<char>(e));
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          char32_t units[4];
          for (char32_t& u : units) {
            if (!m_Pending && m_Pos >= m_Length) {
              ThrowSyntaxError("ParseString");
              return false;
            }
            u = NextUnit();
            if (!IsHexDigit(u)) ThrowSyntaxError("Expecting '0-9', 'a-z', 'A-Z'.");
          }
          char hex[4];
          for (int k = 0; k < 4; ++k) {
            if (units[k] >= 0x80) throw engine::FormatException("Could not find any recognizable digits.");
            hex[k] = static_cast<char>(units[k]);
          }
          engine::AppendCodeUnit(out, static_cast<char32_t>(engine::ParseHex(std::string_view(hex, 4))));
          break;
        }
        default:
          ThrowSyntaxError("Expecting '\"', '\\', '/', 'b', 'f', 'n', 'r', 't'");
          // The escape is dropped: the backslash and one code unit. After a character outside
          // the basic plane its low surrogate stays in the string.
          if (m_Pending) {
            engine::AppendCodeUnit(out, m_Pending);
            m_Pending = 0;
          }
          break;
      }
    }
  }

  // A token in the strict JSON form, followed by a character that ends it, reads the same as
  // through the unit-by-unit scan below; that common case is taken here in one pass that also
  // gathers the integer digits.
  // Appends the run of digits at p to w (eight at a time, and the last one to seven in one step
  // where eight bytes can be read) and returns its end. Only the first 19 significant digits are
  // exact in w; callers count them.
  static const char* GatherDigits(const char* p, const char* end, uint64_t& w) {
    constexpr uint64_t kZeros = 0x3030303030303030ull;
    while (std::endian::native == std::endian::little && end - p >= 8) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      const uint64_t nonDigits = ((v + 0x4646464646464646ull) | (v - kZeros)) & 0x8080808080808080ull;
      if (nonDigits) {
        // The lowest flagged byte is the first that is not a digit: carries and borrows only run
        // upward, and the digits below it make none. Shifting the digits to the top bytes drops
        // the rest and reads them as the last digits of eight.
        const int n = std::countr_zero(nonDigits) >> 3;
        if (n) {
          static constexpr uint32_t kScale[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
          w = w * kScale[n] + EightDigits((v - kZeros) << (64 - 8 * n));
          p += n;
        }
        return p;
      }
      w = w * 100000000 + EightDigits(v - kZeros);
      p += 8;
    }
    while (p < end && static_cast<unsigned>(*p - '0') < 10) w = w * 10 + static_cast<unsigned>(*p++ - '0');
    return p;
  }
  // Eight digit values (0-9, the first in the lowest byte) to their number in three
  // multiplications (pairs, fours, eight).
  static uint32_t EightDigits(uint64_t v) {
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFull) * 0x000F424000000064ull) +
         (((v >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >>
        32;
    return static_cast<uint32_t>(v);
  }

  bool FastNumber(size_t start, Value& out) {
    const char* q = ScanNumber(m_Text + start, m_Text + m_Length, out);
    if (!q) return false;
    m_Pos = static_cast<size_t>(q - m_Text);
    return true;
  }

  // The strict-form number at p (p < end) into out, and the end of its token; null, with out
  // untouched, for anything the unit-by-unit scan must read.
  static const char* ScanNumber(const char* p, const char* end, Value& out) {
    const char* q = p;
    bool negative = false;
    if (*q == '-') {
      negative = true;
      ++q;
    }
    // The significant digits gather in w as they are scanned (leading zeros do not count), so
    // the token is read once.
    uint64_t w = 0;
    int significant = 0;
    const char* digits = q;
    if (q < end && *q == '0') {
      ++q;
    } else {
      q = GatherDigits(q, end, w);
      significant = static_cast<int>(q - digits);
    }
    const int intDigits = static_cast<int>(q - digits);
    if (intDigits == 0) return nullptr;
    bool real = false;
    int64_t exponent = 0;
    if (q < end && *q == '.') {
      ++q;
      const char* f = q;
      // Zeros before the first significant digit only move the decimal point.
      if (w == 0)
        while (q < end && *q == '0') ++q;
      const char* first = q;
      q = GatherDigits(q, end, w);
      significant += static_cast<int>(q - first);
      if (q == f) return nullptr;
      exponent = -(q - f);
      real = true;
    }
    if (q < end && (*q == 'e' || *q == 'E')) {
      ++q;
      bool negativeExponent = false;
      if (q < end && (*q == '+' || *q == '-')) negativeExponent = *q++ == '-';
      const char* e = q;
      int64_t n = 0;
      while (q < end && static_cast<unsigned>(*q - '0') < 10) {
        if (n < 100000) n = n * 10 + (*q - '0');
        ++q;
      }
      if (q == e) return nullptr;
      exponent += negativeExponent ? -n : n;
      real = true;
    }
    if (q < end && (static_cast<unsigned>(*q - '0') < 10 || *q == '.' || *q == 'e' || *q == 'E')) return nullptr;
    if (real) {
      double x;
      if (significant > 19 || !detail::DecimalToDouble(w, exponent, negative, x)) {
        x = TextToDouble(p, q);
        if (std::isnan(x)) return nullptr;
      }
      constexpr double kFloatMax = 3.4028234663852886e38;
      out = std::fabs(x) <= kFloatMax ? Value(static_cast<float>(x)) : Value(x);
    } else {
      if (intDigits > 18) return nullptr;
      if (negative) {
        const int64_t n = -static_cast<int64_t>(w);
        out = n >= INT32_MIN ? Value(static_cast<int32_t>(n)) : Value(n);
      } else {
        out = w <= static_cast<uint64_t>(INT32_MAX) ? Value(static_cast<int32_t>(w)) : Value(static_cast<int64_t>(w));
      }
    }
    return q;
  }

  // The text conversion for what the one-pass one leaves (more than 19 digits, results near zero
  // or infinity); NaN when the text is not one number to its end. Out of line and returning the
  // value, so the common path keeps its double in a register.
  [[gnu::noinline]] static double TextToDouble(const char* p, const char* q) {
    double x;
    const auto res = std::from_chars(p, q, x);
    return res.ec == std::errc() && res.ptr == q ? x : std::numeric_limits<double>::quiet_NaN();
  }

  Value ParseNumber(char32_t ch) {
    const size_t start = m_Last.pos;  // the token starts at the first character
    if (!m_Pending) {
      Value fast;
      if (FastNumber(start, fast)) return fast;
    }
    // The slow scan only finds where the token ends and notes whether it holds a point or an
    // exponent. ThrowSyntaxError does not stop it, so a malformed token is judged by the parsers
    // at the end.
    bool fraction = false, exponent = false;
    if (ch == '0') {
      char32_t u = NextChar(false);
      if (IsDigit(u)) ThrowSyntaxError("Expecting '.' or 'bound char'");
      if (u == 'e' || u == 'E') {
        // Valid JSON such as 0e5 is a number with an exponent, not 0 followed by stray text.
        StepBack();
      } else if (u != '.') {
        // The unit after the zero is left for the caller, so [012] reads as 0 and then 12.
        StepBack();
        return Value(int32_t{0});
      } else {
        FractionStart(fraction);
      }
    } else if (ch == '-') {
      char32_t u = NextChar(false);
      if (u == '.') {
        FractionStart(fraction);
      } else if (!IsDigit(u)) {
        ThrowSyntaxError("Expecting '.' or 'digit'");
      }
    } else if (ch == '.') {
      FractionStart(fraction);
    }
    for (;;) {
      char32_t u = NextChar(false);
      if (IsDigit(u)) continue;
      if (u == 'e' || u == 'E') {
        if (exponent) ThrowSyntaxError("ParseNumber");
        char32_t s = NextChar(false);
        if (s == '+' || s == '-') {
          if (!IsDigit(NextChar(false))) ThrowSyntaxError("Expecting 'digit'");
        } else if (!IsDigit(s)) {
          ThrowSyntaxError("Expecting 'digit'");
        }
        exponent = true;
        continue;
      }
      if (u == '.') {
        if (fraction) ThrowSyntaxError("ParseNumber");
        if (!IsDigit(NextChar(false))) ThrowSyntaxError("Expecting 'digit'");
        fraction = true;
        continue;
      }
      // The unit that ended the number, such as a comma or a bracket, belongs to the caller. It
      // may take several bytes, so m_Pos cannot just be lowered by one.
      StepBack();
      break;
    }
    // A token that ends inside a character outside the basic plane holds half of it; it is not a
    // number either way.
    std::string_view token(m_Text + start, m_Pos - start);
    if (m_Pending) throw engine::FormatException("Input string was not in a correct format.");
    if (fraction || exponent) {
      double x = engine::ParseDouble(token);
      constexpr double kFloatMax = 3.4028234663852886e38;
      if (x >= -kFloatMax && x <= kFloatMax) return Value(static_cast<float>(x));
      return Value(x);
    }
    if (token[0] == '-') {
      int64_t v = ParseSigned(token);
      if (v >= INT32_MIN) return Value(static_cast<int32_t>(v));
      return Value(v);
    }
    uint64_t v = ParseUnsigned(token);
    // The smallest fitting type wins: 2147483647 is an int32_t, 2147483648 an int64_t and
    // 9223372036854775808 a uint64_t.
    if (v <= static_cast<uint64_t>(INT32_MAX)) return Value(static_cast<int32_t>(v));
    if (v <= static_cast<uint64_t>(INT64_MAX)) return Value(static_cast<int64_t>(v));
    return Value(v);
  }

  // After a "." at the start of the fraction: one unit must be a digit.
  void FractionStart(bool& fraction) {
    if (!IsDigit(NextChar(false))) ThrowSyntaxError("Expecting 'digit'");
    fraction = true;
  }

  // Plain digit runs are the common case; anything else goes through the checked parsers.
  static uint64_t ParseUnsigned(std::string_view t) {
    // Nineteen nines are less than 2^64, so v cannot wrap; longer text goes to the checked parser.
    if (t.size() < 20) {
      uint64_t v = 0;
      for (char c : t) {
        if (c < '0' || c > '9') return engine::ParseUInt64(t);
        v = v * 10 + static_cast<uint64_t>(c - '0');
      }
      return v;
    }
    return engine::ParseUInt64(t);
  }

  static int64_t ParseSigned(std::string_view t) {
    // The minus sign counts as a character, so at most 18 digits follow it and the negation cannot
    // overflow. A lone "-" goes to ParseInt64.
    if (t.size() >= 2 && t.size() < 20) {
      uint64_t v = 0;
      for (char c : t.substr(1)) {
        if (c < '0' || c > '9') return engine::ParseInt64(t);
        v = v * 10 + static_cast<uint64_t>(c - '0');
      }
      return -static_cast<int64_t>(v);
    }
    return engine::ParseInt64(t);
  }

  const char* m_Text;
  size_t m_Length;
  size_t m_Pos = 0;
  char16_t m_Pending = 0;
  Mark m_Last{0, 0};
  int m_Depth = 0;
  // Every block of the document, created with its first string or container.
  detail::Arena& Arena() {
    if (!m_Arena) m_Arena = detail::Arena::Create();
    return *m_Arena;
  }
  Value String(std::string_view text) { return detail::ArenaBuild::String(Arena(), text); }

  const JSON::Reviver* m_Reviver;
  detail::Arena* m_Arena = nullptr;
  // Reused from one string value to the next. Keys are read into a string of their own, because
  // that string is moved into the member.
  std::string m_Scratch;
  // The stacks shared by all open arrays and objects; each level remembers its own base and cuts
  // back to it.
  std::vector<Value> m_Elements;
  std::vector<Dictionary::Entry> m_Members;
};

}  // namespace

Value JSON::Parse(std::string_view text) { return Decoder(text, nullptr).Decode(); }
Value JSON::Parse(std::string_view text, const Reviver& reviver) { return Decoder(text, &reviver).Decode(); }

Value JSON::Parse(const char* text) {
  // A string_view cannot be built from a null pointer, so this test has to come first.
  if (!text) throw engine::ArgumentNullException("json", "Value cannot be null.");
  return Parse(std::string_view(text));
}

Value JSON::Parse(const char* text, const Reviver& reviver) {
  if (!text) throw engine::ArgumentNullException("json", "Value cannot be null.");
  return Parse(std::string_view(text), reviver);
}

}  // namespace Orvex
