#pragma once
// Generated pictures of the card-game match ("Match/<name>.png"): the card's face, rarity border,
// stat plates, spell, bonus, boost and merge marks, the attack and shield flashes, the dead cover,
// the slot frame, the trail's head and sparks, the critical-hit burst, the badge parts (back,
// result marks, attack icon, bar), the result panel, the spell band and small discs. All are white
// shapes (some two-toned with grey) on a transparent ground: the screen tints them with palette
// colours, so one picture serves every rarity, seat and result.

#include <filesystem>

namespace assetgen {

// Writes the match's pictures under out; returns the number of failures (each logged).
int WriteMatchPictures(const std::filesystem::path& out);

}  // namespace assetgen
