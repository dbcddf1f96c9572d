#pragma once

#include "script/Bind.h"

namespace Orvex {

// Registration steps for the script names Orvex.UIScroller, Orvex.UITableView,
// Orvex.UITableViewCellTrigger and Orvex.UITableViewCell, in that order of the custom class list.
void BindUIScroller(script::Binder& b);
void BindUITableView(script::Binder& b);
void BindUITableViewCellTrigger(script::Binder& b);
void BindUITableViewCell(script::Binder& b);

}  // namespace Orvex
