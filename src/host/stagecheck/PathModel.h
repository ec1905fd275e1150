// The best level a player can bring to the boss, over every way down the
// track. The model, stated so it can be argued with:
// - the player runs at the run speed and steers sideways at most at the
//   steering speed (the game's keyboard steering), within the lane;
// - units less than a metre apart along the track form one row; in a row
//   the player touches what its contact box overlaps at the place it chose,
//   so a row across the track is a choice of one place;
// - a touch is one contact as the game decides it (win, blow, kill point,
//   or the damage of a loss; no push-back, no invincible time);
// - a slider may stand anywhere on its rail when the player arrives;
// - a jump pad throws the player into the jump (one second, seven units
//   high, 1.2 times the run speed); units the body clears are not touched;
// - an entry portal crossed at its level or above moves the player to the
//   other dimension, an exit portal back, to the wave's portal object + 8
//   (or the same z when the wave names none); the normal track already
//   passed is not met again;
// - the boss is met whatever the place across the track.
#pragma once

#include "host/stagecheck/StageFacts.h"

namespace Kestrun::StageCheck {

struct PathResult {
    bool bossReached = false;
    int bestLevel = 0;  // the best level on meeting the boss, when reached
};

struct PathModelSettings {
    float rowDepth = 1.f;   // units closer than this along z are one row
    float laneStep = 0.5f;  // places across the lane tried besides the units' own
    float jumpSeconds = 1.f;
    float jumpHeight = 7.f;
    float jumpForwardRate = 1.2f;  // of the run speed
    float returnOffsetZ = 8.f;     // past the portal object when leaving the other dimension
};

PathResult BestLevelAtBoss(const StageFacts& stage, const PathModelSettings& settings = {});

}  // namespace Kestrun::StageCheck
