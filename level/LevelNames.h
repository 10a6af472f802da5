#pragma once

#include <string_view>

// Object names the level's rules tell things apart by. The level scenes give these names to
// their objects; a misspelt name there makes a goal or a hazard that never fires.
namespace levelnames {

// The part of the player's vehicle that goals and forbidden zones answer to: the trailer's
// rear deck, so the load has to come along.
inline constexpr std::string_view kVehicle = "BoxCollider";
// The level's ground, where a fallen load lands.
inline constexpr std::string_view kGround = "Terrain";
// The forbidden zones.
inline constexpr std::string_view kForbiddenZone = "yasak";

}  // namespace levelnames
