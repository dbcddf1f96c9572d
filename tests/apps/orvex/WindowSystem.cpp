/*
 * Talks to an X server directly to find a window by the start of its title, then either reports
 * the full title or posts a close request. Both entry points open a connection of their own,
 * search the root's children through Find, and drop the connection on return, so no state lasts
 * between calls. A display that can't be opened and a title that isn't found give the same empty
 * or false result.
 */
#include "WindowSystem.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace window_system {

namespace {

// Owns one display connection for the length of a call. Copying is deleted because two owners
// would close the same Display twice. XOpenDisplay returns null on failure, so get() must be
// checked before use.
class Connection {
 public:
  explicit Connection(const std::string& display) : m_Display(XOpenDisplay(display.c_str())) {}
  ~Connection() {
    if (m_Display) XCloseDisplay(m_Display);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* get() const { return m_Display; }

 private:
  Display* m_Display;
};

std::string NameOf(Display* d, Window w) {
  XTextProperty property{};
  std::string name;
  // A window without a name leaves the result empty. The bytes are copied by nitems with no change
  // of encoding, then Xlib's buffer is freed.
  if (XGetWMName(d, w, &property) && property.value) {
    name.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  }
  return name;
}

// Top-level windows only: with no window manager running they are the root's children.
std::optional<Window> Find(Display* d, const std::string& prefix, std::string* title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    const std::string name = NameOf(d, children[i]);
    // A title shorter than the prefix can't match, while an empty prefix matches the first child,
    // named or not.
    if (name.compare(0, prefix.size(), prefix) == 0) {
      found = children[i];
      if (title) *title = name;
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

std::optional<std::string> TitleOf(const std::string& display, const std::string& prefix) {
  Connection c(display);
  if (!c.get()) return std::nullopt;
  std::string title;
  if (!Find(c.get(), prefix, &title)) return std::nullopt;
  return title;
}

bool AskToClose(const std::string& display, const std::string& prefix) {
  Connection c(display);
  if (!c.get()) return false;
  const std::optional<Window> w = Find(c.get(), prefix, nullptr);
  if (!w) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = *w;
  e.xclient.message_type = XInternAtom(c.get(), "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(c.get(), "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  // That client decides what to do, so a true result means the request was sent, not that the
  // window closed.
  XSendEvent(c.get(), *w, False, NoEventMask, &e);
  XFlush(c.get());
  return true;
}

}  // namespace window_system
