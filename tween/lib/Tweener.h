#pragma once
// A tween of one value through a getter and a setter.
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include "tween/lib/Math.h"
#include "tween/lib/Tween.h"

namespace tween {

class Tweener : public Tween {
 public:
  // Plays from the given value to the current one instead, jumping to the given value at once
  // (`isRelative`: the given value is an offset from the current one).
  Tweener& From(bool isRelative = false);
  // Rounds each animated component to a whole number.
  Tweener& SetSnapping(bool snapping = true) {
    Unlane();
    m_Snapping = snapping;
    return *this;
  }
  bool snapping() const { return m_Snapping; }

 protected:
  Tweener() : Tween(Kind::Tweener) {}
  virtual void DoFrom(bool isRelative) = 0;
  void Reset() override {
    Tween::Reset();
    m_Snapping = false;
    m_FromSet = false;
  }
  // For speed-based tweens the duration given at creation is a speed in units per second.
  void ApplySpeed(float distance) {
    if (m_IsSpeedBased) m_Duration = m_Speed > 0 ? distance / m_Speed : 0.f;
  }

  bool m_Snapping = false;
  bool m_FromSet = false;
  float m_Speed = 0;
};

// Arithmetic on the animated value types.
template <class T>
struct ValueOps {
  static T Lerp(const T& start, const T& change, float e) { return start + change * e; }
  static float Distance(const T& a, const T& b) { return Magnitude(b - a); }
  static T Snap(T v) {
    for (int i = 0; i < kCount<T>; ++i) v[i] = std::round(v[i]);
    return v;
  }
};
template <>
struct ValueOps<float> {
  static float Lerp(float start, float change, float e) { return start + change * e; }
  static float Distance(float a, float b) { return std::fabs(b - a); }
  static float Snap(float v) { return std::round(v); }
};
// Integers are interpolated exactly and rounded to the nearest whole number.
template <>
struct ValueOps<int> {
  static int Lerp(int start, int change, float e) {
    return static_cast<int>(std::lround(static_cast<double>(start) + static_cast<double>(change) * e));
  }
  static float Distance(int a, int b) { return std::fabs(static_cast<float>(b) - static_cast<float>(a)); }
  static int Snap(int v) { return v; }
};

template <class T>
class TweenerT final : public Tweener {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  const T& startValue() const { return m_Start; }
  const T& endValue() const { return m_End; }

 private:
  friend class TweenManager;

  void Setup(Getter getter, Setter setter, const T& endValue, float duration) {
    if (!m_Cold) m_Cold = std::make_unique<Cold>();  // kept while pooled
    m_Laneable = std::is_same_v<T, float>;
    m_Cold->getter = std::move(getter);
    m_Cold->endInput = endValue;
    m_Setter = std::move(setter);
    m_Duration = duration;
    m_Speed = duration;
  }
  // A tween of a value in memory reads and writes it directly.
  void Setup(T* value, const T& endValue, float duration) {
    Setup(nullptr, nullptr, endValue, duration);
    m_Value = value;
  }
  T Current() const {
    if (m_Value) return *m_Value;
    return m_Cold->getter ? m_Cold->getter() : T{};
  }
  void Show(const T& v) {
    if (m_Value)
      *m_Value = v;
    else if (m_Setter)
      m_Setter(v);
  }
  void Startup() override {
    if (!m_FromSet) {
      m_Start = Current();
      m_End = m_IsRelative ? m_Start + m_Cold->endInput : m_Cold->endInput;
    }
    m_Change = m_End - m_Start;
    ApplySpeed(ValueOps<T>::Distance(m_Start, m_End));
  }
  void Apply(int loopIndex, float eased, bool) override {
    T v = ValueOps<T>::Lerp(m_Start, m_Change, eased + static_cast<float>(Increments(loopIndex)));
    if (m_Snapping) v = ValueOps<T>::Snap(v);
    Show(v);
  }
  void DoFrom(bool isRelative) override {
    const T current = Current();
    m_Start = isRelative ? current + m_Cold->endInput : m_Cold->endInput;
    m_End = current;
    m_FromSet = true;
    Show(m_Snapping ? ValueOps<T>::Snap(m_Start) : m_Start);
  }
  void Reset() override {
    Tweener::Reset();
    if (m_Cold) m_Cold->getter = nullptr;
    m_Setter = nullptr;
    m_Value = nullptr;
  }

  // What a step reads stays in the object; what only the start reads lives apart, so that
  // stepping many tweens moves little memory.
  struct Cold {
    TWEEN_ARENA_ALLOCATED
    Getter getter;
    T endInput{};
  };
  // A step reads the first three, close to the tween's own timing; the setter only when there is
  // no value in memory.
  T* m_Value = nullptr;
  T m_Start{}, m_Change{};
  Setter m_Setter;
  T m_End{};
  std::unique_ptr<Cold> m_Cold;
};

}  // namespace tween
