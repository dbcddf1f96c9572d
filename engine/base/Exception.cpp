/*
 * Turns whatever exception is being handled into a shared engine exception by rethrowing it and
 * sorting it by type.
 */
#include "engine/base/Exception.h"

#include <new>

namespace engine {

Exception::Exception(std::string message, std::shared_ptr<const Exception> inner)
    : m_Message(std::move(message)), m_Inner(std::move(inner)) {}

std::shared_ptr<Exception> Exception::Current() {
  try {
    // With no exception being handled, a bare throw ends the program through std::terminate.
    throw;
  } catch (const Exception& e) {
    return e.Clone();
  } catch (const std::bad_alloc&) {
    return std::make_shared<OutOfMemoryException>("Insufficient memory to continue the execution of the program.");
  } catch (const std::exception& e) {
    return std::make_shared<SystemException>(e.what());
  } catch (...) {
    return std::make_shared<Exception>("Unknown error");
  }
}

}  // namespace engine
