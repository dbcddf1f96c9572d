// Chunked and Content-Length framing of the push client: arbitrary response bytes, cut into
// socket-sized blocks. Input: byte 0 picks the block size (1..128) and, with its top bit, whether
// a chunked header block is put in front; the rest is what the server sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "orvex/net/HttpPush.h"

namespace {

class FedPush : public Orvex::HttpPush {
 public:
  using HttpPush::OnDataReceived;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t block = static_cast<std::size_t>(data[0] & 0x7f) + 1;
  engine::LogCapture quiet;
  FedPush push;
  push.set_maxContentSize(1 << 16);
  std::size_t delivered = 0;
  push.onMessage = [&](const Orvex::Sock::Message& m) { delivered += m.data.size(); };
  if (data[0] & 0x80) {
    constexpr std::string_view head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    push.OnDataReceived(Orvex::Bytes(head.begin(), head.end()));
  }
  for (std::size_t i = 1; i < size; i += block) {
    const std::size_t n = std::min(block, size - i);
    try {
      push.OnDataReceived(Orvex::Bytes(data + i, data + i + n));
    } catch (const engine::Exception&) {
      // A status line without a number: the block is dropped, the client goes on.
    }
  }
  // Messages only ever carry bytes the server sent.
  if (delivered > size) std::abort();
  return 0;
}
