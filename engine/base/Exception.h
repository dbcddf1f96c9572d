#pragma once
// The runtime's failure kinds. Each carries the exact message the system gives, the full type name
// that scripts and crash reports print, an optional inner exception and a stack-trace text.
#include <exception>
#include <memory>
#include <string>

namespace engine {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message = {}, std::shared_ptr<const Exception> inner = nullptr);
  ~Exception() override = default;

  // Full type name as the runtime prints it, e.g. "System.ArgumentOutOfRangeException".
  virtual std::string typeName() const { return "System.Exception"; }
  // A copy of the same dynamic kind, so a caught exception can become another one's inner.
  virtual std::shared_ptr<Exception> Clone() const { return std::make_shared<Exception>(*this); }
  // Throws a copy of the same dynamic kind.
  [[noreturn]] virtual void Rethrow() const { throw *this; }

  const std::string& message() const { return m_Message; }
  const char* what() const noexcept override { return m_Message.c_str(); }
  const std::shared_ptr<const Exception>& innerException() const { return m_Inner; }
  void set_innerException(std::shared_ptr<const Exception> inner) { m_Inner = std::move(inner); }
  const std::string& stackTrace() const { return m_StackTrace; }
  void set_stackTrace(std::string text) { m_StackTrace = std::move(text); }

  // The exception being handled right now as an engine exception: engine kinds keep their kind,
  // std::bad_alloc becomes OutOfMemoryException, other std::exception kinds keep their what().
  // Call only inside a catch block.
  static std::shared_ptr<Exception> Current();

 private:
  std::string m_Message;
  std::shared_ptr<const Exception> m_Inner;
  std::string m_StackTrace;
};

// Declares a kind deriving from Base with the given full type name.
#define ENGINE_EXCEPTION_KIND(Name, Base, FullName)                                             \
  class Name : public Base {                                                                    \
   public:                                                                                      \
    using Base::Base;                                                                           \
    std::string typeName() const override { return FullName; }                                  \
    std::shared_ptr<Exception> Clone() const override { return std::make_shared<Name>(*this); } \
    [[noreturn]] void Rethrow() const override { throw *this; }                                 \
  }

ENGINE_EXCEPTION_KIND(SystemException, Exception, "System.SystemException");

// Argument errors carry the parameter name apart from the message (the message is often a
// resource key such as "ArgumentOutOfRange_NeedNonNegNum").
class ArgumentException : public SystemException {
 public:
  explicit ArgumentException(std::string message = {}, std::string paramName = {},
                             std::shared_ptr<const Exception> inner = nullptr)
      : SystemException(std::move(message), std::move(inner)), m_ParamName(std::move(paramName)) {}
  const std::string& paramName() const { return m_ParamName; }
  std::string typeName() const override { return "System.ArgumentException"; }
  std::shared_ptr<Exception> Clone() const override { return std::make_shared<ArgumentException>(*this); }
  [[noreturn]] void Rethrow() const override { throw *this; }

 private:
  std::string m_ParamName;
};

// Parameter first, as the runtime's own constructors take them.
class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(std::string paramName = {}, std::string message = "ArgumentNull_Generic")
      : ArgumentException(std::move(message), std::move(paramName)) {}
  std::string typeName() const override { return "System.ArgumentNullException"; }
  std::shared_ptr<Exception> Clone() const override { return std::make_shared<ArgumentNullException>(*this); }
  [[noreturn]] void Rethrow() const override { throw *this; }
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(std::string paramName = {}, std::string message = "ArgumentOutOfRange_Generic")
      : ArgumentException(std::move(message), std::move(paramName)) {}
  std::string typeName() const override { return "System.ArgumentOutOfRangeException"; }
  std::shared_ptr<Exception> Clone() const override { return std::make_shared<ArgumentOutOfRangeException>(*this); }
  [[noreturn]] void Rethrow() const override { throw *this; }
};

// Raised by Dictionary-like Add on an existing key.
class DuplicateKeyException : public ArgumentException {
 public:
  explicit DuplicateKeyException(std::string key = {})
      : ArgumentException("An item with the same key has already been added. Key: " + key, "key") {}
  std::shared_ptr<Exception> Clone() const override { return std::make_shared<DuplicateKeyException>(*this); }
  [[noreturn]] void Rethrow() const override { throw *this; }
};

ENGINE_EXCEPTION_KIND(OutOfMemoryException, SystemException, "System.OutOfMemoryException");
ENGINE_EXCEPTION_KIND(NullReferenceException, SystemException, "System.NullReferenceException");
ENGINE_EXCEPTION_KIND(IndexOutOfRangeException, SystemException, "System.IndexOutOfRangeException");
ENGINE_EXCEPTION_KIND(FormatException, SystemException, "System.FormatException");
ENGINE_EXCEPTION_KIND(ArithmeticException, SystemException, "System.ArithmeticException");
ENGINE_EXCEPTION_KIND(OverflowException, ArithmeticException, "System.OverflowException");
ENGINE_EXCEPTION_KIND(KeyNotFoundException, SystemException, "System.Collections.Generic.KeyNotFoundException");
ENGINE_EXCEPTION_KIND(InvalidOperationException, SystemException, "System.InvalidOperationException");
ENGINE_EXCEPTION_KIND(NotSupportedException, SystemException, "System.NotSupportedException");
ENGINE_EXCEPTION_KIND(UnauthorizedAccessException, SystemException, "System.UnauthorizedAccessException");
ENGINE_EXCEPTION_KIND(IOException, SystemException, "System.IO.IOException");
ENGINE_EXCEPTION_KIND(FileNotFoundException, IOException, "System.IO.FileNotFoundException");
ENGINE_EXCEPTION_KIND(DirectoryNotFoundException, IOException, "System.IO.DirectoryNotFoundException");
ENGINE_EXCEPTION_KIND(EndOfStreamException, IOException, "System.IO.EndOfStreamException");
// Data that is not valid in its format (corrupt gzip header, bad checksum, LZMA data error).
ENGINE_EXCEPTION_KIND(InvalidDataException, SystemException, "System.IO.InvalidDataException");

class SocketException : public SystemException {
 public:
  explicit SocketException(int errorCode = 0, std::string message = {})
      : SystemException(std::move(message)), m_ErrorCode(errorCode) {}
  int errorCode() const { return m_ErrorCode; }
  std::string typeName() const override { return "System.Net.Sockets.SocketException"; }
  std::shared_ptr<Exception> Clone() const override { return std::make_shared<SocketException>(*this); }
  [[noreturn]] void Rethrow() const override { throw *this; }

 private:
  int m_ErrorCode;
};

}  // namespace engine
