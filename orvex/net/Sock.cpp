#include "orvex/net/Sock.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/base/Utf.h"
#include "engine/core/Player.h"
#include "orvex/net/SockTicker.h"

namespace Orvex {

std::string Sock::Message::text() const { return engine::DecodeUtf8(std::span<const std::uint8_t>(data)); }

namespace {
// Every connection object, so that the teardown can close what scripts left open. Never
// destroyed; connections are made and destroyed on the main thread.
std::vector<Sock*>& LiveSocks() {
  static auto* list = [] {
    auto* made = new std::vector<Sock*>();
    engine::Player::AddShutdownHook(engine::ShutdownStage::Framework, &Sock::CloseAll);
    return made;
  }();
  return *list;
}
// The receive buffers kept between connections. Never destroyed: connections closing during
// exit may still hand theirs back.
struct BufferPool {
  std::mutex lock;
  std::vector<Bytes> buffers;
};

BufferPool& ReceiveBufferPool() {
  static auto* pool = new BufferPool();
  return *pool;
}
}  // namespace

Bytes Sock::TakePooledBuffer() {
  BufferPool& pool = ReceiveBufferPool();
  std::lock_guard<std::mutex> guard(pool.lock);
  if (pool.buffers.empty()) return {};
  Bytes buffer = std::move(pool.buffers.back());
  pool.buffers.pop_back();
  return buffer;
}

void Sock::PoolBuffer(Bytes&& buffer) {
  if (buffer.capacity() == 0) return;
  BufferPool& pool = ReceiveBufferPool();
  std::lock_guard<std::mutex> guard(pool.lock);
  if (pool.buffers.size() < kPooledBuffers) pool.buffers.push_back(std::move(buffer));
}

Sock::Sock() : m_Channel(std::make_shared<Channel>()) {
  m_Channel->spareBuffers.reserve(kSpareBuffers);
  m_Recycled.reserve(kSpareBuffers);
  m_Tick = SockTicker::Add([this] { OnTick(); });
  LiveSocks().push_back(this);
}

Sock::~Sock() {
  std::vector<Bytes> spare;
  {
    std::lock_guard<std::mutex> guard(m_Channel->lock);
    spare.swap(m_Channel->spareBuffers);
  }
  m_Channel->destroyed.store(true);
  for (Bytes& buffer : spare) PoolBuffer(std::move(buffer));
  for (Bytes& buffer : m_Recycled) PoolBuffer(std::move(buffer));
  m_Tick.Reset();
  std::erase(LiveSocks(), this);
}

void Sock::CloseAll() {
  // A snapshot: closing may run code that makes or destroys connections.
  const std::vector<Sock*> socks = LiveSocks();
  for (Sock* sock : socks) {
    if (std::find(LiveSocks().begin(), LiveSocks().end(), sock) == LiveSocks().end()) continue;
    const ReadyState state = sock->readyState();
    if (state == ReadyState::Connecting || state == ReadyState::Connected) sock->Close(false);
  }
}

std::uint64_t Sock::BeginGeneration() {
  std::lock_guard<std::mutex> guard(m_Channel->lock);
  m_Channel->msgQueue.clear();
  return ++m_Channel->generation;
}

void Sock::PushSocketMsg(SockMsg::Type type, Bytes data, std::string text) {
  std::lock_guard<std::mutex> guard(m_Channel->lock);
  const std::size_t size = data.size();
  m_Channel->Append(SockMsg{type, std::move(data), std::move(text), m_Channel->generation, size});
}

void Sock::OnTick() {
  if (!m_Channel->pending.load(std::memory_order_acquire)) return;
  // Taken out of the member so that a handler that re-enters the pump or destroys this object
  // cannot pull the records from under the loop; the storage goes back afterwards.
  std::vector<SockMsg> batch = std::move(m_Batch);
  {
    std::lock_guard<std::mutex> guard(m_Channel->lock);
    batch.swap(m_Channel->msgQueue);
    m_Channel->pending.store(false, std::memory_order_relaxed);
  }
  // A handler may destroy this object: keep the channel to notice it.
  const std::shared_ptr<Channel> channel = m_Channel;
  std::size_t next = 0;
  try {
    while (next < batch.size()) {
      SockMsg msg = std::move(batch[next++]);
      Deliver(msg);
      if (channel->destroyed.load()) return;
    }
  } catch (...) {
    // The entries after the failing one are not lost: they go back in front of anything that
    // arrived meanwhile and are delivered on the next frame.
    if (!channel->destroyed.load() && next < batch.size()) {
      std::lock_guard<std::mutex> guard(channel->lock);
      std::vector<SockMsg>& queue = channel->msgQueue;
      queue.insert(queue.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(next)),
                   std::make_move_iterator(batch.end()));
      channel->pending.store(true, std::memory_order_release);
    }
    throw;
  }
  batch.clear();
  m_Batch = std::move(batch);
  HandBackBuffers();
}

void Sock::HandBackBuffers() {
  if (m_Recycled.empty()) return;
  // Within the frame that read them, so that a busy stream's receiver finds them at once.
  std::size_t kept = 0;
  {
    std::lock_guard<std::mutex> guard(m_Channel->lock);
    std::vector<Bytes>& spare = m_Channel->spareBuffers;
    for (; kept < m_Recycled.size() && spare.size() < kSpareBuffers; ++kept)
      spare.push_back(std::move(m_Recycled[kept]));
  }
  for (std::size_t i = kept; i < m_Recycled.size(); ++i) PoolBuffer(std::move(m_Recycled[i]));
  m_Recycled.clear();
}

void Sock::Deliver(SockMsg& msg) {
  // Records of a connection attempt that a later Connect or an owner's Close ended are dropped.
  if (msg.generation != m_Channel->generation) return;
  switch (msg.type) {
    case SockMsg::Type::Open: {
      // Only a pending connect becomes open; an Open that raced with a close is dropped.
      ReadyState expected = ReadyState::Connecting;
      if (!m_Channel->readyState.compare_exchange_strong(expected, ReadyState::Connected)) return;
      OnOpen();
      break;
    }
    case SockMsg::Type::Close:
      set_readyState(ReadyState::Closed);
      OnClose();
      break;
    case SockMsg::Type::Error:
      set_readyState(ReadyState::None);
      OnError(msg.text);
      break;
    case SockMsg::Type::Message:
      OnBlockReceived(std::move(msg.data), msg.size);
      break;
  }
}

void Sock::OnOpen() { NotifyOpenEvent(); }
void Sock::OnClose() { NotifyCloseEvent(); }
void Sock::OnError(const std::string& text) { NotifyErrorEvent(text); }
void Sock::OnBlockReceived(Bytes&& block, std::size_t size) {
  block.resize(size);
  OnDataReceived(std::move(block));
}

void Sock::OnDataReceived(Bytes data) {
  Message msg{std::move(data)};
  if (RaiseMessage(msg)) RecycleBuffer(std::move(msg.data));
}

// Each delegate is copied before the call: a listener may replace its own field while it runs.
void Sock::NotifyOpenEvent() {
  if (OpenDelegate listener = onOpen) listener();
}
void Sock::NotifyCloseEvent() {
  if (CloseDelegate listener = onClose) listener();
}
void Sock::NotifyErrorEvent(const std::string& text) {
  if (ErrorDelegate listener = onError) listener(text);
}
void Sock::NotifyMessageEvent(Bytes data) {
  Message msg{std::move(data)};
  RaiseMessage(msg);
}

void Sock::NotifyMessageEvent(const std::uint8_t* data, std::size_t size) {
  if (!onMessage) return;
  Message msg{std::move(m_MessageBuffer)};
  msg.data.assign(data, data + size);
  if (RaiseMessage(msg)) m_MessageBuffer = std::move(msg.data);
}

bool Sock::RaiseMessage(Message& msg) {
  if (!onMessage) return true;
  const std::shared_ptr<Channel> channel = m_Channel;
  MessageDelegate listener = onMessage;
  listener(msg);
  return !channel->destroyed.load();
}

void Sock::RecycleBuffer(Bytes&& data) {
  // More than the receiver and the pool would keep is freed at once.
  if (data.capacity() > 0 && m_Recycled.size() < kSpareBuffers + kPooledBuffers) m_Recycled.push_back(std::move(data));
}

}  // namespace Orvex
