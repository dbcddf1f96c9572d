#pragma once
// How the value types show in tostring.
#include <initializer_list>
#include <string>

namespace script {

// "(1.000000, 2.000000)": every component with six decimals, as the engine has always shown them.
std::string Components(std::initializer_list<float> values);

}  // namespace script
