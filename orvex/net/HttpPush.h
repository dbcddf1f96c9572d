#pragma once
// An HTTP streaming client for server push: keeps the connection open and turns every chunk of a
// chunked response (or every Content-Length-sized block) into one message event.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "orvex/net/HttpSock.h"

namespace Orvex {

class HttpPush : public HttpSock {
 public:
  // The largest chunk or Content-Length block accepted; a larger one is an error event and the
  // connection closes.
  static constexpr int64_t kDefaultMaxContentSize = 64 * 1024 * 1024;

  HttpPush();

  // url must start with "http://" or "https://"; otherwise onError is raised at once.
  void Connect(std::string_view url);

  int64_t maxContentSize() const { return m_MaxContentSize; }
  void set_maxContentSize(int64_t value) {
    m_MaxContentSize = value;
    m_Framing = Framing::Unknown;  // a Content-Length already accepted is checked again
  }

 protected:
  void OnOpen() override;
  void OnResponseReceived(Bytes data) override;
  // Reads the block's bytes in place and hands the block back whole, room included.
  void OnResponseBlock(Bytes&& block, std::size_t size) override;

  int32_t m_ContentSize = 0;  // the block being waited for; 0 while a chunk-size line is next
  ByteStream m_Stream{1024};  // body bytes not yet delivered

 private:
  // How the body is framed, worked out from the response headers once per response.
  enum class Framing : uint8_t { Unknown, Chunked, Length };

  // Works out m_Framing; on headers that frame no body raises the error event, closes and
  // returns false.
  bool FindFraming();
  // Reads a block size; on a bad one raises the error event, closes and returns false.
  bool TakeSize(std::string_view text, int base);
  // How many bytes of `size` at `data` complete what m_Stream holds unread: the rest of the block
  // being waited for, or the rest of a line.
  std::size_t PendingPart(const uint8_t* data, std::size_t size) const;
  // Reads chunk-size lines and blocks from `size` bytes at `data` and raises one message per
  // block; returns how many bytes it consumed. Sets *halted when reading must not go on: the last
  // chunk, a bad size, or a listener that closed, replaced or destroyed this connection.
  std::size_t ReadBlocks(const uint8_t* data, std::size_t size, const std::shared_ptr<Channel>& channel,
                         std::uint64_t generation, bool* halted);

  int64_t m_MaxContentSize = kDefaultMaxContentSize;
  Framing m_Framing = Framing::Unknown;
  int32_t m_ContentLength = 0;  // with Framing::Length
};

}  // namespace Orvex
