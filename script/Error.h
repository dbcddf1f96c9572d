#pragma once
// Failures that cross the boundary between the host and the Lua state.
#include <stdexcept>
#include <string>

namespace script {

// A script failed while the host was calling into it. The message already carries the traceback
// when the failing call was the outermost one.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bound function got an argument it cannot use. Raised as Lua's own "bad argument #n to 'f'
// (...)" error at the boundary, so the message names the function the script called.
class ArgError : public std::runtime_error {
 public:
  ArgError(int arg, const std::string& message) : std::runtime_error(message), m_Arg(arg) {}
  int arg() const { return m_Arg; }

 private:
  int m_Arg;
};

}  // namespace script
