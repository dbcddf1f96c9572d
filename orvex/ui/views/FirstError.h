#pragma once
// Runs steps that must all happen even when one fails, keeping the first failure to raise once
// the framework's bookkeeping is done.
#include <exception>
#include <utility>

namespace Orvex {

class FirstError {
 public:
  template <class F>
  void Run(F&& step) {
    try {
      step();
    } catch (...) {
      if (!m_First) m_First = std::current_exception();
    }
  }
  void Keep(std::exception_ptr e) {
    if (!m_First) m_First = std::move(e);
  }
  explicit operator bool() const { return m_First != nullptr; }
  void Rethrow() {
    if (m_First) std::rethrow_exception(std::exchange(m_First, nullptr));
  }

 private:
  std::exception_ptr m_First;
};

}  // namespace Orvex
