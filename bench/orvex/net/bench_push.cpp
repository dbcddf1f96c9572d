// HttpPush receiving 1 KiB chunks from a loopback server that writes them as fast as the socket
// takes them, side by side with a plain blocking socket reader that parses the same chunked
// stream on the calling thread (the limit). Both count the messages and payload bytes delivered
// on the main thread. The plain reader runs twice: handing each chunk over as a byte array of
// its own, as HttpPush does (the fair peer), and lending chunks in place from its receive buffer
// (no copy: a ceiling). After the table, HttpPush's rate is printed as a ratio to each. A third case only drains the
// stream with a large buffer: the server's own ceiling, to show that the server is not what limits the other two. Run a
// Release build; on a busy machine add --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true and read
// the median.
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/support/MedianTimes.h"
#include "engine/core/Log.h"
#include "orvex/net/HttpPush.h"
#include "orvex/net/SockTicker.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChunkSize = 1024;
// 16 MiB of payload per iteration, so that connecting is noise next to the stream.
constexpr int kChunksPerStream = 16384;
// The server writes from one pre-built block of this many framed chunks.
constexpr int kBlockChunks = 64;
constexpr int kFramedChunk = 5 + kChunkSize + 2;  // "400\r\n", the data, "\r\n"

// The server stops by itself after these, whatever a client or the command line asks for.
constexpr int kMaxChunksPerStream = 1 << 16;
constexpr int kMaxConnections = 100000;
constexpr auto kServerLifetime = std::chrono::minutes(15);
// A peer that stops reading or writing for this long loses its connection.
constexpr timeval kIoTimeout{5, 0};
// One stream that has not arrived whole by then is a failed iteration.
constexpr auto kStreamDeadline = std::chrono::seconds(20);

// Chunk k of a stream starts with the byte k % kBlockChunks, so readers can check order.
std::string ChunkBlock() {
  std::string block;
  block.reserve(static_cast<std::size_t>(kBlockChunks) * kFramedChunk);
  for (int k = 0; k < kBlockChunks; ++k) {
    block += "400\r\n";
    block += static_cast<char>(k);
    for (int j = 1; j < kChunkSize; ++j) block += static_cast<char>('a' + (k + j) % 26);
    block += "\r\n";
  }
  return block;
}

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void SetIoTimeouts(int fd) {
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kIoTimeout, sizeof kIoTimeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kIoTimeout, sizeof kIoTimeout);
}

std::string StreamTarget(int chunks) { return "/stream?chunks=" + std::to_string(chunks); }

// Answers each GET on 127.0.0.1, one connection at a time, with "chunks=N" 1 KiB chunks (capped)
// and the last chunk, then closes. Runs on its own thread until destroyed or out of its bounds.
class ChunkServer {
 public:
  ChunkServer() : m_Block(ChunkBlock()) {
    m_Listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (m_Listen < 0 || bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(m_Listen, 16) != 0 || getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
      return;
    m_Port = ntohs(addr.sin_port);
    m_Thread = std::thread([this] { Run(); });
  }

  ~ChunkServer() {
    m_Stop.store(true);
    if (m_Thread.joinable()) m_Thread.join();
    if (m_Listen >= 0) close(m_Listen);
  }

  ChunkServer(const ChunkServer&) = delete;
  ChunkServer& operator=(const ChunkServer&) = delete;

  // 0 when the listening socket could not be set up.
  int port() const { return m_Port; }

 private:
  void Run() {
    const auto end = Clock::now() + kServerLifetime;
    int served = 0;
    while (served < kMaxConnections && !m_Stop.load() && Clock::now() < end) {
      pollfd p{m_Listen, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const int fd = accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++served;
      Serve(fd);
      close(fd);
    }
  }

  void Serve(int fd) {
    SetIoTimeouts(fd);
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (request.size() > 16384) return;
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    int chunks = 0;
    const std::size_t at = request.find("chunks=");
    if (at != std::string::npos && at < request.find("\r\n")) {
      const char* digits = request.data() + at + 7;
      std::from_chars(digits, request.data() + request.size(), chunks);
    }
    chunks = std::clamp(chunks, 0, kMaxChunksPerStream);

    static constexpr std::string_view kHead =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nTransfer-Encoding: chunked\r\n\r\n";
    if (!SendAll(fd, kHead.data(), kHead.size())) return;
    for (int sent = 0; sent < chunks;) {
      if (m_Stop.load()) return;
      const int n = std::min(kBlockChunks, chunks - sent);
      if (!SendAll(fd, m_Block.data(), static_cast<std::size_t>(n) * kFramedChunk)) return;
      sent += n;
    }
    if (SendAll(fd, "0\r\n\r\n", 5)) shutdown(fd, SHUT_WR);
  }

  const std::string m_Block;
  int m_Listen = -1;
  int m_Port = 0;
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};

ChunkServer& Server() {
  static ChunkServer server;
  return server;
}

// What both readers do with a message: count it and check that it is the next chunk, whole.
struct Tally {
  std::int64_t messages = 0;
  std::int64_t bytes = 0;
  bool wrong = false;

  void Take(const std::uint8_t* data, std::size_t size) {
    if (size != kChunkSize || data[0] != messages % kBlockChunks) wrong = true;
    ++messages;
    bytes += static_cast<std::int64_t>(size);
  }
};

// Ends the iteration loop with an error unless exactly the expected stream arrived.
bool Verify(benchmark::State& state, const Tally& tally, int chunks, const std::string& error) {
  std::string problem = error;
  if (problem.empty() && tally.wrong) problem = "a chunk arrived out of order or cut";
  if (problem.empty() && tally.messages != chunks)
    problem = std::to_string(tally.messages) + " of " + std::to_string(chunks) + " chunks arrived";
  if (problem.empty()) return true;
  state.SkipWithError(problem.c_str());
  return false;
}

void SetRates(benchmark::State& state, int chunks) {
  state.SetItemsProcessed(state.iterations() * chunks);
  state.SetBytesProcessed(state.iterations() * chunks * kChunkSize);
}

// Stands in for the scheduler's per-frame registration; the benchmark loop runs the frames.
// Connections are made and destroyed between frames only, so a frame calls the ticks directly.
class FramePump {
 public:
  FramePump() {
    Orvex::SockTicker::Install({
        [this](Orvex::SockTicker::Tick tick) {
          const std::int64_t id = m_NextId++;
          m_Ticks.emplace(id, std::move(tick));
          return id;
        },
        [this](std::int64_t id) { m_Ticks.erase(id); },
    });
  }
  ~FramePump() { Orvex::SockTicker::Uninstall(); }
  FramePump(const FramePump&) = delete;
  FramePump& operator=(const FramePump&) = delete;

  void Frame() {
    for (auto& [id, tick] : m_Ticks) tick();
  }

 private:
  std::map<std::int64_t, Orvex::SockTicker::Tick> m_Ticks;
  std::int64_t m_NextId = 1;
};

void BM_ChunkedStream_HttpPush(benchmark::State& state) {
  const int chunks = static_cast<int>(state.range(0));
  const int port = Server().port();
  if (port == 0) {
    state.SkipWithError("the loopback server did not start");
    return;
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + StreamTarget(chunks);
  FramePump pump;
  for (auto _ : state) {
    Tally tally;
    std::string error;
    bool closed = false;
    Orvex::HttpPush push;
    push.onMessage = [&](const Orvex::Sock::Message& m) { tally.Take(m.data.data(), m.data.size()); };
    push.onError = [&](const std::string& text) { error = text; };
    push.onClose = [&] { closed = true; };
    push.Connect(url);
    // The main thread does nothing but run frames: the most HttpPush can deliver to it. A frame
    // that delivered nothing gives up the core, as a game's main thread waiting for its next
    // frame does; spinning instead would take a core from the reader and the server beside it.
    const auto deadline = Clock::now() + kStreamDeadline;
    for (unsigned frame = 1; tally.messages < chunks && error.empty() && !closed; ++frame) {
      const std::int64_t before = tally.messages;
      pump.Frame();
      if (tally.messages == before) std::this_thread::sleep_for(std::chrono::microseconds(50));
      // Reading the clock costs more than an empty frame: look at it now and then only.
      if (frame % 1024 == 0 && Clock::now() >= deadline) break;
    }
    if (!Verify(state, tally, chunks, error)) break;
  }
  SetRates(state, chunks);
}

// Connects a blocking IPv4 socket to the server and sends the GET; -1 with *error set on failure.
int OpenStream(int port, int chunks, std::string* error) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (fd >= 0) SetIoTimeouts(fd);
  const std::string request = "GET " + StreamTarget(chunks) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nConnection: Keep-Alive\r\n\r\n";
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      !SendAll(fd, request.data(), request.size())) {
    *error = std::string("cannot request the stream: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

// How the plain reader hands a chunk to its consumer.
enum class Delivery {
  // Each chunk as a byte array of its own, copied into storage reused from chunk to chunk: what
  // HttpPush gives its listeners (a message owns its bytes), so the fair peer.
  OwnBuffer,
  // A chunk that lies whole in one receive as a pointer into the receive buffer, without a copy:
  // the ceiling of a reader whose consumer may borrow the bytes.
  InPlace,
};

// The limit: one blocking socket read on this thread into an 8192-byte buffer (the size of the
// library's receive), the status line checked, headers skipped, and the chunked framing parsed
// in place. A chunk that spans two receives is assembled in one reused buffer.
void ReadPlainStream(int port, int chunks, Delivery delivery, Tally& tally, std::string* error) {
  const int fd = OpenStream(port, chunks, error);
  if (fd < 0) return;
  enum class Part { StatusLine, Headers, Size, Data, Done };
  Part part = Part::StatusLine;
  std::string line;
  std::vector<std::uint8_t> chunk;
  chunk.reserve(kChunkSize);
  std::vector<std::uint8_t> message;  // the byte array of a chunk delivered as its own
  message.reserve(kChunkSize);
  std::size_t want = 0;
  std::uint8_t buffer[8192];
  while (part != Part::Done && error->empty()) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      *error = n == 0 ? "the server closed before the last chunk" : std::string("recv: ") + std::strerror(errno);
      break;
    }
    const std::uint8_t* p = buffer;
    const std::uint8_t* const end = buffer + n;
    while (p < end && part != Part::Done && error->empty()) {
      if (part == Part::Data) {
        const std::size_t take = std::min(want - chunk.size(), static_cast<std::size_t>(end - p));
        if (chunk.empty() && take == want) {
          if (delivery == Delivery::InPlace) {
            tally.Take(p, take);
          } else {
            message.assign(p, p + take);
            tally.Take(message.data(), message.size());
          }
        } else {
          chunk.insert(chunk.end(), p, p + take);
          if (chunk.size() == want) {
            tally.Take(chunk.data(), chunk.size());
            chunk.clear();
          }
        }
        p += take;
        if (chunk.empty()) part = Part::Size;
        continue;
      }
      const auto* newline = static_cast<const std::uint8_t*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!newline) {
        line.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
        break;
      }
      line.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(newline - p));
      p = newline + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (part == Part::StatusLine) {
        if (!line.starts_with("HTTP/1.1 200 ")) *error = "unexpected status line: " + line;
        part = Part::Headers;
      } else if (part == Part::Headers) {
        if (line.empty()) part = Part::Size;
      } else if (!line.empty()) {  // an empty line is the line break that ends a chunk's data
        const std::string_view digits = std::string_view(line).substr(0, line.find(';'));
        const auto [rest, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), want, 16);
        if (ec != std::errc() || rest != digits.data() + digits.size() || want > kChunkSize * 64)
          *error = "bad chunk size line: " + line;
        else
          part = want == 0 ? Part::Done : Part::Data;
      }
      line.clear();
    }
  }
  close(fd);
}

void RunPlainReader(benchmark::State& state, Delivery delivery) {
  const int chunks = static_cast<int>(state.range(0));
  const int port = Server().port();
  if (port == 0) {
    state.SkipWithError("the loopback server did not start");
    return;
  }
  for (auto _ : state) {
    Tally tally;
    std::string error;
    ReadPlainStream(port, chunks, delivery, tally, &error);
    if (!Verify(state, tally, chunks, error)) break;
  }
  SetRates(state, chunks);
}

void BM_ChunkedStream_PlainReader(benchmark::State& state) { RunPlainReader(state, Delivery::OwnBuffer); }
void BM_ChunkedStream_PlainReaderInPlace(benchmark::State& state) { RunPlainReader(state, Delivery::InPlace); }

// The server's ceiling: 256 KiB receives that only count the bytes until the server closes.
void BM_ChunkedStream_DrainOnly(benchmark::State& state) {
  const int chunks = static_cast<int>(state.range(0));
  const int port = Server().port();
  if (port == 0) {
    state.SkipWithError("the loopback server did not start");
    return;
  }
  std::vector<std::uint8_t> buffer(256 * 1024);
  const std::size_t framed = static_cast<std::size_t>(chunks) * kFramedChunk + 5;
  for (auto _ : state) {
    std::string error;
    const int fd = OpenStream(port, chunks, &error);
    std::size_t received = 0;
    for (ssize_t n = 1; fd >= 0 && n > 0;) {
      n = recv(fd, buffer.data(), buffer.size(), 0);
      if (n > 0) received += static_cast<std::size_t>(n);
    }
    if (fd >= 0) close(fd);
    // The body is everything after the headers; the headers are far shorter than one chunk.
    if (error.empty() && (received < framed || received > framed + kChunkSize))
      error = "received " + std::to_string(received) + " bytes";
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  SetRates(state, chunks);
}

BENCHMARK(BM_ChunkedStream_HttpPush)->Arg(kChunksPerStream)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChunkedStream_PlainReader)->Arg(kChunksPerStream)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChunkedStream_PlainReaderInPlace)->Arg(kChunksPerStream)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChunkedStream_DrainOnly)->Arg(kChunksPerStream)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Every connection logs its response header lines; keep the table readable.
  engine::Log::set_consoleEnabled(false);
  orvex_bench::MedianTimes reporter(orvex_bench::MedianTimes::Clock::Real);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // After the usual table: HttpPush's message rate as a ratio to each plain reader's.
  static constexpr std::string_view kLibrary = "HttpPush";
  struct Peer {
    std::string_view name;
    const char* line;
    const char* goal;
  };
  static constexpr Peer kPeers[] = {
      {"PlainReader", "HttpPush / plain blocking reader, each message its own buffer", " (goal >= 0.90x)"},
      {"PlainReaderInPlace", "HttpPush / plain blocking reader, chunks borrowed in place", ""},
  };
  const auto& counters = reporter.counters;
  auto rate = [&](const std::string& name, const char* counter) {
    const auto it = counters.find(name + "/" + counter);
    return it == counters.end() ? 0.0 : it->second;
  };
  for (const auto& [name, time] : reporter.nsPerIteration) {
    const std::size_t at = name.find(kLibrary);
    if (at == std::string::npos || rate(name, "items_per_second") <= 0) continue;
    const double items = rate(name, "items_per_second");
    std::printf("\n%s\n  HttpPush %.0f messages/s, %.1f MB/s\n", name.c_str(), items,
                rate(name, "bytes_per_second") / 1e6);
    for (const Peer& p : kPeers) {
      std::string peer = name;
      peer.replace(at, kLibrary.size(), p.name);
      const double peerItems = rate(peer, "items_per_second");
      if (peerItems <= 0) continue;
      std::printf("  %s: %.2fx%s (%.0f messages/s, %.1f MB/s)\n", p.line, items / peerItems, p.goal, peerItems,
                  rate(peer, "bytes_per_second") / 1e6);
    }
  }
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}
