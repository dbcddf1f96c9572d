#pragma once
// The click sound of the controls: UIButton plays "ui_click" through this hook on every press.
// It does nothing until the game module installs its audio manager's PlaySound here; tests
// install a fake. Main thread only.
#include <functional>
#include <string>

namespace Orvex::ClickSound {

using Player = std::function<void(const std::string& sound)>;

// Installs the player; an empty one restores the silent default.
void SetPlayer(Player player);
void Play(const std::string& sound);

}  // namespace Orvex::ClickSound
