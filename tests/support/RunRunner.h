#pragma once
// Runs a command line through the shell (RunCommand), or plays the `orvex` runner of this build
// (RunRunner; ORVEX_RUNNER is given to the test programs that depend on it) with a command line's
// arguments. Both return the exit status (-1 when the program did not exit) and everything it
// printed, standard error included.
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace test_support {

inline std::pair<int, std::string> RunCommand(const std::string& command) {
  const std::string cmd = command + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return {-1, "popen failed"};
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

#ifdef ORVEX_RUNNER
inline std::pair<int, std::string> RunRunner(const std::string& args) {
  return RunCommand(std::string(ORVEX_RUNNER) + " " + args);
}
#endif

}  // namespace test_support
