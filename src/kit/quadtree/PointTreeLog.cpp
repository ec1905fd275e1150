/*
 * Formats the quadtree's error messages and sends them to the engine log; refusing a point or
 * substituting a depth is left to the callers.
 */
#include "kit/quadtree/PointTreeLog.h"

#include <cstdio>
#include <string>

#include "engine/Log.h"

namespace Quillnest::Util::Quadtree {

std::string FormatPosition(glm::vec2 pos) {
    // Sized for the largest floats: each prints as up to 43 characters with sign and decimals, so
    // both plus punctuation and terminator need 91.
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(pos.x), static_cast<double>(pos.y));
    return text;
}

void LogAddOutsideBounds(glm::vec2 pos) {
    engine::Log::Error("[Quillnest.Util.Quadtree.Node.Add] 정보를 추가하지 못했습니다. pos: " +
                       FormatPosition(pos));
}

void LogDepthLimitTooSmall(int depthLimit) {
    engine::Log::Error(
        "[Quillnest.Util.Quadtree.PointTree] 깊이 제한은 1 이상이어야 합니다. 1 을 사용합니다. depthLimit: " +
        std::to_string(depthLimit));
}

void LogDepthLimitTooLarge(int depthLimit, int cappedTo) {
    engine::Log::Error("[Quillnest.Util.Quadtree.PointTree] 깊이 제한이 너무 큽니다. " +
                       std::to_string(cappedTo) +
                       " 으로 줄입니다. depthLimit: " + std::to_string(depthLimit));
}

}  // namespace Quillnest::Util::Quadtree
