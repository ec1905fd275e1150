// The small enumerations the run shares: what a contact touched, what kind of
// unit a designer placed, camps, where an effect sits on a unit, and the
// phases of the game and of the player.
#pragma once

#include <cstdint>

#include "engine/Reflect.h"

namespace Kestrun {

// The values are written out, so adding an entry in the middle does not renumber the others. The
// name table at the end of the file repeats them, and a new entry belongs in both places.
enum class BattleObjectType : int32_t { NONE = 0, PLAYER = 1, ENEMY = 2, BULLET = 3, ITEM = 4, TRACK = 5 };

// Only NONE and PLAYER share their numbers with BattleObjectType: 2 is E_BASIC here but ENEMY
// there, so the two cannot be cast into each other.
enum class E_UnitType : int32_t {
    NONE = 0,
    PLAYER = 1,
    E_BASIC = 2,
    E_ELITE = 3,
    E_BOSS = 4,
    E_PORTAL = 5,
    E_PORTAL_OUT = 6,
    E_FINISHLINE = 7,
    E_JUMPPAD = 8,
    E_SPIKE = 9
};

// Zero is ALLY, unlike the other enumerations here, where zero is NONE; a zero-initialised camp is
// therefore an ally and not neutral.
enum class E_Camp : int32_t { ALLY = 0, ENEMY = 1, NONE = 2 };

enum class E_PosRef : int32_t { NONE = 0, PIVOT = 1, BODY = 2 };

// BattleManager counts RUNNING, ENDGAME and ENDGAME_CLIMAX as running. DEAD has the highest number
// but is no later step of a won run: it leads to RESULT_DIA_CALCULATE as well.
enum class E_GamePhase : int32_t {
    NONE = 0,
    LOBBY = 1,
    RUNNING = 2,
    ENDGAME = 3,
    ENDGAME_CLIMAX = 4,
    ENDGAME_FINISH = 5,
    RESULT_DIA_CALCULATE = 6,
    WAIT_FOR_NEXT_STAGE = 7,
    DEAD = 8
};

// The right and left wall phases run in parallel, each left value being the right one plus 3.
enum class E_PlayerPhase : int32_t {
    NONE = 0,
    READY_TO_RUN = 1,
    RUNNING = 2,
    JUMPPING = 3,
    JUMPPING_ILSUM = 4,
    WALL_RIDING_R_ENTER = 5,
    WALL_RIDING_R_ING = 6,
    WALL_RIDING_R_EXIT = 7,
    WALL_RIDING_L_ENTER = 8,
    WALL_RIDING_L_ING = 9,
    WALL_RIDING_L_EXIT = 10,
    GRINDRAIL = 11,
    GRINDRAIL_EXIT = 12,
    VICTORY = 13,
    DEAD = 14
};

}  // namespace Kestrun

// These tables stand outside the namespace, so the names are written in full.
ENGINE_ENUM_NAMES(Kestrun::BattleObjectType, {Kestrun::BattleObjectType::NONE, "NONE"},
                  {Kestrun::BattleObjectType::PLAYER, "PLAYER"}, {Kestrun::BattleObjectType::ENEMY, "ENEMY"},
                  {Kestrun::BattleObjectType::BULLET, "BULLET"}, {Kestrun::BattleObjectType::ITEM, "ITEM"},
                  {Kestrun::BattleObjectType::TRACK, "TRACK"});
ENGINE_ENUM_NAMES(Kestrun::E_UnitType, {Kestrun::E_UnitType::NONE, "NONE"},
                  {Kestrun::E_UnitType::PLAYER, "PLAYER"}, {Kestrun::E_UnitType::E_BASIC, "E_BASIC"},
                  {Kestrun::E_UnitType::E_ELITE, "E_ELITE"}, {Kestrun::E_UnitType::E_BOSS, "E_BOSS"},
                  {Kestrun::E_UnitType::E_PORTAL, "E_PORTAL"},
                  {Kestrun::E_UnitType::E_PORTAL_OUT, "E_PORTAL_OUT"},
                  {Kestrun::E_UnitType::E_FINISHLINE, "E_FINISHLINE"},
                  {Kestrun::E_UnitType::E_JUMPPAD, "E_JUMPPAD"}, {Kestrun::E_UnitType::E_SPIKE, "E_SPIKE"});
ENGINE_ENUM_NAMES(Kestrun::E_Camp, {Kestrun::E_Camp::ALLY, "ALLY"}, {Kestrun::E_Camp::ENEMY, "ENEMY"},
                  {Kestrun::E_Camp::NONE, "NONE"});
ENGINE_ENUM_NAMES(Kestrun::E_PosRef, {Kestrun::E_PosRef::NONE, "NONE"}, {Kestrun::E_PosRef::PIVOT, "PIVOT"},
                  {Kestrun::E_PosRef::BODY, "BODY"});
