/*
 * Works out a row member's place from the row's origin, tuning and index alone, keeping no state.
 * The sideways and height curves are computed up front and the shape then picks which of them to
 * add.
 */
#include "encounters/E_LineShape.h"

#include <cmath>

namespace Kestrun {

bool IsJumpShape(E_LineShape shape) {
    return shape == E_LineShape::JUMP || shape == E_LineShape::JUMP_L || shape == E_LineShape::JUMP_R;
}

std::optional<glm::vec3> RowMemberPosition(const RowLine& line, const glm::vec3& o, int32_t i) {
    const float fi = static_cast<float>(i);
    const float a = line.amplitude;
    const float w = line.waveLength;
    const float d = line.interval;
    // A bow: starts on the line, swings out to 3·A and comes back.
    const float bow = a * 1.5f * std::cos(0.8f * fi / w) - a * 1.5f;
    // An arc of 15 degrees per member when W is 1, 7·A high.
    const float arc = a * 7.f * std::sin(0.2617994f * fi / w);
    // Arc rows are spaced 0.1 wider per member: with d at 1, member 3 stands 3.3 ahead instead of
    // 3.
    const float arcZ = o.z + (d + 0.1f) * fi;
    switch (line.shape) {
        case E_LineShape::STRAIGHT:
            return glm::vec3(o.x, o.y, o.z + d * fi);
        case E_LineShape::S_LEFT:
            // The bow is zero or negative for a positive amplitude, so adding it moves towards
            // smaller x. With A and W at 1, member 4 stands about 3 to that side.
            return glm::vec3(o.x + bow, o.y, o.z + d * fi);
        case E_LineShape::S_RIGHT:
            return glm::vec3(o.x - bow, o.y, o.z + d * fi);
        case E_LineShape::JUMP:
            return glm::vec3(o.x, o.y + arc, arcZ);
        case E_LineShape::JUMP_L:
            return glm::vec3(o.x - 0.5f * fi * line.waveLengthHori, o.y + arc, arcZ);
        case E_LineShape::JUMP_R:
            return glm::vec3(o.x + 0.5f * fi * line.waveLengthHori, o.y + arc, arcZ);
        case E_LineShape::S_LEFT_SIN:
            // Unlike the bow, this swings to both sides of the line, up to 1.5·A each way.
            return glm::vec3(o.x + a * 1.5f * std::sin(-0.8f * fi / w), o.y, o.z + d * fi);
        case E_LineShape::S_RIGHT_SIN:
            return glm::vec3(o.x + a * 1.5f * std::sin(0.8f * fi / w), o.y, o.z + d * fi);
        case E_LineShape::NONE:
            break;
    }
    return std::nullopt;
}

}  // namespace Kestrun
