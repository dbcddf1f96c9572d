#pragma once
// An HTTP streaming client for server push: keeps the connection open and turns every chunk of a
// chunked response (or every Content-Length-sized block) into one message event.
#include <cstdint>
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
  void set_maxContentSize(int64_t value) { m_MaxContentSize = value; }

 protected:
  void OnOpen() override;
  void OnResponseReceived(Bytes data) override;

  int32_t m_ContentSize = 0;  // the block being waited for; 0 while a chunk-size line is next
  ByteStream m_Stream{1024};  // body bytes not yet delivered

 private:
  // Reads a block size; on a bad one raises the error event, closes and returns false.
  bool TakeSize(std::string_view text, int base);

  int64_t m_MaxContentSize = kDefaultMaxContentSize;
};

}  // namespace Orvex
