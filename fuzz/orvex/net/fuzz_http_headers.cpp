// Response header parsing of the HTTP clients: arbitrary bytes, cut into socket-sized blocks.
// Input: byte 0 picks the block size (1..256), the rest is what the server sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Exception.h"
#include "engine/core/Log.h"
#include "orvex/net/HttpSock.h"

namespace {

class FedSock : public Orvex::HttpSock {
 public:
  using HttpSock::OnDataReceived;
  std::size_t bodyBytes = 0;
  void OnResponseReceived(Orvex::Bytes data) override { bodyBytes += data.size(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t block = std::size_t{data[0]} + 1;
  engine::LogCapture quiet;
  FedSock sock;
  for (std::size_t i = 1; i < size; i += block) {
    const std::size_t n = std::min(block, size - i);
    try {
      sock.OnDataReceived(Orvex::Bytes(data + i, data + i + n));
    } catch (const engine::Exception&) {
      // A status line without a number ends the processing of that block, as it should.
    }
  }
  // Body bytes are never made up: they are a part of the input.
  if (sock.bodyBytes > size) std::abort();
  return 0;
}
