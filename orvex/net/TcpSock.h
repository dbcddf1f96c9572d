#pragma once
// A TCP client over IPv4 on the shared I/O worker thread: asynchronous connect by host name, one
// continuous receive of up to 8192 bytes per read, sends that finish partial writes by themselves
// and never interleave, graceful close. Optionally TLS with certificate and host-name verification.
#include <cstdint>
#include <memory>
#include <string>

#include "orvex/net/Sock.h"

namespace Orvex {

class TcpSock : public Sock {
 public:
  ~TcpSock() override;

  void Close(bool fireEvent) override { CloseSocket(fireEvent); }

  // The CA certificates (PEM file) that TLS connections trust instead of the system's trust
  // store; empty (the default) means the system's store. Read when a connection starts.
  static const std::string& caFile();
  static void set_caFile(std::string path);

 protected:
  TcpSock();

  // Drops a previous connection without a close event and starts connecting.
  void Connect(const std::string& host, int port);
  // The same over TLS: the peer's certificate must chain to a trusted CA and name `host`; the
  // host name is sent as SNI. A failed handshake is an Error event with the TLS library's text.
  void ConnectSecure(const std::string& host, int port);

  // Ignored unless connected and the range is valid; the bytes are copied.
  void Send(const std::string& data);
  void Send(const Bytes& data);
  void Send(const Bytes& data, int offset, int size);

 private:
  struct Conn;

  void StartConnect(const std::string& host, int port, bool secure);
  void CloseSocket(bool fireEvent);

  std::shared_ptr<Conn> m_Socket;
};

}  // namespace Orvex
