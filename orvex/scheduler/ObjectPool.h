#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvex/scheduler/Disposable.h"

namespace Orvex {

// A pool of reusable objects: Get hands out the most recently released one (last in, first out)
// or makes a new one; releasing an object that is already in the pool changes nothing. T is the
// handle type the pool stores (a pointer or shared_ptr for objects with identity).
template <class T>
class ObjectPool : public Disposable {
 public:
  using Factory = std::function<T()>;
  using Callback = std::function<void(const T&)>;

  explicit ObjectPool(Factory actionOnCreate) : m_ActionOnCreate(std::move(actionOnCreate)) {}
  ObjectPool(Factory actionOnCreate, Callback actionOnGet, Callback actionOnRelease)
      : m_ActionOnCreate(std::move(actionOnCreate)),
        m_ActionOnGet(std::move(actionOnGet)),
        m_ActionOnRelease(std::move(actionOnRelease)) {}

  T Get() {
    T element;
    if (!m_Stack.empty()) {
      element = std::move(m_Stack.back());
      m_Stack.pop_back();
      // Keep the set's node for the next Release, so a warm pool allocates nothing.
      auto node = m_HashSet.extract(element);
      node.value() = T{};
      m_SpareNodes.push_back(std::move(node));
    } else {
      element = m_ActionOnCreate();
    }
    if (m_ActionOnGet) m_ActionOnGet(element);
    return element;
  }

  void Release(const T& element) {
    if (m_HashSet.contains(element)) return;
    if (m_SpareNodes.empty()) {
      m_HashSet.insert(element);
    } else {
      auto node = std::move(m_SpareNodes.back());
      m_SpareNodes.pop_back();
      node.value() = element;
      m_HashSet.insert(std::move(node));
    }
    if (m_ActionOnRelease) m_ActionOnRelease(element);
    m_Stack.push_back(element);
  }

  // Objects waiting in the pool.
  std::size_t countInactive() const { return m_Stack.size(); }

 protected:
  void DisposeManagedObjects() override {
    m_Stack.clear();
    m_HashSet.clear();
    m_SpareNodes.clear();
  }

 private:
  std::vector<T> m_Stack;
  std::unordered_set<T> m_HashSet;
  std::vector<typename std::unordered_set<T>::node_type> m_SpareNodes;
  Factory m_ActionOnCreate;
  Callback m_ActionOnGet;
  Callback m_ActionOnRelease;
};

// A pool of default-constructible objects held by shared_ptr. The factory is made once per T and
// shared by every pool of that T.
template <class T>
class ClassPool : public ObjectPool<std::shared_ptr<T>> {
 public:
  using typename ObjectPool<std::shared_ptr<T>>::Callback;

  ClassPool() : ObjectPool<std::shared_ptr<T>>(SharedFactory()) {}
  ClassPool(Callback actionOnGet, Callback actionOnRelease)
      : ObjectPool<std::shared_ptr<T>>(SharedFactory(), std::move(actionOnGet), std::move(actionOnRelease)) {}

 private:
  static const typename ObjectPool<std::shared_ptr<T>>::Factory& SharedFactory() {
    static const typename ObjectPool<std::shared_ptr<T>>::Factory factory = [] { return std::make_shared<T>(); };
    return factory;
  }
};

}  // namespace Orvex
