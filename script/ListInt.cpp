/*
 * Implements a bounds-checked list of 32-bit integers on top of a vector held by shared pointer.
 * Changing methods test the read-only flag first, then the arguments, and only then touch the
 * vector, so a refused call leaves the items as they were. They change the vector in place or swap
 * its contents but never point m_Items elsewhere, because other copies of the list and its
 * read-only views look at the same vector. Searches report a missing item as a negative number,
 * and callbacks run while the list can still be reached, which is why several loops re-read its
 * size.
 */
#include "script/ListInt.h"

#include <algorithm>

#include "engine/base/Exception.h"

namespace script {
namespace {
const char* kIndexRange = "Index was out of range. Must be non-negative and less than the size of the collection.";
const char* kNonNegative = "Non-negative number required.";
const char* kInvalidRange =
    "Offset and length were out of bounds for the array or count is greater than the number of elements from index "
    "to the end of the source collection.";
}  // namespace

// Delegating to the default constructor makes m_Items exist before the reserve. Count stays 0;
// only storage is set aside.
ListInt::ListInt(int capacity) : ListInt() {
  // This must come before the cast, which would turn -1 into an enormous size_t.
  if (capacity < 0) throw engine::ArgumentOutOfRangeException("capacity", kNonNegative);
  m_Items->reserve(static_cast<size_t>(capacity));
}

void ListInt::CheckWritable() const {
  if (m_ReadOnly) throw engine::NotSupportedException("Collection is read-only.");
}

// index may equal Count() when count is 0, which makes an empty range at the end valid.
void ListInt::CheckRange(int index, int count) const {
  if (index < 0) throw engine::ArgumentOutOfRangeException("index", kNonNegative);
  if (count < 0) throw engine::ArgumentOutOfRangeException("count", kNonNegative);
  // Subtracting avoids the overflow that index + count could have. With 5 items and index 3, count
  // 2 passes (2 < 2 is false) and count 3 throws; index 6 gives -1, which is below even a count of
  // 0.
  if (Count() - index < count) throw engine::ArgumentException(kInvalidRange);
}

void ListInt::set_Capacity(int value) {
  CheckWritable();
  if (value < Count()) throw engine::ArgumentOutOfRangeException("value", "capacity was less than the current size.");
  if (value > Capacity()) {
    m_Items->reserve(static_cast<size_t>(value));
  } else if (value < Capacity()) {
    // reserve never shrinks a vector, so the items move to a smaller one. Swapping contents rather
    // than replacing the pointer keeps copies and views on the same list.
    std::vector<int32_t> shrunk;
    shrunk.reserve(static_cast<size_t>(value));
    shrunk.assign(m_Items->begin(), m_Items->end());
    m_Items->swap(shrunk);
  }
}

int32_t ListInt::Get(int index) const {
  if (index < 0 || index >= Count()) throw engine::ArgumentOutOfRangeException("index", kIndexRange);
  return (*m_Items)[static_cast<size_t>(index)];
}

void ListInt::Set(int index, int32_t value) {
  CheckWritable();
  if (index < 0 || index >= Count()) throw engine::ArgumentOutOfRangeException("index", kIndexRange);
  (*m_Items)[static_cast<size_t>(index)] = value;
}

void ListInt::Add(int32_t item) {
  CheckWritable();
  m_Items->push_back(item);
}

void ListInt::AddRange(const std::vector<int32_t>& items) { InsertRange(Count(), items); }

// The flag belongs to the returned object, not to the items: the source list can still write, and
// the view shows what it writes. Copies of the view are read-only too.
ListInt ListInt::AsReadOnly() const {
  ListInt view = *this;
  view.m_ReadOnly = true;
  return view;
}

int ListInt::BinarySearch(int32_t item) const { return BinarySearch(0, Count(), item); }

// The range must already be sorted ascending. With duplicates, whichever equal item the halving
// meets first is returned, not necessarily the leftmost.
int ListInt::BinarySearch(int index, int count, int32_t item) const {
  CheckRange(index, count);
  int lo = index, hi = index + count - 1;
  while (lo <= hi) {
    // Written this way, the midpoint cannot overflow as (lo + hi) / 2 could.
    int mid = lo + ((hi - lo) >> 1);
    int32_t v = (*m_Items)[static_cast<size_t>(mid)];
    if (v == item) return mid;
    if (v < item)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  // lo is now where item would have to be inserted, and its complement is negative even for 0.
  // Searching {10, 20, 30} for 25 ends with lo = 2 and returns -3; the caller gets 2 back with
  // ~(-3).
  return ~lo;
}

void ListInt::Clear() {
  CheckWritable();
  m_Items->clear();
}

bool ListInt::Contains(int32_t item) const {
  return std::find(m_Items->begin(), m_Items->end(), item) != m_Items->end();
}

// No match gives 0, which looks the same as a stored 0; FindIndex or Exists tells them apart.
int32_t ListInt::Find(const Predicate& match) const {
  int i = FindIndex(match);
  return i < 0 ? 0 : (*m_Items)[static_cast<size_t>(i)];
}

// The result has its own storage and is writable, even when this list is a read-only view.
ListInt ListInt::FindAll(const Predicate& match) const {
  if (!match) throw engine::ArgumentNullException("match");
  std::vector<int32_t> out;
  for (size_t i = 0; i < m_Items->size(); ++i)
    if (match((*m_Items)[i])) out.push_back((*m_Items)[i]);
  return ListInt(std::move(out));
}

int ListInt::FindIndex(int startIndex, int count, const Predicate& match) const {
  if (startIndex < 0 || startIndex > Count()) throw engine::ArgumentOutOfRangeException("startIndex", kIndexRange);
  // Comparing against Count() - count keeps the test free of overflow, and once it passes
  // startIndex + count is at most Count().
  if (count < 0 || startIndex > Count() - count) throw engine::ArgumentOutOfRangeException("count", kInvalidRange);
  if (!match) throw engine::ArgumentNullException("match");
  // The predicate may change the list: re-read the size on every step.
  for (int i = startIndex; i < startIndex + count && i < Count(); ++i)
    if (match((*m_Items)[static_cast<size_t>(i)])) return i;
  return -1;
}

int32_t ListInt::FindLast(const Predicate& match) const {
  int i = FindLastIndex(match);
  return i < 0 ? 0 : (*m_Items)[static_cast<size_t>(i)];
}

// startIndex is the highest index looked at and the walk goes down, so startIndex 3 with count 2
// covers 3 and 2.
int ListInt::FindLastIndex(int startIndex, int count, const Predicate& match) const {
  if (!match) throw engine::ArgumentNullException("match");
  // An empty list has no valid start, so -1 is required; that is what the whole-list overload
  // passes as Count() - 1.
  if (Count() == 0) {
    if (startIndex != -1) throw engine::ArgumentOutOfRangeException("startIndex", kIndexRange);
  } else if (startIndex < 0 || startIndex >= Count()) {
    throw engine::ArgumentOutOfRangeException("startIndex", kIndexRange);
  }
  if (count < 0 || startIndex - count + 1 < 0) throw engine::ArgumentOutOfRangeException("count", kInvalidRange);
  // The predicate may shrink the list during the walk; indexes that no longer exist are skipped
  // until i is back inside it.
  for (int i = startIndex; i > startIndex - count; --i)
    if (i < Count() && match((*m_Items)[static_cast<size_t>(i)])) return i;
  return -1;
}

void ListInt::ForEach(const std::function<void(int32_t)>& action) const {
  if (!action) throw engine::ArgumentNullException("action");
  // This extra reference keeps the vector alive even if action destroys the list object itself.
  const auto items = m_Items;
  const size_t n = items->size();
  for (size_t i = 0; i < n; ++i) {
    // A change is noticed by size alone: an action that adds or removes an item stops the walk
    // before the next one, while one that overwrites an item with Set does not.
    if (items->size() != n)
      throw engine::InvalidOperationException("Collection was modified; enumeration operation may not execute.");
    action((*items)[i]);
  }
  // Catches a size change made by the last action, after which the loop does not test again.
  if (items->size() != n)
    throw engine::InvalidOperationException("Collection was modified; enumeration operation may not execute.");
}

ListInt ListInt::GetRange(int index, int count) const {
  CheckRange(index, count);
  return ListInt(std::vector<int32_t>(m_Items->begin() + index, m_Items->begin() + index + count));
}

int ListInt::IndexOf(int32_t item, int index) const {
  if (index < 0 || index > Count()) throw engine::ArgumentOutOfRangeException("index", kIndexRange);
  return IndexOf(item, index, Count() - index);
}

int ListInt::IndexOf(int32_t item, int index, int count) const {
  if (index < 0 || index > Count()) throw engine::ArgumentOutOfRangeException("index", kIndexRange);
  if (count < 0 || index > Count() - count) throw engine::ArgumentOutOfRangeException("count", kInvalidRange);
  for (int i = index; i < index + count; ++i)
    if ((*m_Items)[static_cast<size_t>(i)] == item) return i;
  return -1;
}

void ListInt::Insert(int index, int32_t item) {
  CheckWritable();
  // index equal to Count() is allowed here, unlike in Get and Set, and appends.
  if (index < 0 || index > Count())
    throw engine::ArgumentOutOfRangeException("index", "Index must be within the bounds of the List.");
  m_Items->insert(m_Items->begin() + index, item);
}

void ListInt::InsertRange(int index, const std::vector<int32_t>& items) {
  CheckWritable();
  if (index < 0 || index > Count())
    throw engine::ArgumentOutOfRangeException("index", "Index must be within the bounds of the List.");
  m_Items->insert(m_Items->begin() + index, items.begin(), items.end());
}

int ListInt::LastIndexOf(int32_t item) const { return Count() == 0 ? -1 : LastIndexOf(item, Count() - 1, Count()); }

int ListInt::LastIndexOf(int32_t item, int index) const {
  // There is no test for a negative index here: the three-argument form rejects it, or returns -1
  // first if the list is empty.
  if (index >= Count()) throw engine::ArgumentOutOfRangeException("index", kIndexRange);
  return LastIndexOf(item, index, index + 1);
}

// The range ends at index and runs backwards. In {7, 8, 7, 9}, looking for 7 from index 1 with
// count 2 checks 8, then 7, and returns 0.
int ListInt::LastIndexOf(int32_t item, int index, int count) const {
  if (Count() == 0) return -1;
  if (index < 0 || index >= Count()) throw engine::ArgumentOutOfRangeException("index", kIndexRange);
  if (count < 0 || index - count + 1 < 0) throw engine::ArgumentOutOfRangeException("count", kInvalidRange);
  for (int i = index; i > index - count; --i)
    if ((*m_Items)[static_cast<size_t>(i)] == item) return i;
  return -1;
}

// Erases the first match only. A read-only list throws even when the item is absent.
bool ListInt::Remove(int32_t item) {
  CheckWritable();
  auto it = std::find(m_Items->begin(), m_Items->end(), item);
  if (it == m_Items->end()) return false;
  m_Items->erase(it);
  return true;
}

int ListInt::RemoveAll(const Predicate& match) {
  CheckWritable();
  if (!match) throw engine::ArgumentNullException("match");
  // Decide for every item first, so a predicate that looks at the list sees it unchanged.
  std::vector<char> drop(m_Items->size());
  for (size_t i = 0; i < drop.size(); ++i) drop[i] = match((*m_Items)[i]);
  std::vector<int32_t> kept;
  // Filtering {1, 2, 3, 4} for even numbers marks the second and fourth, keeps {1, 3} and returns
  // 2.
  kept.reserve(m_Items->size());
  for (size_t i = 0; i < drop.size() && i < m_Items->size(); ++i)
    if (!drop[i]) kept.push_back((*m_Items)[i]);
  const int removed = Count() - static_cast<int>(kept.size());
  // Carries the old capacity over, so that the swap below does not shrink the list's storage.
  kept.reserve(m_Items->capacity());
  m_Items->swap(kept);
  return removed;
}

void ListInt::RemoveAt(int index) {
  CheckWritable();
  if (index < 0 || index >= Count()) throw engine::ArgumentOutOfRangeException("index", kIndexRange);
  m_Items->erase(m_Items->begin() + index);
}

void ListInt::RemoveRange(int index, int count) {
  CheckWritable();
  CheckRange(index, count);
  m_Items->erase(m_Items->begin() + index, m_Items->begin() + index + count);
}

void ListInt::Reverse(int index, int count) {
  CheckWritable();
  CheckRange(index, count);
  std::reverse(m_Items->begin() + index, m_Items->begin() + index + count);
}

void ListInt::Sort() { Sort(0, Count()); }

void ListInt::Sort(int index, int count) {
  CheckWritable();
  CheckRange(index, count);
  std::sort(m_Items->begin() + index, m_Items->begin() + index + count);
}

void ListInt::Sort(const Comparison& comparison) {
  CheckWritable();
  if (!comparison) throw engine::ArgumentNullException("comparison");
  // A script comparison may be inconsistent; merge sort never reads outside the range for it.
  std::vector<int32_t> copy = *m_Items;
  // A negative result puts a before b, and items that compare equal keep their order. Sorting a
  // copy leaves the list untouched if the comparison throws.
  std::stable_sort(copy.begin(), copy.end(), [&](int32_t a, int32_t b) { return comparison(a, b) < 0; });
  *m_Items = std::move(copy);
}

void ListInt::TrimExcess() {
  CheckWritable();
  // Reallocates only when more than about a tenth is unused: at capacity 100, 89 items trigger it
  // and 90 do not.
  if (m_Items->size() < m_Items->capacity() * 9 / 10) m_Items->shrink_to_fit();
}

// True for an empty list, where the predicate is never called.
bool ListInt::TrueForAll(const Predicate& match) const {
  if (!match) throw engine::ArgumentNullException("match");
  for (size_t i = 0; i < m_Items->size(); ++i)
    if (!match((*m_Items)[i])) return false;
  return true;
}

}  // namespace script
