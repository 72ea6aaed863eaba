#pragma once
// The fight of one seat against its paired opponent, decided at once with every random roll on
// copies of the two boards and written down as replay commands: the lines that every client plays
// back (FightReplayReader) so that every client shows the same fight. Offline every seat computes
// its own fight; online only the master does, for every seat.
//
// Replay commands — an array of text lines, "my" side being the computing seat's:
//   line 0          spell line: <my idioms>;<my tangos>;<his idioms>;<his tangos>;<mf><hf>
//                   mf/hf "1" when that side has spell defence (factor below 1), else "0";
//                   the whole line is "" when either board is empty
//   per turn        <turn>                turn number, 1-based, decimal
//                   <myHeal>;<hisHeal>    heal per living card, decimal (present also when 0)
//                   attack lines, one per attack step: one or two records back to back,
//                   mine first: <side><attacker> <defender> <damage> <crit>;
//                   side "0" mine / "1" his, crit "1" critical / "0" not
//   last            <myLoss> <hisLoss>    hit points the two players lose, decimal integers
//   A section is a run of entries:
//   idiom entry     <wordID>$ then <index>%<damage>$ per defender alive when cast, then #
//   tango entry     <wordID>$<index>%<damage>$#
//   cut tango entry <wordID>$   (no defender alive: ends the section; later tango words are not cast)
//   Indexes are positions in the side's board list at the time of the call. Damage is the armour-
//   reduced hit as a float32, written in the "C" locale as the shortest text that reads back to the
//   same float (std::to_chars), so every client gets the same hit points. Word ids are
//   WordInstant::ID without rich-text tags.
//
// The spell-defence factor 1 - level x 10 % is floored at 0: from ten levels on a spell deals 0
// (unfloored it would turn negative and heal the target in the computation only).
//
// Main thread only; the seats' real cards are never changed (only their copies' hit points).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/KanjiCard.h"
#include "content/DataBaseManager.h"

class MatchUserRecord;

enum class LocalSeat { No, Yes };

struct PreCalculatedFight {
    std::vector<std::string> commands;
    int myLost = 0;  // the result line's numbers
    int hisLost = 0;
    std::vector<KanjiCardRef> myCopies;  // the copies as the fight left them
    std::vector<KanjiCardRef> hisCopies;
};

class KanjiBoardGameFight {
public:
    KanjiBoardGameFight() = delete;

    // The user's record, installed by the layer that owns it; none: no learnt word is recorded.
    static inline MatchUserRecord* UserRecord = nullptr;

    // The fight of seat myIndex against seat opponentIndex of AllPlayerInfo. On the local user's
    // seat (and only there) the words its board spells are recorded as learnt first. A seat that
    // does not exist fights with an empty board.
    static PreCalculatedFight PreCalculateRound(int myIndex, int opponentIndex, LocalSeat localSeat);
    // The idiom section of the attackers; lowers the defenders' hit points.
    static std::string PreCalculateSpell4Cast(const std::vector<KanjiCardRef>& attackers,
                                              const std::vector<KanjiCardRef>& defenders, float defPercent,
                                              const std::vector<std::string>& boostedWords);
    // The tango section; one random living defender per word.
    static std::string PreCalculateSpell2Cast(const std::vector<KanjiCardRef>& attackers,
                                              const std::vector<KanjiCardRef>& defenders, float defPercent,
                                              const std::vector<std::string>& boostedWords);
    // True with a chance of `proper` percent; no draw at 0 or below.
    static bool GetProper(int proper);
    // Records the words of a kanji not learnt before in this match nor at the top level already,
    // through UserRecord->UpdatePairLevel; a word whose update returns -1 is not recorded.
    static void SetLearntWord(const std::string& kanji,
                              const OrderedMap<std::string, OrderedMap<std::string, int>>* kanjiData,
                              const std::vector<WordRef>& words);
    static std::vector<KanjiCardRef> CloneCardList(const std::vector<KanjiCardRef>& list);
    // Spell-defence factor of a seat's defence level, floored at 0.
    static float SpellDefence(int level);
    // The text of a damage value as written in the commands.
    static std::string FormatDamage(float damage);
};
