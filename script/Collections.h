#pragma once
// Registration of the host collection and string classes: ListInt, DictIntStr and String, one
// step each, in that order.
#include "script/Bind.h"

namespace script {

void BindListInt(Binder& b);
void BindDictIntStr(Binder& b);
void BindString(Binder& b);

}  // namespace script
