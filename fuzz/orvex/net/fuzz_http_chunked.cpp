// Chunked and Content-Length framing of the push client: arbitrary response bytes, cut into
// socket-sized blocks. Input: byte 0 picks the block size (1..128) and, with its top bit, whether
// a chunked header block is put in front; the rest is what the server sent.
//
// The same bytes go to a second client as the receiver hands them over: each block in a buffer
// whose room behind the received bytes still holds stale bytes (here, the input that follows).
// Both must raise the same messages: the room is never read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "orvex/net/HttpPush.h"

namespace {

class FedPush : public Orvex::HttpPush {
 public:
  using HttpPush::OnBlockReceived;
  using HttpPush::OnDataReceived;

  std::vector<std::string> messages;

  FedPush() {
    set_maxContentSize(1 << 16);
    onMessage = [this](const Orvex::Sock::Message& m) { messages.emplace_back(m.data.begin(), m.data.end()); };
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t block = static_cast<std::size_t>(data[0] & 0x7f) + 1;
  engine::LogCapture quiet;
  FedPush push;
  FedPush roomy;
  if (data[0] & 0x80) {
    constexpr std::string_view head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    push.OnDataReceived(Orvex::Bytes(head.begin(), head.end()));
    roomy.OnDataReceived(Orvex::Bytes(head.begin(), head.end()));
  }
  for (std::size_t i = 1; i < size; i += block) {
    const std::size_t n = std::min(block, size - i);
    try {
      push.OnDataReceived(Orvex::Bytes(data + i, data + i + n));
    } catch (const engine::Exception&) {
      // A status line without a number: the block is dropped, the client goes on.
    }
    try {
      // The received bytes, then up to one more block of the input as stale room.
      roomy.OnBlockReceived(Orvex::Bytes(data + i, data + std::min(size, i + n + block)), n);
    } catch (const engine::Exception&) {}
  }
  // Messages only ever carry bytes the server sent, and the room changes nothing.
  std::size_t delivered = 0;
  for (const std::string& m : push.messages) delivered += m.size();
  if (delivered > size || push.messages != roomy.messages) std::abort();
  return 0;
}
