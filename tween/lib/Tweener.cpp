#include "tween/lib/Tweener.h"

namespace tween {

Tweener& Tweener::From(bool isRelative) {
  // Once playing, the start is fixed.
  Unlane();
  if (!m_Started && !m_Killed) DoFrom(isRelative || m_IsRelative);
  return *this;
}

}  // namespace tween
