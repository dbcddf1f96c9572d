/*
 * Declares an integer list whose items sit in a shared vector, so copying a ListInt gives a second
 * handle on the same items, not a second list. The short search overloads fill in a start and a
 * count and forward to the longest form, which leaves one place for each search's range handling.
 */
#pragma once
// ListInt: the host's generic list of 32-bit integers, as scripts use it. Indexes are 0-based,
// errors are the host's (ArgumentOutOfRangeException and friends). AsReadOnly gives a view on the
// same items that refuses changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace script {

class ListInt {
 public:
  using Predicate = std::function<bool(int32_t)>;
  using Comparison = std::function<int(int32_t, int32_t)>;

  // Allocates even for an empty list, because Count and the other accessors dereference the
  // pointer without a check. A moved-from list holds null and must be assigned again before use.
  ListInt() : m_Items(std::make_shared<std::vector<int32_t>>()) {}
  explicit ListInt(int capacity);
  explicit ListInt(std::vector<int32_t> items) : m_Items(std::make_shared<std::vector<int32_t>>(std::move(items))) {}

  int Count() const { return static_cast<int>(m_Items->size()); }
  int Capacity() const { return static_cast<int>(m_Items->capacity()); }
  void set_Capacity(int value);
  bool readOnly() const { return m_ReadOnly; }

  int32_t Get(int index) const;
  void Set(int index, int32_t value);

  void Add(int32_t item);
  void AddRange(const std::vector<int32_t>& items);
  ListInt AsReadOnly() const;
  int BinarySearch(int32_t item) const;
  int BinarySearch(int index, int count, int32_t item) const;
  void Clear();
  bool Contains(int32_t item) const;
  // Relies on FindIndex returning -1 when nothing matches.
  bool Exists(const Predicate& match) const { return FindIndex(match) != -1; }
  int32_t Find(const Predicate& match) const;
  ListInt FindAll(const Predicate& match) const;
  int FindIndex(const Predicate& match) const { return FindIndex(0, Count(), match); }
  // Covers startIndex to the end: with 5 items and a start of 2, the count is 3.
  int FindIndex(int startIndex, const Predicate& match) const {
    return FindIndex(startIndex, Count() - startIndex, match);
  }
  int FindIndex(int startIndex, int count, const Predicate& match) const;
  int32_t FindLast(const Predicate& match) const;
  // An empty list passes start -1 and count 0, so the three-argument form has to accept that pair.
  int FindLastIndex(const Predicate& match) const { return FindLastIndex(Count() - 1, Count(), match); }
  // The count includes startIndex itself: a start of 2 covers the 3 items at 2, 1 and 0.
  int FindLastIndex(int startIndex, const Predicate& match) const {
    return FindLastIndex(startIndex, startIndex + 1, match);
  }
  int FindLastIndex(int startIndex, int count, const Predicate& match) const;
  void ForEach(const std::function<void(int32_t)>& action) const;
  ListInt GetRange(int index, int count) const;
  int IndexOf(int32_t item) const { return IndexOf(item, 0, Count()); }
  int IndexOf(int32_t item, int index) const;
  int IndexOf(int32_t item, int index, int count) const;
  void Insert(int index, int32_t item);
  void InsertRange(int index, const std::vector<int32_t>& items);
  int LastIndexOf(int32_t item) const;
  int LastIndexOf(int32_t item, int index) const;
  int LastIndexOf(int32_t item, int index, int count) const;
  bool Remove(int32_t item);
  int RemoveAll(const Predicate& match);
  void RemoveAt(int index);
  void RemoveRange(int index, int count);
  void Reverse() { Reverse(0, Count()); }
  void Reverse(int index, int count);
  void Sort();
  void Sort(const Comparison& comparison);
  void Sort(int index, int count);
  // Returns a copy, so later changes to the list do not reach it.
  std::vector<int32_t> ToArray() const { return *m_Items; }
  void TrimExcess();
  bool TrueForAll(const Predicate& match) const;

  // Refers to the shared vector itself: changes made through any copy show here, and growth can
  // invalidate iterators into it.
  const std::vector<int32_t>& items() const { return *m_Items; }

 private:
  void CheckWritable() const;
  void CheckRange(int index, int count) const;

  std::shared_ptr<std::vector<int32_t>> m_Items;
  // Kept per object and not with the shared items, so a read-only list and a writable one can use
  // the same vector.
  bool m_ReadOnly = false;
};

}  // namespace script
