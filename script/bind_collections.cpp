// The collection classes scripts share with the host: ListInt and DictIntStr.
#include <memory>
#include <string>
#include <vector>

#include "script/Collections.h"
#include "script/DictIntStr.h"
#include "script/ListInt.h"

namespace script {

// Names that appear more than once are script overloads. The lambdas fix one argument list apiece,
// because a member pointer cannot choose among C++ overloads and carries no default arguments;
// names with a single form go in by pointer. When adding an overload, keep the argument orders as
// they are: IndexOf and LastIndexOf take the value first and then index and count, while
// BinarySearch, FindIndex and FindLastIndex take index and count first and the item or predicate
// last.
void BindListInt(Binder& b) {
  using Pred = ListInt::Predicate;
  using Items = std::vector<int32_t>;
  // A lone number given to the constructor is a capacity, not a first item. AddRange and
  // InsertRange copy the other list's items into a temporary before touching l, because o and l
  // may be the same object: with l holding 1, 2, l:AddRange(l) passes a separate copy of 1, 2,
  // which stays intact while l grows. Without the copy, the source could move or change during the
  // insertion.
  b.Class<ListInt>("ListInt")
      .Constructor<>()
      .Constructor([](int capacity) { return std::make_shared<ListInt>(capacity); })
      .Constructor([](const Items& items) { return std::make_shared<ListInt>(items); })
      .Constructor([](const ListInt& other) { return std::make_shared<ListInt>(other.items()); })
      .Property("Count", &ListInt::Count)
      .Property("Capacity", &ListInt::Capacity, &ListInt::set_Capacity)
      .Indexer([](const ListInt& l, int i) { return l.Get(i); }, [](ListInt& l, int i, int32_t v) { l.Set(i, v); })
      .Method("Add", &ListInt::Add)
      .Method("AddRange", [](ListInt& l, const Items& v) { l.AddRange(v); })
      .Method("AddRange", [](ListInt& l, const ListInt& o) { l.AddRange(Items(o.items())); })
      .Method("AsReadOnly", &ListInt::AsReadOnly)
      .Method("BinarySearch", [](const ListInt& l, int32_t item) { return l.BinarySearch(item); })
      .Method("BinarySearch", [](const ListInt& l, int i, int n, int32_t item) { return l.BinarySearch(i, n, item); })
      .Method("Clear", &ListInt::Clear)
      .Method("Contains", &ListInt::Contains)
      .Method("Exists", &ListInt::Exists)
      .Method("Find", &ListInt::Find)
      .Method("FindAll", &ListInt::FindAll)
      .Method("FindIndex", [](const ListInt& l, const Pred& p) { return l.FindIndex(p); })
      .Method("FindIndex", [](const ListInt& l, int s, const Pred& p) { return l.FindIndex(s, p); })
      .Method("FindIndex", [](const ListInt& l, int s, int n, const Pred& p) { return l.FindIndex(s, n, p); })
      .Method("FindLast", &ListInt::FindLast)
      .Method("FindLastIndex", [](const ListInt& l, const Pred& p) { return l.FindLastIndex(p); })
      .Method("FindLastIndex", [](const ListInt& l, int s, const Pred& p) { return l.FindLastIndex(s, p); })
      .Method("FindLastIndex", [](const ListInt& l, int s, int n, const Pred& p) { return l.FindLastIndex(s, n, p); })
      .Method("ForEach", &ListInt::ForEach)
      .Method("GetRange", &ListInt::GetRange)
      .Method("IndexOf", [](const ListInt& l, int32_t v) { return l.IndexOf(v); })
      .Method("IndexOf", [](const ListInt& l, int32_t v, int i) { return l.IndexOf(v, i); })
      .Method("IndexOf", [](const ListInt& l, int32_t v, int i, int n) { return l.IndexOf(v, i, n); })
      .Method("Insert", &ListInt::Insert)
      .Method("InsertRange", [](ListInt& l, int i, const Items& v) { l.InsertRange(i, v); })
      .Method("InsertRange", [](ListInt& l, int i, const ListInt& o) { l.InsertRange(i, Items(o.items())); })
      .Method("LastIndexOf", [](const ListInt& l, int32_t v) { return l.LastIndexOf(v); })
      .Method("LastIndexOf", [](const ListInt& l, int32_t v, int i) { return l.LastIndexOf(v, i); })
      .Method("LastIndexOf", [](const ListInt& l, int32_t v, int i, int n) { return l.LastIndexOf(v, i, n); })
      .Method("Remove", &ListInt::Remove)
      .Method("RemoveAll", &ListInt::RemoveAll)
      .Method("RemoveAt", &ListInt::RemoveAt)
      .Method("RemoveRange", &ListInt::RemoveRange)
      .Method("Reverse", [](ListInt& l) { l.Reverse(); })
      .Method("Reverse", [](ListInt& l, int i, int n) { l.Reverse(i, n); })
      .Method("Sort", [](ListInt& l) { l.Sort(); })
      .Method("Sort", [](ListInt& l, const ListInt::Comparison& c) { l.Sort(c); })
      .Method("Sort", [](ListInt& l, int i, int n) { l.Sort(i, n); })
      .Method("ToArray", &ListInt::ToArray)
      .Method("TrimExcess", &ListInt::TrimExcess)
      .Method("TrueForAll", &ListInt::TrueForAll);
}

// Reading d[k] goes through Get and writing it through Set, while Add is bound separately, so the
// two ways of storing a value stay distinct for scripts. The setter takes its text by value and
// moves it on, which saves a second copy.
void BindDictIntStr(Binder& b) {
  b.Class<DictIntStr>("DictIntStr")
      .Constructor<>()
      .Property("Count", &DictIntStr::Count)
      .Property("Comparer", &DictIntStr::Comparer)
      .Property("Keys", &DictIntStr::Keys)
      .Property("Values", &DictIntStr::Values)
      .Indexer([](const DictIntStr& d, int32_t k) { return d.Get(k); },
               [](DictIntStr& d, int32_t k, std::string v) { d.Set(k, std::move(v)); })
      .Method("Add", &DictIntStr::Add)
      .Method("Clear", &DictIntStr::Clear)
      .Method("ContainsKey", &DictIntStr::ContainsKey)
      .Method("ContainsValue", &DictIntStr::ContainsValue)
      .Method("Remove", &DictIntStr::Remove)
      // The value is an out parameter: d:TryGetValue(key) returns the flag and then the value.
      .Method("TryGetValue", [](const DictIntStr& d, int32_t key, script::Out<std::string>& value) {
        // The wrapper is a reference to the caller's object, so the text stored in its value
        // member outlives this lambda and is still there when the results are handed to the
        // script.
        return d.TryGetValue(key, value.value);
      });
  // The nested comparer is a class entry of its own, named by the full dotted string. No
  // constructor is registered for it here, so this entry offers scripts its two methods but no way
  // to create one.
  b.Class<DictIntStr::KeyComparer>("DictIntStr.KeyComparer")
      .Method("Equals", &DictIntStr::KeyComparer::Equals)
      .Method("GetHashCode", &DictIntStr::KeyComparer::GetHashCode);
}

}  // namespace script
