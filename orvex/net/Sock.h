#pragma once
// Base of every connection. Socket completions run on the I/O worker thread and only append a
// record to the connection's locked queue; the per-frame pump (OnTick) drains that queue on the
// main thread and raises the events there, in the order the socket events happened.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "orvex/data/IDataInput.h"
#include "orvex/net/SockTicker.h"

namespace Orvex {

class Sock {
 public:
  enum class ReadyState : std::int32_t { None = 0, Connecting = 1, Connected = 2, Closing = 3, Closed = 4 };

  struct SockMsg {
    enum class Type : std::int32_t { Open = 0, Close = 1, Error = 2, Message = 3 };
    Type type = Type::Open;
    Bytes data;        // set for Message
    std::string text;  // set for Error
    // The connection attempt the record belongs to; records of a replaced attempt are dropped.
    std::uint64_t generation = 0;
    // For Message: how many bytes at the front of `data` were received. The rest is room the
    // receive buffer keeps, so that refilling it never has to grow (and zero) it again.
    std::size_t size = 0;
  };

  // What message listeners get: one received block (or, for the HTTP clients, one body block).
  struct Message {
    Bytes data;
    // `data` decoded as UTF-8 (invalid sequences become U+FFFD).
    std::string text() const;
  };

  using OpenDelegate = std::function<void()>;
  using CloseDelegate = std::function<void()>;
  using ErrorDelegate = std::function<void(const std::string& txt)>;
  using MessageDelegate = std::function<void(const Message& msg)>;

  // Unset means nobody listens.
  OpenDelegate onOpen;
  CloseDelegate onClose;
  ErrorDelegate onError;
  MessageDelegate onMessage;

  Sock(const Sock&) = delete;
  Sock& operator=(const Sock&) = delete;
  virtual ~Sock();

  bool connected() const { return readyState() == ReadyState::Connected; }
  ReadyState readyState() const { return m_Channel->readyState.load(); }

  // Closes the connection; with fireEvent a close event follows on a later frame.
  virtual void Close(bool fireEvent) = 0;
  // Closes every open or opening connection, without events: part of the player's teardown.
  static void CloseAll();

 protected:
  // What the main thread and the I/O thread share. Held by shared pointer so that completions
  // that finish after this object is gone still find a valid (and deactivated) channel.
  struct Channel {
    std::mutex lock;                // guards msgQueue, spareBuffers and generation
    std::vector<SockMsg> msgQueue;  // pending events, in arrival order
    // Receive buffers the main thread is done with, for the I/O thread to fill again.
    std::vector<Bytes> spareBuffers;
    std::uint64_t generation = 0;  // the current connection attempt (written on the main thread)
    // Set with every record queued, cleared when the main thread takes the queue: an idle frame
    // looks at this flag only and never takes the lock.
    std::atomic<bool> pending{false};
    std::atomic<ReadyState> readyState{ReadyState::None};
    std::atomic<bool> destroyed{false};

    // Queues a record; the caller holds the lock.
    void Append(SockMsg&& msg) {
      msgQueue.push_back(std::move(msg));
      pending.store(true, std::memory_order_release);
    }
  };

  // How many finished receive buffers a connection keeps for reuse: enough for the blocks a busy
  // stream delivers in one frame, so that its receives stop allocating.
  static constexpr std::size_t kSpareBuffers = 16;
  // How many receive buffers of finished connections are kept for the connections after them,
  // process-wide: a client that reconnects, or one stream after another, starts without making
  // and zeroing new buffers.
  static constexpr std::size_t kPooledBuffers = 16;

  // A buffer a finished connection left (empty when none is kept); any thread.
  static Bytes TakePooledBuffer();
  // Keeps `buffer` for a later connection while the pool has room; any thread.
  static void PoolBuffer(Bytes&& buffer);

  Sock();

  virtual void OnOpen();
  virtual void OnClose();
  virtual void OnError(const std::string& text);
  virtual void OnDataReceived(Bytes data);
  // A received block: its first `size` bytes are what arrived. By default it is cut to those
  // and handed to OnDataReceived; a subclass that reads the bytes in place can take the block
  // whole and hand it back through RecycleBuffer with its room intact.
  virtual void OnBlockReceived(Bytes&& block, std::size_t size);

  // Each invokes its delegate at once, on the calling thread, when it is set.
  void NotifyOpenEvent();
  void NotifyCloseEvent();
  void NotifyErrorEvent(const std::string& text);
  void NotifyMessageEvent(Bytes data);
  // The same with a copy of `size` bytes at `data`, made in storage that is reused from one
  // message to the next.
  void NotifyMessageEvent(const std::uint8_t* data, std::size_t size);

  // Hands a received block that has been read back for reuse by later receives (its storage
  // only: the bytes may be overwritten).
  void RecycleBuffer(Bytes&& data);

  // Queues an event of the current connection attempt.
  void PushSocketMsg(SockMsg::Type type, Bytes data = {}, std::string text = {});

  void set_readyState(ReadyState state) { m_Channel->readyState.store(state); }

  // Starts a new connection attempt: records of earlier attempts are no longer delivered.
  std::uint64_t BeginGeneration();

  const std::shared_ptr<Channel> m_Channel;

 private:
  void OnTick();
  void Deliver(SockMsg& msg);
  // Gives the buffers read back this frame to the receiver, or to the pool when it has enough.
  void HandBackBuffers();
  // Raises the message event with `msg`; true while this object still exists afterwards.
  bool RaiseMessage(Message& msg);

  SockTicker::Registration m_Tick;
  // Main thread only; their storage is kept from frame to frame.
  std::vector<SockMsg> m_Batch;   // the records being delivered
  std::vector<Bytes> m_Recycled;  // buffers read back this frame, for the I/O thread
  Bytes m_MessageBuffer;          // the storage of the copying NotifyMessageEvent
};

}  // namespace Orvex
