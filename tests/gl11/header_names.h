// One list of gl11.h's names, expanded in one file compiled twice: once
// seeing the layer's header, once the system's.
#pragma once

#include <map>
#include <string>

namespace gl11_testing {

// Name to what it is: a constant's value, a type's or function's type.
using Declarations = std::map<std::string, std::string>;
Declarations LayerDeclarations();
Declarations SystemDeclarations();

}  // namespace gl11_testing
