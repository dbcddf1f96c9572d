#pragma once
// engine::AsyncOperation: an operation that finishes over later frames (bundle and scene loads).
// The producer calls set_progress() and Complete(); routines wait on it with
// Yield::Until(operation); completed fires once, when it finishes (or at once for a late subscriber
// added through OnCompleted).
#include <functional>
#include <memory>

#include "engine/core/Event.h"

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone() const { return m_Done; }
  float progress() const { return m_Done ? 1.0f : m_Progress; }
  void set_progress(float p) { m_Progress = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p); }
  int priority() const { return m_Priority; }
  void set_priority(int p) { m_Priority = p; }
  // For scene loads: while false, a finished load waits before it activates (at progress 0.9).
  bool allowSceneActivation() const { return m_AllowSceneActivation; }
  void set_allowSceneActivation(bool v) { m_AllowSceneActivation = v; }

  // Marks the operation finished and raises completed once.
  void Complete() {
    if (m_Done) return;
    m_Done = true;
    m_Progress = 1.0f;
    completed.Invoke(*this);
  }
  // Subscribes, or calls at once when already finished.
  void OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (m_Done)
      fn(*this);
    else
      completed.Add(std::move(fn));
  }

  Event<AsyncOperation&> completed;

 private:
  float m_Progress = 0.0f;
  int m_Priority = 0;
  bool m_AllowSceneActivation = true;
  bool m_Done = false;
};

}  // namespace engine
