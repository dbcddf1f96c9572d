#pragma once
// frontier's push server (examples/frontier/tools/push_server.py) started by a test on an
// ephemeral port of 127.0.0.1 and stopped when the object goes. ok() is false, with the reason in
// why(), when python3 or the script cannot run.
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// A loopback port nothing listens on: bound by the system, then let go, so a connection to it is
// refused.
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class PushServer {
 public:
  // `script` is the server's path; `interval` the seconds between two news lines.
  explicit PushServer(const std::string& script, const std::string& interval = "0.02") {
    if (::access("/usr/bin/python3", X_OK) != 0) {
      m_Why = "/usr/bin/python3 is not installed";
      return;
    }
    int out[2];
    if (::pipe(out) != 0) {
      m_Why = "no pipe";
      return;
    }
    m_Pid = ::fork();
    if (m_Pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execl("/usr/bin/python3", "python3", script.c_str(), "--port", "0", "--interval", interval.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line names the address: "push server on http://127.0.0.1:PORT/".
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::string prefix = "push server on ";
    if (line.rfind(prefix, 0) != 0) {
      m_Why = "the push server did not start: '" + line + "'";
      return;
    }
    m_Url = line.substr(prefix.size());
  }
  ~PushServer() {
    if (m_Pid > 0) {
      ::kill(m_Pid, SIGTERM);
      int status = 0;
      ::waitpid(m_Pid, &status, 0);
    }
  }
  PushServer(const PushServer&) = delete;
  PushServer& operator=(const PushServer&) = delete;

  bool ok() const { return !m_Url.empty(); }
  const std::string& why() const { return m_Why; }
  // "http://127.0.0.1:PORT/"
  const std::string& url() const { return m_Url; }

 private:
  pid_t m_Pid = -1;
  std::string m_Url;
  std::string m_Why;
};

}  // namespace test_support
