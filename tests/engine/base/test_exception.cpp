/*
 * Checks that an exception keeps its kind, message and cause when it is handled through a base
 * pointer. Exception::Current turns whatever is being handled into a shared object, which can be
 * stored, passed as the inner exception of another, and thrown again later with its own type.
 */
#include <gtest/gtest.h>

#include "engine/base/Exception.h"

using namespace engine;

TEST(Exception, KindsCarryTypeNamesMessagesAndInnerChains) {
  // Type names need not match the class names: DuplicateKeyException reports itself as
  // System.ArgumentException.
  struct Case {
    std::shared_ptr<Exception> e;
    const char* type;
  } cases[] = {
      {std::make_shared<ArgumentNullException>("bytes", "ArgumentNull_Buffer"), "System.ArgumentNullException"},
      {std::make_shared<ArgumentOutOfRangeException>("offset", "ArgumentOutOfRange_NeedNonNegNum"),
       "System.ArgumentOutOfRangeException"},
      {std::make_shared<ArgumentException>("Argument_InvalidOffLen"), "System.ArgumentException"},
      {std::make_shared<DuplicateKeyException>("k"), "System.ArgumentException"},
      {std::make_shared<OutOfMemoryException>("bytesAvailable"), "System.OutOfMemoryException"},
      {std::make_shared<KeyNotFoundException>("k"), "System.Collections.Generic.KeyNotFoundException"},
      {std::make_shared<FileNotFoundException>("f"), "System.IO.FileNotFoundException"},
      {std::make_shared<SocketException>(111, "refused"), "System.Net.Sockets.SocketException"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.e->typeName(), c.type);
    EXPECT_EQ(c.e->Clone()->typeName(), c.type);  // cloning keeps the dynamic kind
  }
  // The parameter name comes first and the message second; both are strings, so swapping them
  // would still compile.
  ArgumentNullException a("bytes", "ArgumentNull_Buffer");
  EXPECT_EQ(a.message(), "ArgumentNull_Buffer");
  EXPECT_EQ(a.paramName(), "bytes");

  std::shared_ptr<Exception> caught;
  try {
    try {
      throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    } catch (...) {
      // Current is called while the first exception is still being handled, which is what links it
      // as the inner one.
      throw InvalidOperationException("outer", Exception::Current());
    }
  } catch (...) {
    caught = Exception::Current();
  }
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->typeName(), "System.InvalidOperationException");
  ASSERT_TRUE(caught->innerException());
  EXPECT_EQ(caught->innerException()->typeName(), "System.IndexOutOfRangeException");
  // The pointer is to the base class, yet the derived type is what gets thrown, so a catch for
  // that type still works.
  EXPECT_THROW(caught->innerException()->Rethrow(), IndexOutOfRangeException);
  try {
    throw std::bad_alloc();
  } catch (...) {
    // bad_alloc is not an engine exception; Current translates it to the matching kind.
    EXPECT_EQ(Exception::Current()->typeName(), "System.OutOfMemoryException");
  }
}
