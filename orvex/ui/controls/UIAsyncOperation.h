#pragma once
// Orvex::UIAsyncOperation: a class with no members, kept for the game code that names it.
namespace Orvex {

class UIAsyncOperation {};

}  // namespace Orvex
