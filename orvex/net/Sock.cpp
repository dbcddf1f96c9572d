#include "orvex/net/Sock.h"

#include <utility>

#include "engine/base/Utf.h"
#include "orvex/net/SockTicker.h"

namespace Orvex {

std::string Sock::Message::text() const { return engine::DecodeUtf8(std::span<const std::uint8_t>(data)); }

Sock::Sock() : m_Channel(std::make_shared<Channel>()) {
  m_Tick = SockTicker::Add([this] { OnTick(); });
}

Sock::~Sock() {
  m_Channel->destroyed.store(true);
  m_Tick.Reset();
}

std::uint64_t Sock::BeginGeneration() {
  std::lock_guard<std::mutex> guard(m_Channel->lock);
  m_Channel->msgQueue.clear();
  return ++m_Channel->generation;
}

void Sock::PushSocketMsg(SockMsg::Type type, Bytes data, std::string text) {
  std::lock_guard<std::mutex> guard(m_Channel->lock);
  m_Channel->msgQueue.push_back(SockMsg{type, std::move(data), std::move(text), m_Channel->generation});
}

void Sock::OnTick() {
  std::deque<SockMsg> batch;
  {
    std::lock_guard<std::mutex> guard(m_Channel->lock);
    if (m_Channel->msgQueue.empty()) return;
    batch.swap(m_Channel->msgQueue);
  }
  // A handler may destroy this object: keep the channel to notice it.
  const std::shared_ptr<Channel> channel = m_Channel;
  while (!batch.empty()) {
    SockMsg msg = std::move(batch.front());
    batch.pop_front();
    try {
      Deliver(msg);
    } catch (...) {
      // The entries after the failing one are not lost: they go back in front of anything that
      // arrived meanwhile and are delivered on the next frame.
      if (!channel->destroyed.load() && !batch.empty()) {
        std::lock_guard<std::mutex> guard(channel->lock);
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) channel->msgQueue.push_front(std::move(*it));
      }
      throw;
    }
    if (channel->destroyed.load()) return;
  }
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
      OnDataReceived(std::move(msg.data));
      break;
  }
}

void Sock::OnOpen() { NotifyOpenEvent(); }
void Sock::OnClose() { NotifyCloseEvent(); }
void Sock::OnError(const std::string& text) { NotifyErrorEvent(text); }
void Sock::OnDataReceived(Bytes data) { NotifyMessageEvent(std::move(data)); }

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
  if (MessageDelegate listener = onMessage) listener(Message{std::move(data)});
}

}  // namespace Orvex
