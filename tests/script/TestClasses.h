/*
 * Gives the binding tests C++ types whose results reveal which path a script call took, and
 * registers them under the Test prefix. BindTestClasses must run on a Binder for a Lua state
 * before scripts there can use the names; the types themselves know nothing of the registration.
 * The shared counter, the removable ids and the kept handles are function-local statics, so they
 * belong to the process and not to one Lua state. What one test leaves in them is still there for
 * the next test in the same process.
 */
#pragma once
// Small host classes the binding tests register; the Lua fixtures drive them.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/Script.h"

namespace script_test {

// The Add functions share one script name and return a tag for the C++ function that ran, so a
// script can check which overload its arguments selected.
struct Counter {
  int value = 0;
  std::string label = "counter";
  script::Function changed;
  // Hands out the same object on each call, which lets a test check that a script gets one
  // userdata for one object.
  static std::shared_ptr<Counter>& Shared() {
    static std::shared_ptr<Counter> s = std::make_shared<Counter>();
    return s;
  }
  Counter() = default;
  explicit Counter(int v) : value(v) {}
  Counter(int v, std::string l) : value(v), label(std::move(l)) {}
  std::string AddInt(int n) {
    value += n;
    return "int";
  }
  std::string AddFloat(double n) {
    // The cast drops the fraction towards zero: 2.9 adds 2 and -2.9 adds -2.
    value += static_cast<int>(n);
    return "float";
  }
  std::string AddString(const std::string& s) {
    label += s;
    return "string";
  }
  std::string AddTable(const script::Table& t) {
    value += static_cast<int>(t.Length());
    return "table";
  }
  std::string AddPair(int a, int b) {
    value += a + b;
    return "pair";
  }
  // Adds by * times and gives the new value.
  int Step(int by, int times) {
    value += by * times;
    return value;
  }
  // Throws a standard exception on purpose: the binding has to turn it into a failed chunk and
  // leave the Lua state usable.
  void Fail(const std::string& why) { throw std::out_of_range(why); }
  int Sum(const script::Params<int>& xs) const {
    // Starting from 0 makes a call without numbers return 0.
    int s = 0;
    for (int x : xs) s += x;
    return s;
  }
};

inline std::string Join(const std::string& a, const std::string& b, const std::string& separator) {
  return a + separator + b;
}

// Removes the item id when it exists: the id comes back as 0 after a removal.
inline bool TryRemove(int& id) {
  // The list outlives the call, so 5 and 7 can each be removed once per process. A second try with
  // 5 returns false and leaves id at 5.
  static std::vector<int> live = {5, 7};
  for (auto it = live.begin(); it != live.end(); ++it) {
    if (*it == id) {
      // Erasing invalidates the iterator, so the function has to return here and not go on with
      // the loop.
      live.erase(it);
      id = 0;
      return true;
    }
  }
  return false;
}

// Speak is fixed at compile time but reads the object's name, while Kind is virtual: called
// through an Animal reference on a Dog, it returns "dog".
struct Animal {
  virtual ~Animal() = default;
  std::string name = "animal";
  std::string Speak() const { return name + " speaks"; }
  virtual std::string Kind() const { return "animal"; }
  static int Legs() { return 4; }
};

struct Dog : Animal {
  std::string Kind() const override { return "dog"; }
  std::string Fetch() const { return "fetched"; }
};

// Something that can die while scripts still hold it, as engine objects do.
struct Mortal {
  // Dying only sets this flag. The memory stays valid, so destroyed() can still be asked while a
  // script holds the object.
  bool dead = false;
  bool destroyed() const { return dead; }
  int Pulse() const { return 1; }
};

struct Holder {
  // Handles the host keeps between calls.
  static std::vector<script::Table>& Tables() {
    static std::vector<script::Table> v;
    return v;
  }
  static std::vector<script::Function>& Functions() {
    static std::vector<script::Function> v;
    return v;
  }
};

// The values are not consecutive, so a position passed in place of a value shows: Blue is third
// but must arrive as 4, and the Color function below turns it into 40.
enum class Color { Red = 1, Green = 2, Blue = 4 };

inline void BindTestClasses(script::Binder& b) {
  // Defaults fill the trailing parameters: Step() adds 1 * 2 = 2. A property given a getter alone,
  // such as label, is read-only to scripts, and assigning onChanged replaces the one stored
  // handler.
  b.Class<Counter>("Test.Counter")
      .Constructor<>()
      .Constructor<int>()
      .Constructor<int, std::string>()
      .Method("Add", &Counter::AddInt)
      .Method("Add", &Counter::AddFloat)
      .Method("Add", &Counter::AddString)
      .Method("Add", &Counter::AddTable)
      .Method("Add", &Counter::AddPair)
      .Method("Fail", &Counter::Fail)
      .Method("Sum", &Counter::Sum)
      .Method("Twice", [](Counter& c, int n) { return c.value * 0 + n * 2; })
      .Method("Step", &Counter::Step, {"by", "times"}, script::Defaults(1, 2))
      .Property("value", &Counter::value, &Counter::value)
      .Property("label", [](const Counter& c) { return c.label; })
      .Event("onChanged", [](Counter& c, script::Function f) { c.changed = std::move(f); })
      .Method("Raise",
              [](Counter& c) {
                // Raising with no handler set does nothing.
                if (c.changed) c.changed.Call(c.value);
              })
      .Function("Shared", [] { return Counter::Shared(); })
      .Function("TryRemove", &TryRemove)
      .StaticProperty("limit", [] { return 10; })
      .Constant("Kind", std::string("counter"));

  b.Class<Animal>("Test.Animal")
      .Constructor<>()
      .Method("Speak", &Animal::Speak)
      .Method("Kind", &Animal::Kind)
      .Property("name", &Animal::name, &Animal::name)
      .Function("Legs", &Animal::Legs);
  b.Class<Dog>("Test.Animal.Dog").Base<Animal>().Constructor<>().Method("Fetch", &Dog::Fetch);
  // MakeDog returns a Dog typed as its base, so the static type says Animal while KindOf still
  // answers "dog" through the virtual call.
  b.StaticClass("Test.Zoo")
      .Function("MakeDog", []() -> std::shared_ptr<Animal> { return std::make_shared<Dog>(); })
      .Function("KindOf", [](const Animal& a) { return a.Kind(); })
      .Function("Same", [](const std::shared_ptr<Animal>& a, const std::shared_ptr<Animal>& b) { return a == b; });

  b.Class<Mortal>("Test.Mortal").Constructor<>().Method("Pulse", &Mortal::Pulse).Method("Kill", [](Mortal& m) {
    m.dead = true;
  });

  b.StaticClass("Test.Holder")
      .Function("KeepTable", [](script::Table t) { Holder::Tables().push_back(std::move(t)); })
      .Function("KeepFunction", [](script::Function f) { Holder::Functions().push_back(std::move(f)); })
      .Function("SameFunctions",
                [] {
                  auto& f = Holder::Functions();
                  // Compares the two handles kept last. The size test comes first because with
                  // fewer than two the indices would wrap below zero.
                  return f.size() >= 2 && f[f.size() - 1] == f[f.size() - 2];
                })
      .Function("Drop",
                [] {
                  // Both lists must be emptied for the registry references held by their handles
                  // to be released; the reference-count test relies on this.
                  Holder::Tables().clear();
                  Holder::Functions().clear();
                })
      .Function("Pass", [](script::Table t, script::Function f) { return t && f; })
      .Function("Bytes",
                [](const std::vector<std::uint8_t>& b) { return std::vector<std::uint8_t>(b.rbegin(), b.rend()); })
      .Function("Doubles",
                [](const std::vector<int>& v) {
                  std::vector<int> out;
                  // An empty list gives an empty list, and {1, 2} gives {2, 4}.
                  for (int x : v) out.push_back(x * 2);
                  return out;
                })
      .Function("Optional", [](std::optional<int> v) { return v ? *v : -1; })
      .Function("Flag", [](bool b) { return b; })
      .Function("Join", &Join, {"a", "b", "separator"}, script::Defaults(", "))
      .Function(
          "Scaled", [](int n, float by) { return n * by; }, {"n", "by"}, script::Defaults(1.5))
      .Function("Mul", [](int a, float b) { return a * b; })
      .Function("TypeName", [](script::TypeArg t) { return t.cls ? t.cls->name : std::string(); })
      .Function("Pair", [] { return std::make_tuple(true, std::string("result")); })
      .Function("Color", [](Color c) { return static_cast<int>(c) * 10; });
  b.Enum<Color>("Test.Color").Value("Red", Color::Red).Value("Green", Color::Green).Value("Blue", Color::Blue);
}

}  // namespace script_test
