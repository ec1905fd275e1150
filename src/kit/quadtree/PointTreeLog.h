// The log lines of the point quadtree, kept out of the cell template so that
// every user of the tree does not pull in text formatting.
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace Quillnest::Util::Quadtree {

// "(x, y)" with two decimals, the way positions read in the tree's messages.
std::string FormatPosition(glm::vec2 pos);

void LogAddOutsideBounds(glm::vec2 pos);
void LogDepthLimitTooSmall(int depthLimit);
void LogDepthLimitTooLarge(int depthLimit, int cappedTo);

}  // namespace Quillnest::Util::Quadtree
