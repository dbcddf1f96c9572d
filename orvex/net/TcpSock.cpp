#include "orvex/net/TcpSock.h"

#include <algorithm>
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <chrono>
#include <deque>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <thread>
#include <utility>

namespace Orvex {
namespace {

// The one I/O worker thread that runs every socket completion. It lives for the whole process and
// is never joined: connections may still be closing while static objects are destroyed at exit.
asio::io_context& IoContext() {
  struct Service {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::thread worker{[this] {
      for (;;) {
        try {
          io.run();
          return;
        } catch (...) {
          // A completion that throws must not stop every other connection.
        }
      }
    }};
  };
  static Service* service = new Service;
  return service->io;
}

std::string& CaFileSetting() {
  // Never destroyed: what is released during exit may still reach it.
  static auto* path = new std::string();
  return *path;
}

// Would-block and in-progress are not failures of a completed operation.
bool IsTransient(const asio::error_code& ec) {
  return ec == asio::error::would_block || ec == asio::error::try_again || ec == asio::error::in_progress;
}

// The most one read takes from the socket; every read fills a buffer of this size.
constexpr std::size_t kReceiveSize = 8192;
// Reads of a plain socket in a row, without a trip through the reactor, while data is waiting;
// bounded so that one busy connection does not hold up the others.
constexpr int kReadsPerWake = 16;
// The most one wake reads before handing its block over.
constexpr std::size_t kWakeSize = kReceiveSize * kReadsPerWake;

// How long a close waits for queued sends to reach the socket before it closes anyway.
constexpr auto kCloseLinger = std::chrono::seconds(2);

}  // namespace

const std::string& TcpSock::caFile() { return CaFileSetting(); }
void TcpSock::set_caFile(std::string path) { CaFileSetting() = std::move(path); }

// One connection attempt. Every socket operation runs on the I/O thread; the main thread only
// posts work to it. Completions hold the attempt by shared pointer, so they stay safe after the
// TcpSock is gone or has started another attempt: a deactivated attempt queues nothing.
struct TcpSock::Conn : std::enable_shared_from_this<TcpSock::Conn> {
  // One send: `size` bytes still to send, starting at `offset` in `data`.
  struct AsyncState {
    int size = 0;
    int offset = 0;
    Bytes data;
  };

  Conn(asio::io_context& context, std::shared_ptr<Channel> ch, std::uint64_t gen)
      : io(context), channel(std::move(ch)), generation(gen), resolver(context), socket(context), closeTimer(context) {}
  ~Conn() { PoolBuffer(std::move(buffer)); }

  asio::io_context& io;
  const std::shared_ptr<Channel> channel;
  const std::uint64_t generation;
  asio::ip::tcp::resolver resolver;
  asio::ip::tcp::socket socket;
  asio::steady_timer closeTimer;
  std::unique_ptr<asio::ssl::context> tlsContext;
  std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls;

  bool active = true;            // guarded by channel->lock
  std::atomic<bool> live{true};  // false once deactivated; read without the lock
  // I/O thread only:
  std::deque<AsyncState> sends;  // the front one is in flight
  // What the current receive fills. A filled block travels to the main thread as it is, and a
  // block the main thread is done with comes back through the channel's spare buffers. Its size
  // only ever grows here, so a buffer that comes back is refilled without being cleared first.
  Bytes buffer;
  bool readAhead = false;                // plain socket in non-blocking mode: reads on synchronously
  std::size_t firstRead = kReceiveSize;  // what the pending receive asks for
  bool closeRequested = false;
  bool closed = false;

  void Push(SockMsg::Type type, Bytes data = {}, std::string text = {}) {
    std::lock_guard<std::mutex> guard(channel->lock);
    if (!active) return;
    const std::size_t size = data.size();
    channel->Append(SockMsg{type, std::move(data), std::move(text), generation, size});
  }

  // The peer closed or the socket failed: Connecting/Connected become Closing and a Close event
  // follows the data queued before it.
  void CloseByPeer() {
    std::lock_guard<std::mutex> guard(channel->lock);
    if (!active) return;
    active = false;
    live.store(false);
    const ReadyState state = channel->readyState.load();
    if (state == ReadyState::Connecting || state == ReadyState::Connected) {
      channel->readyState.store(ReadyState::Closing);
      channel->Append(SockMsg{SockMsg::Type::Close, {}, {}, generation});
    }
  }

  // The owner closes: unless this attempt already ended for the owner (its Close or Error was
  // delivered), whatever it queued that the owner has not seen is dropped, the state becomes
  // Closing and, on request, one Close event follows.
  void CloseByOwner(bool fireEvent) {
    std::lock_guard<std::mutex> guard(channel->lock);
    active = false;
    live.store(false);
    if (channel->generation != generation) return;
    const ReadyState state = channel->readyState.load();
    if (state != ReadyState::Connecting && state != ReadyState::Connected && state != ReadyState::Closing) return;
    ++channel->generation;
    channel->msgQueue.clear();
    channel->readyState.store(ReadyState::Closing);
    if (fireEvent) channel->Append(SockMsg{SockMsg::Type::Close, {}, {}, channel->generation});
  }

  // A connect that failed: one Error event, then the attempt is over.
  void Fail(const std::string& text) {
    {
      std::lock_guard<std::mutex> guard(channel->lock);
      if (!active) return;  // closed meanwhile: nothing to report
      channel->Append(SockMsg{SockMsg::Type::Error, {}, text, generation});
      active = false;
      live.store(false);
    }
    FinalClose();
  }

  // The peer closed or the socket failed during receive or send.
  void CloseFromIo() {
    CloseByPeer();
    FinalClose();
  }

  void Start(const std::string& host, int port, bool secure, const std::string& ca) {
    if (!live.load()) return;
    if (port < 0 || port > 65535) {
      Fail(asio::error::make_error_code(asio::error::invalid_argument).message());
      return;
    }
    if (secure && !PrepareTls(host, ca)) return;
    asio::error_code ec;
    const asio::ip::address_v4 literal = asio::ip::make_address_v4(host, ec);
    auto self = shared_from_this();
    if (!ec) {
      socket.async_connect(asio::ip::tcp::endpoint(literal, static_cast<unsigned short>(port)),
                           [self](const asio::error_code& e) { self->OnConnected(e); });
      return;
    }
    resolver.async_resolve(asio::ip::tcp::v4(), host, std::to_string(port),
                           [self](const asio::error_code& e, const asio::ip::tcp::resolver::results_type& results) {
                             if (e) {
                               self->OnConnected(e);
                               return;
                             }
                             asio::async_connect(self->socket, results,
                                                 [self](const asio::error_code& e2, const asio::ip::tcp::endpoint&) {
                                                   self->OnConnected(e2);
                                                 });
                           });
  }

  bool PrepareTls(const std::string& host, const std::string& ca) {
    asio::error_code ec;
    tlsContext = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(tlsContext->native_handle(), TLS1_2_VERSION);
    tlsContext->set_verify_mode(asio::ssl::verify_peer, ec);
    if (!ec) {
      if (ca.empty())
        tlsContext->set_default_verify_paths(ec);
      else
        tlsContext->load_verify_file(ca, ec);
    }
    if (ec) {
      Fail(ec.message());
      return false;
    }
    tls = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(socket, *tlsContext);
    SSL* ssl = tls->native_handle();
    asio::error_code notIp;
    asio::ip::make_address(host, notIp);
    if (notIp) {
      // A name: checked against the certificate's DNS names and sent as SNI.
      SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
      if (SSL_set1_host(ssl, host.c_str()) != 1 || SSL_set_tlsext_host_name(ssl, host.c_str()) != 1) {
        Fail("invalid host name for TLS");
        return false;
      }
    } else if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) != 1) {
      Fail("invalid host address for TLS");
      return false;
    }
    return true;
  }

  void OnConnected(const asio::error_code& ec) {
    if (!live.load()) return;  // closed meanwhile: the aborted connect is not an error
    if (ec) {
      Fail(ec.message());
      return;
    }
    if (!tls) {
      Opened();
      return;
    }
    auto self = shared_from_this();
    tls->async_handshake(asio::ssl::stream_base::client, [self](const asio::error_code& e) {
      if (!self->live.load()) return;
      if (e) {
        self->Fail(self->HandshakeError(e));
        return;
      }
      self->Opened();
    });
  }

  std::string HandshakeError(const asio::error_code& ec) {
    std::string text = ec.message();
    const long verify = SSL_get_verify_result(tls->native_handle());
    if (verify != X509_V_OK) {
      text += ": ";
      text += X509_verify_cert_error_string(verify);
    }
    return text;
  }

  void Opened() {
    Push(SockMsg::Type::Open);
    if (!tls) {
      asio::error_code ec;
      socket.non_blocking(true, ec);
      readAhead = !ec;
    }
    StartReceive();
  }

  void StartReceive() {
    if (buffer.capacity() == 0) buffer = TakePooledBuffer();
    if (buffer.size() < kReceiveSize) buffer.resize(kReceiveSize);
    // A plain socket whose buffer already has a wake's room (a busy one) fills it in one read.
    firstRead = readAhead ? std::min(buffer.size(), kWakeSize) : kReceiveSize;
    auto self = shared_from_this();
    auto handler = [self](const asio::error_code& ec, std::size_t n) { self->OnReceive(ec, n); };
    if (tls)
      tls->async_read_some(asio::buffer(buffer.data(), kReceiveSize), handler);
    else
      socket.async_read_some(asio::buffer(buffer.data(), firstRead), handler);
  }

  void OnReceive(asio::error_code ec, std::size_t n) {
    if (!live.load()) return;  // closed meanwhile: the receive loop ends
    // A plain socket reads on while data is waiting, each read filling what is left of a wake's
    // room, and what it read goes to the main thread as one block: one lock for several reads.
    // A read that comes back short has drained the socket, so the reads stop there.
    std::size_t used = n;
    std::size_t asked = firstRead;
    for (int reads = 1; readAhead && !ec && n == asked && used < kWakeSize && reads < kReadsPerWake; ++reads) {
      if (buffer.size() < kWakeSize) {
        // A busy connection gets a wake's room at once, so reading ahead never moves what it
        // has read; its buffers come back through the spares.
        if (buffer.capacity() < kWakeSize) buffer.reserve(kWakeSize);
        buffer.resize(kWakeSize);
      }
      asked = kWakeSize - used;
      n = socket.read_some(asio::buffer(buffer.data() + used, asked), ec);
      used += n;
    }
    if (used > 0) Received(used);
    if (ec ? !IsTransient(ec) : n == 0) {
      CloseFromIo();
      return;
    }
    StartReceive();
  }

  // Queues the first n bytes of the buffer as one block and takes a spare buffer for the next
  // read: one the main thread handed back, else one a finished connection left; a new one is
  // made only when neither is there. The buffer travels at its full size, with the count beside
  // it: a reader that hands it back whole lets it be refilled without zeroing.
  void Received(std::size_t n) {
    {
      std::lock_guard<std::mutex> guard(channel->lock);
      if (!active) return;
      channel->Append(SockMsg{SockMsg::Type::Message, std::move(buffer), {}, generation, n});
      std::vector<Bytes>& spare = channel->spareBuffers;
      if (!spare.empty()) {
        buffer = std::move(spare.back());
        spare.pop_back();
        return;
      }
    }
    buffer = TakePooledBuffer();
  }

  void QueueSend(AsyncState state) {
    if (closed) return;
    sends.push_back(std::move(state));
    if (sends.size() == 1) WriteFront();
  }

  void WriteFront() {
    AsyncState& state = sends.front();
    auto self = shared_from_this();
    auto handler = [self](const asio::error_code& ec, std::size_t n) { self->OnWritten(ec, n); };
    auto chunk = asio::buffer(state.data.data() + state.offset, static_cast<std::size_t>(state.size));
    if (tls)
      tls->async_write_some(chunk, handler);
    else
      socket.async_write_some(chunk, handler);
  }

  void OnWritten(const asio::error_code& ec, std::size_t n) {
    if (closed) return;
    if (ec && !IsTransient(ec)) {
      CloseFromIo();
      return;
    }
    AsyncState& state = sends.front();
    state.size -= static_cast<int>(n);
    state.offset += static_cast<int>(n);
    if (state.size > 0) {
      WriteFront();
      return;
    }
    sends.pop_front();
    if (!sends.empty())
      WriteFront();
    else if (closeRequested)
      FinalClose();
  }

  // A close asked for by the owner: sends already queued still go out (bounded in time).
  void Teardown() {
    if (closeRequested || closed) return;
    closeRequested = true;
    resolver.cancel();
    if (sends.empty()) {
      FinalClose();
      return;
    }
    auto self = shared_from_this();
    closeTimer.expires_after(kCloseLinger);
    closeTimer.async_wait([self](const asio::error_code& e) {
      if (!e) self->FinalClose();
    });
  }

  void FinalClose() {
    if (closed) return;
    closed = true;
    sends.clear();
    asio::error_code ignored;
    closeTimer.cancel();
    resolver.cancel();
    // Shutdown sends the peer an orderly end of stream when the socket is connected; on a
    // socket that never connected it fails harmlessly.
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
  }
};

TcpSock::TcpSock() = default;

TcpSock::~TcpSock() { CloseSocket(false); }

void TcpSock::Connect(const std::string& host, int port) { StartConnect(host, port, false); }

void TcpSock::ConnectSecure(const std::string& host, int port) { StartConnect(host, port, true); }

void TcpSock::StartConnect(const std::string& host, int port, bool secure) {
  CloseSocket(false);
  const std::uint64_t generation = BeginGeneration();
  set_readyState(ReadyState::Connecting);
  auto conn = std::make_shared<Conn>(IoContext(), m_Channel, generation);
  m_Socket = conn;
  std::string ca = secure ? caFile() : std::string();
  asio::post(conn->io, [conn, host, port, secure, ca = std::move(ca)] { conn->Start(host, port, secure, ca); });
}

void TcpSock::CloseSocket(bool fireEvent) {
  if (!m_Socket) return;
  std::shared_ptr<Conn> conn = std::move(m_Socket);
  conn->CloseByOwner(fireEvent);
  asio::post(conn->io, [conn] { conn->Teardown(); });
}

void TcpSock::Send(const std::string& data) { Send(Bytes(data.begin(), data.end())); }

void TcpSock::Send(const Bytes& data) {
  if (data.size() > static_cast<std::size_t>(INT32_MAX)) return;
  Send(data, 0, static_cast<int>(data.size()));
}

void TcpSock::Send(const Bytes& data, int offset, int size) {
  if (size < 1 || offset < 0 || readyState() != ReadyState::Connected || !m_Socket) return;
  if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(size) > data.size()) return;
  Conn::AsyncState state{size, 0, Bytes(data.begin() + offset, data.begin() + offset + size)};
  asio::post(m_Socket->io,
             [conn = m_Socket, state = std::move(state)]() mutable { conn->QueueSend(std::move(state)); });
}

}  // namespace Orvex
