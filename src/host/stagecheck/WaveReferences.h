// The templates a wave document names, checked one by one: those its objects
// are copies of, those its fields point at, and those its duplicators and bar
// generator build from. A wave that names one that is not there would build
// with a hole in it.
#pragma once

#include <string>
#include <vector>

namespace Kestrun::StageCheck {

// One line for each template `wavePath` needs that does not resolve; a
// document that is missing or not JSON is one line too.
std::vector<std::string> UnresolvedTemplates(const std::string& wavePath);

}  // namespace Kestrun::StageCheck
