#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for the script names Orvex.Language, Orvex.Locale and
// LocalizationController.
void BindLanguage(script::Binder& b);
void BindLocale(script::Binder& b);
void BindLocalizationController(script::Binder& b);

}  // namespace Orvex
