#pragma once
// The pure rules of the start-up road, kept apart from the screens so each can be checked alone:
// where a signed-in user goes first, the user-name check, which avatar button a stored option
// stands for, the repair of two options that other screens index with, and the reminder's texts
// and fire time.

#include <chrono>
#include <string>
#include <string_view>

#include "services/Auth.h"

class KanjiInstant;

namespace startup {

// A password account whose address is not verified must verify before it gets in. Decided from
// the user itself as well as from the local flag: the flag lives in a file that a reinstall loses,
// and a quit on the verification panel leaves it unsaved. A guest that linked an address on this
// device (`linkRecorded`, kept in the same file) is let in: a link mails nothing, so the gate would
// shut the user out of the record they kept by linking, for good if the address was mistyped.
bool NeedsEmailVerification(const services::User& user, bool isEmailTypeAccount, bool linkRecorded);

// The text key of the first rule the typed name breaks, or "" when it passes. The length counts
// the text as typed (blanks included) in characters; the rest looks at the trimmed text.
std::string CheckUserName(std::string_view typed);
// The typed name without the blanks at its ends.
std::string TrimName(std::string_view typed);

// The 0-based avatar button for the stored Avatar option. A value that is not a number, is 0 or
// less, or has no button falls back to FALLBACK_AVATAR_BUTTON, so the grid is never indexed past
// its end.
inline constexpr int FALLBACK_AVATAR_BUTTON = 45;
int AvatarButtonFor(std::string_view avatarOption, int buttonCount);

// NotificationTime: an hour 0..23, or "-1" for off; anything else reads as the default hour.
std::string ValidNotificationTime(std::string_view value);
// CurrentProgressGrade: 0..5; anything else reads as "0" (no plan).
std::string ValidProgressGrade(std::string_view value);

// The reminder's title and text in the current language.
std::string ReminderTitle(const KanjiInstant& kanji);
std::string ReminderText(const KanjiInstant& kanji);
// Tomorrow (local date of `now` plus one day) at `hour`:00:00 local time, for a zone
// `utcOffsetSeconds` east of UTC.
std::chrono::system_clock::time_point ReminderFireTime(std::chrono::system_clock::time_point now,
                                                       long utcOffsetSeconds, int hour);

}  // namespace startup
