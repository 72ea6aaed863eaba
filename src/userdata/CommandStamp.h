#pragma once
// The command stamp "yyyyMMddHHmmssfff" of the command keys. The server accepts each stamp of a key
// once, so two commands of one frame (two paid unlocks completing together) must not share one:
// every stamp of the run is later than the one before, by a millisecond when the clock has not moved.

#include <optional>
#include <string>

#include "core/Helper.h"

namespace commandstamp {

// The next stamp after `previous` (17 digits, or "" for none) for the clock reading `now`.
std::string Next(const LocalDateTime& now, const std::string& previous);

// The next stamp of the run, from Helper::Now.
std::string Take();

}  // namespace commandstamp
