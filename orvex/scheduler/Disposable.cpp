#include "orvex/scheduler/Disposable.h"

namespace Orvex {

void Disposable::Dispose() {
  Dispose(true);
  m_ReclaimSuppressed = true;
}

void Disposable::OnReclaim() { Dispose(false); }

void Disposable::Dispose(bool disposing) {
  if (m_Disposed) return;
  if (disposing) DisposeManagedObjects();
  DisposeUnmanagedObjects();
  m_Disposed = true;
}

void Disposable::Reclaim() noexcept {
  if (m_ReclaimSuppressed) return;
  // Reclamation runs from a handle's release, where nobody could receive an error.
  try {
    OnReclaim();
  } catch (...) {}
}

}  // namespace Orvex
