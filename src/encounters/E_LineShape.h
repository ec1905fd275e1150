// The shapes a row of enemies or items is laid out along, and where member i
// of such a row stands.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/EnumNames.h"

namespace Kestrun {

enum class E_LineShape : int32_t {
    NONE = 0,
    STRAIGHT = 1,
    S_LEFT = 2,
    S_RIGHT = 3,
    JUMP = 4,
    JUMP_L = 5,
    JUMP_R = 6,
    S_LEFT_SIN = 7,
    S_RIGHT_SIN = 8
};

// The row's tuning as a designer sets it on a duplicator.
struct RowLine {
    E_LineShape shape = E_LineShape::STRAIGHT;
    float amplitude = 1.f;       // A: sideways swing or arc height
    float waveLength = 1.f;      // W: members per unit of phase
    float waveLengthHori = 1.f;  // Wh: sideways step of the leaning arcs
    float interval = 1.f;        // d: spacing along z
};

// True for the three arc shapes, whose placed enemy only marks the start.
bool IsJumpShape(E_LineShape shape);

// World position of member `i` (the placed object is member 0) of a row
// headed at `origin`; no position for NONE, whose members stay where made.
std::optional<glm::vec3> RowMemberPosition(const RowLine& line, const glm::vec3& origin, int32_t i);

}  // namespace Kestrun

ENGINE_ENUM_NAMES(Kestrun::E_LineShape, {Kestrun::E_LineShape::NONE, "NONE"},
                  {Kestrun::E_LineShape::STRAIGHT, "STRAIGHT"}, {Kestrun::E_LineShape::S_LEFT, "S_LEFT"},
                  {Kestrun::E_LineShape::S_RIGHT, "S_RIGHT"}, {Kestrun::E_LineShape::JUMP, "JUMP"},
                  {Kestrun::E_LineShape::JUMP_L, "JUMP_L"}, {Kestrun::E_LineShape::JUMP_R, "JUMP_R"},
                  {Kestrun::E_LineShape::S_LEFT_SIN, "S_LEFT_SIN"},
                  {Kestrun::E_LineShape::S_RIGHT_SIN, "S_RIGHT_SIN"});
