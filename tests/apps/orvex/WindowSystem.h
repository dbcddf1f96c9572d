#pragma once
// What a desktop's window manager does to the runner's window, through the X server itself: read
// a window's title, and ask it to close as a title bar's close button does.
#include <optional>
#include <string>

namespace window_system {

// The title of the first top-level window on `display` whose title starts with `prefix`.
std::optional<std::string> TitleOf(const std::string& display, const std::string& prefix);
// Sends that window the close request a window manager sends for its close button
// (WM_PROTOCOLS with WM_DELETE_WINDOW). False when no such window exists.
bool AskToClose(const std::string& display, const std::string& prefix);

}  // namespace window_system
