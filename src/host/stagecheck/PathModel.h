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
// - a jump pad throws the player into its move as the game moves the body
//   (units the body clears are not touched; a new pad cuts the running move
//   off):
//   the jump: one second, seven units high, 1.2 times the run speed;
//   the flash strike: 0.9 s, three units high, from 1.2 times the run speed
//   slowing by half the run speed over the leap;
//   the wall ride: 0.15 s at the run speed out to the wall and up to its
//   height, along the wall at 1.3 times the run speed without steering until
//   the next wall-ride end, then 0.6 s back down at the run speed drifting
//   seven units a second toward the track's middle, steering again;
// - a grind rail's start takes on a body that touches it (not one held on
//   a rail already) and cuts off the running move; the body follows the
//   rail's curve as the game moves it (see RailRide.h), without steering,
//   touching what the curve runs into, then hops off and steers again; a
//   jump pad touched on the way cuts the ride off;
// - a body touching a fall zone (on the track over a stretch without
//   track) falls: that way ends there;
// - an entry portal crossed at its level or above moves the player to the
//   other dimension, an exit portal back, to the wave's portal object + 8
//   (or the same z when the wave names none); the normal track already
//   passed is not met again;
// - the boss is met whatever the place across the track.
#pragma once

#include "host/stagecheck/StageFacts.h"
#include "run/Player.h"

namespace Kestrun::StageCheck {

struct PathResult {
    bool bossReached = false;
    int bestLevel = 0;  // the best level on meeting the boss, when reached
};

struct PathModelSettings {
    float rowDepth = 1.f;   // units closer than this along z are one row
    float laneStep = 0.5f;  // places across the lane tried besides the units' own
    float jumpSeconds = Player::jumpDuration;
    float jumpHeight = Player::jumpHeight;
    float jumpForwardRate = 1.2f;  // of the run speed
    float strikeSeconds = Player::jumpDuration_Ilsum;
    float strikeHeight = Player::jumpHeight_Ilsum;
    float strikeForwardRate = 1.2f;  // of the run speed at the pad,
    float strikeSlowdown = 0.5f;     // less this share of it by the landing
    float wallEnterSeconds = Player::enterDuration;
    float wallExitSeconds = Player::exitDuration;
    float wallHeight = Player::wallRidingCenterY;
    float wallOutset = Player::kWallRideOutset;  // past the lane's edge
    float wallForwardRate = 1.3f;                // of the run speed, on the wall
    float wallExitDrift = 7.f;                   // units a second toward the middle
    float returnOffsetZ = 8.f;                   // past the portal object when leaving the other dimension
};

PathResult BestLevelAtBoss(const StageFacts& stage, const PathModelSettings& settings = {});

}  // namespace Kestrun::StageCheck
