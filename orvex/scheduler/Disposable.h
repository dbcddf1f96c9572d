#pragma once

#include <memory>
#include <utility>

namespace Orvex {

// Base of objects that own resources and release them exactly once: either when the owner calls
// Dispose(), or, for the unmanaged part only, when the object is reclaimed without having been
// disposed. Reclamation is the release of the last owning handle made by Make or Adopt (the
// script binding's userdata finaliser is one such release).
class Disposable {
 public:
  Disposable() = default;
  Disposable(const Disposable&) = delete;
  Disposable& operator=(const Disposable&) = delete;
  virtual ~Disposable() = default;

  // Releases everything, then tells reclamation that it has nothing left to do.
  void Dispose();
  bool disposed() const { return m_Disposed; }

  // An owning handle whose last release runs the reclamation hook before deleting the object.
  template <class T, class... Args>
  static std::shared_ptr<T> Make(Args&&... args) {
    return Adopt(new T(std::forward<Args>(args)...));
  }
  template <class T>
  static std::shared_ptr<T> Adopt(T* object) {
    return std::shared_ptr<T>(object, [](T* p) {
      p->Reclaim();
      delete p;
    });
  }

 protected:
  // The reclamation hook: releases the unmanaged part of an object nobody disposed.
  virtual void OnReclaim();
  virtual void Dispose(bool disposing);
  virtual void DisposeManagedObjects() = 0;
  virtual void DisposeUnmanagedObjects() {}

 private:
  void Reclaim() noexcept;

  bool m_Disposed = false;
  bool m_ReclaimSuppressed = false;
};

}  // namespace Orvex
