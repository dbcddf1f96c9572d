// The main-thread side of a connection: the queue, the per-frame pump and the state it keeps.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "orvex/net/Sock.h"

#ifdef ORVEX_NET_WITH_SCHEDULER
#include "orvex/scheduler/Scheduler.h"
#endif

namespace {

using Orvex::Sock;
using Type = Orvex::Sock::SockMsg::Type;

// A connection without a socket: the test plays the I/O thread by queueing records.
class QueueSock : public Sock {
 public:
  using Sock::BeginGeneration;
  using Sock::PushSocketMsg;
  using Sock::set_readyState;
  // There is no socket to shut; a test that needs a close event pushes a Close record instead.
  void Close(bool) override {}

  // An Error record carries its text in the separate error argument as well as in the bytes; for
  // other types that argument is empty.
  void Push(Type type, std::string text = {}) {
    PushSocketMsg(type, Orvex::Bytes(text.begin(), text.end()), type == Type::Error ? text : std::string());
  }
};

using QueuedSock = net_test::Queued<QueueSock>;

// Writes each event as one string, so a test can compare order and content in a single check. The
// handlers point back at the recorder, so it must be alive for each frame that delivers to the
// socket.
struct Recorder {
  std::vector<std::string> events;
  void Attach(Sock& s) {
    s.onOpen = [this] { events.push_back("open"); };
    s.onClose = [this] { events.push_back("close"); };
    s.onError = [this](const std::string& t) { events.push_back("error:" + t); };
    s.onMessage = [this](const Sock::Message& m) { events.push_back("msg:" + m.text()); };
  }
};

TEST(SockQueue, DeliversInOrderOnTheNextFrameAndTracksState) {
  net_test::FramePump pump;
  QueueSock sock;
  Recorder rec;
  rec.Attach(sock);
  // An Open record takes effect only while the state is Connecting, so this has to come before the
  // frame.
  sock.set_readyState(Sock::ReadyState::Connecting);
  sock.Push(Type::Open);
  sock.Push(Type::Message, "a");
  sock.Push(Type::Message, "b");
  EXPECT_TRUE(rec.events.empty()) << "nothing is raised before the frame runs";
  // The state follows delivery, not queueing: the Open record is already in the queue, yet the
  // socket does not count as connected.
  EXPECT_FALSE(sock.connected());

  pump.Frame();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "msg:a", "msg:b"}));
  EXPECT_TRUE(sock.connected());

  sock.Push(Type::Message, "last");
  sock.Push(Type::Close);
  pump.Frame();
  EXPECT_EQ(rec.events.back(), "close");
  EXPECT_EQ(rec.events[rec.events.size() - 2], "msg:last") << "data queued before the close comes first";
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::Closed);

  // Starts a second attempt on the same object. An error during connecting leads back to None,
  // unlike the Closed reached after a close.
  sock.set_readyState(Sock::ReadyState::Connecting);
  sock.Push(Type::Error, "refused");
  pump.Frame();
  EXPECT_EQ(rec.events.back(), "error:refused");
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::None);
}

TEST(SockQueue, OpenOnlyCompletesAPendingConnect) {
  net_test::FramePump pump;
  QueueSock sock;
  Recorder rec;
  rec.Attach(sock);
  sock.set_readyState(Sock::ReadyState::Closing);  // closed while the connect was finishing
  sock.Push(Type::Open);
  pump.Frame();
  // The late Open is swallowed: no event is raised and the state stays at Closing.
  EXPECT_TRUE(rec.events.empty());
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::Closing);
}

TEST(SockQueue, UnsetListenersAreSkipped) {
  net_test::FramePump pump;
  QueueSock sock;
  sock.set_readyState(Sock::ReadyState::Connecting);
  // Close is queued last, so the Closed state below shows that the frame got through all four
  // records without a handler.
  for (Type t : {Type::Open, Type::Message, Type::Error, Type::Close}) sock.Push(t, "x");
  EXPECT_NO_THROW(pump.Frame());
  EXPECT_EQ(sock.readyState(), Sock::ReadyState::Closed);
}

TEST(SockQueue, AThrowingHandlerLosesNoLaterEntries) {
  net_test::FramePump pump;
  QueueSock sock;
  std::vector<std::string> got;
  // The handler notes the text before it throws, so "2" counts as delivered and must not come
  // again.
  sock.onMessage = [&](const Sock::Message& m) {
    got.push_back(m.text());
    if (m.text() == "2") throw std::runtime_error("handler failed");
  };
  for (const char* t : {"1", "2", "3", "4"}) sock.Push(Type::Message, t);
  // The exception leaves Frame with "3" and "4" still queued. The next frame has to give those two
  // first and then "5".
  EXPECT_THROW(pump.Frame(), std::runtime_error);
  sock.Push(Type::Message, "5");  // arrives after the failure: stays behind the undelivered ones
  pump.Frame();
  EXPECT_EQ(got, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(SockQueue, AHandlerMayDestroyItsConnection) {
  net_test::FramePump pump;
  auto sock = std::make_unique<QueueSock>();
  int calls = 0;
  // The reset comes last because it destroys the connection that holds this handler; nothing after
  // it may use the captures. The record "b" goes with the connection, hence one call.
  sock->onMessage = [&](const Sock::Message&) {
    ++calls;
    sock.reset();
  };
  sock->Push(Type::Message, "a");
  sock->Push(Type::Message, "b");
  pump.Frame();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(pump.registered(), 0u) << "the destroyed connection removed its pump";
}

TEST(SockQueue, RegistersItsPumpForItsLifetime) {
  net_test::FramePump pump;
  {
    QueueSock a;
    QueueSock b;
    EXPECT_EQ(pump.registered(), 2u);
  }
  EXPECT_EQ(pump.registered(), 0u);
}

TEST(SockQueue, ANewConnectionAttemptDropsRecordsOfTheOldOne) {
  net_test::FramePump pump;
  QueueSock sock;
  Recorder rec;
  rec.Attach(sock);
  sock.Push(Type::Message, "old");
  sock.Push(Type::Close);
  // Records queued before this call belong to the earlier attempt. Without the new generation,
  // "old" and the close would be delivered ahead of the new open.
  sock.BeginGeneration();
  sock.set_readyState(Sock::ReadyState::Connecting);
  sock.Push(Type::Open);
  pump.Frame();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"open"}));
}

// The receiver hands over its buffer whole, with the count of bytes that arrived beside it: a
// listener sees just those bytes, whatever the rest of the buffer still holds.
TEST(SockQueue, ABlockIsDeliveredCutToTheBytesThatArrived) {
  struct Case {
    const char* received;
    const char* room;
  };
  // The first case queues six bytes, "abcXYZ", with a count of 3, and the listener must see "abc".
  // The last has a count of 0 and still raises a message, with empty text.
  const Case cases[] = {{"abc", "XYZ"}, {"whole", ""}, {"x", "stale bytes of an earlier read"}, {"", "room only"}};
  net_test::FramePump pump;
  QueuedSock sock;
  Recorder rec;
  rec.Attach(sock);
  std::vector<std::string> expect;
  for (const Case& c : cases) {
    sock.QueueBlock(c.received, c.room);
    expect.push_back(std::string("msg:") + c.received);
  }
  pump.Frame();
  EXPECT_EQ(rec.events, expect);
}

// Buffers read back go to the receiver within the frame that delivered them; those of a
// connection that is destroyed are kept, up to a bound, for the connections after it.
TEST(SockQueue, BuffersReadBackServeTheReceiverThenTheNextConnection) {
  // Whatever the tests before left in the pool is taken out first.
  while (QueuedSock::TakePooledBuffer().capacity() > 0) {}
  net_test::FramePump pump;
  std::set<const std::uint8_t*> handedBack;
  {
    QueuedSock sock;
    // A listener is set, though it does nothing, so that the blocks go through a real delivery.
    sock.onMessage = [](const Sock::Message&) {};
    std::set<const std::uint8_t*> queued;
    for (int i = 0; i < 3; ++i) queued.insert(sock.QueueBlock("block", "room"));
    pump.Frame();
    for (const auto& [storage, size] : sock.SpareBuffers()) handedBack.insert(storage);
    // Comparing addresses shows that the very same storage comes back to the receiver, not copies
    // of it.
    EXPECT_EQ(handedBack, queued);
  }
  std::set<const std::uint8_t*> pooled;
  // A buffer with capacity 0 means that the pool is empty, which ends the loop.
  for (Orvex::Bytes b = QueuedSock::TakePooledBuffer(); b.capacity() > 0; b = QueuedSock::TakePooledBuffer())
    pooled.insert(b.data());
  // std::includes needs sorted ranges, which std::set provides. It also accepts further buffers in
  // the pool beside the three expected.
  EXPECT_TRUE(std::includes(pooled.begin(), pooled.end(), handedBack.begin(), handedBack.end()));

  // The pool is bounded: what it has no room for is freed.
  for (std::size_t i = 0; i < QueuedSock::kPooledBuffers + 5; ++i) QueuedSock::PoolBuffer(Orvex::Bytes(64));
  // The loop before this offered five buffers more than the bound to a pool just emptied, so
  // exactly kPooledBuffers must come out again.
  std::size_t kept = 0;
  while (QueuedSock::TakePooledBuffer().capacity() > 0) ++kept;
  EXPECT_EQ(kept, QueuedSock::kPooledBuffers);
}

#ifdef ORVEX_NET_WITH_SCHEDULER
// No FramePump is built here, so the connection registers with the real scheduler and adds one
// task.
TEST(SockQueue, PumpsFromTheSchedulersPerFrameTasksByDefault) {
  const std::size_t before = Orvex::Scheduler::taskCount();
  {
    QueueSock sock;
    std::vector<std::string> got;
    sock.onMessage = [&](const Sock::Message& m) { got.push_back(m.text()); };
    EXPECT_EQ(Orvex::Scheduler::taskCount(), before + 1);
    sock.Push(Type::Message, "x");
    Orvex::Scheduler::Step(0, 0);
    EXPECT_EQ(got, (std::vector<std::string>{"x"}));
  }
  // The count is read only after one more step, so the test allows the removal to take effect as
  // late as that.
  Orvex::Scheduler::Step(0, 0);
  EXPECT_EQ(Orvex::Scheduler::taskCount(), before) << "the destroyed connection removed its task";
}
#endif

TEST(SockMessage, TextIsTheDataAsUtf8WithInvalidBytesReplaced) {
  // The pair C3 A9 is valid UTF-8 and stays. The lone FF becomes EF BF BD, the replacement
  // character, so four bytes turn into six.
  Sock::Message m{{'h', 0xC3, 0xA9, 0xFF}};
  EXPECT_EQ(m.text(), "h\xC3\xA9\xEF\xBF\xBD");
}

}  // namespace
