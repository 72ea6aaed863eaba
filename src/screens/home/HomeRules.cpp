/*
 * Computes the home screen's decisions and texts from plain values, keeping no state between
 * calls. The longest path is the suggestion search: it takes each held kanji's look-alike text,
 * splits it into characters, drops the held and unknown ones and compares grades to choose a pair.
 * The caller supplies the held test and the table lookup as functions, so the search itself knows
 * no store.
 */
#include "screens/home/HomeRules.h"

#include "engine/Browser.h"

#include <algorithm>
#include <set>

#include "content/KanjiInstant.h"

namespace home {

int GetSlots(int allSlots, int gold, int price, int held) {
    // A price of 0 or less buys nothing, which also avoids dividing by zero. With 10 slots, 250
    // gold, a price of 100 and 9 held, the result is 10 + 2 - 9 = 3. It turns negative when more
    // are held than the total allows.
    return allSlots + (price > 0 ? gold / price : 0) - held;
}

DailyTasksShown ReadDailyTasks(std::string_view step) {
    DailyTasksShown shown;
    const std::size_t dash = step.find('-');
    const std::string_view flags =
        dash == std::string_view::npos ? std::string_view{} : step.substr(dash + 1);
    // With all five done the counter stays empty, as the panel is hidden anyway.
    if (flags == "11111") {
        shown.panelShown = false;
        return shown;
    }
    // Covers a step without a dash too, and guards the indexing of five flags below. "10110" after
    // the dash gives "3/5".
    if (flags.size() < 5) {
        shown.counter = "0/5";
        return shown;
    }
    const auto count = std::count(flags.begin(), flags.end(), '1');
    shown.counter = std::to_string(count) + "/5";
    for (std::size_t i = 0; i < shown.done.size(); ++i)
        shown.done[i] = flags[i] == '1';
    return shown;
}

std::string PoolsText(const std::vector<int>& pools) {
    std::string text;
    for (int pool : pools) {
        if (!text.empty())
            text += ',';
        text += RoomLevelText(pool);
    }
    return text;
}

std::string RoomLevelText(int level) {
    return level == 0 ? "All" : "N" + std::to_string(level);
}

bool ClosedToday(std::string_view stored, int todayStamp) {
    return stored == std::to_string(todayStamp);
}

bool IsWebLink(std::string_view url) {
    // The one rule of the app for links that may be opened (push messages use it too).
    return engine::Browser::IsAllowed(url);
}

bool IsFourByThree(int width, int height) {
    // Expects the shorter side as width. Rounding down lets near matches pass: 1024 x 1366 gives
    // 341 on both sides.
    return width / 3 == height / 4;
}

std::string LookAlikeText(const KanjiInstant& kanji) {
    for (const std::string& similar : kanji.Similar()) {
        if (similar.empty())
            continue;
        // The shortest match of "\[.*?\]" removed; an unclosed "[" stays as it stands.
        std::string out;
        // "A[b]C" copies "A", jumps behind the "]" and then copies "C", giving "AC". Only the
        // first non-empty entry counts, even if nothing is left of it.
        std::size_t at = 0;
        while (at < similar.size()) {
            const std::size_t open = similar.find('[', at);
            if (open == std::string::npos) {
                out += similar.substr(at);
                break;
            }
            const std::size_t close = similar.find(']', open + 1);
            if (close == std::string::npos) {
                out += similar.substr(at);
                break;
            }
            out += similar.substr(at, open - at);
            at = close + 1;
        }
        return out;
    }
    return {};
}

std::vector<std::string> CodePoints(std::string_view text) {
    std::vector<std::string> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The first UTF-8 byte tells the length: 0xE6 means 3 bytes. The limit on the next line
        // keeps a cut-off last character inside the text.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        length = std::min(length, text.size() - i);
        std::string point(text.substr(i, length));
        i += length;
        if (point == " " || point == "\t" || point == "\n" || point == "\r")
            continue;
        points.push_back(std::move(point));
    }
    return points;
}

int GradeOf(const KanjiInstant& kanji) {
    return kanji.SValues().Number(KanjiInstant::GradeType);
}

Suggestion FindSuggestion(const std::vector<KanjiRef>& bases,
                          const std::function<bool(const std::string&)>& held,
                          const std::function<KanjiRef(const std::string&)>& lookup) {
    Suggestion choice;
    std::set<const KanjiInstant*> taken;
    for (const KanjiRef& base : bases) {
        // Skips null entries and a base listed twice, compared by object, not by character.
        if (!base || !taken.insert(base.get()).second)
            continue;
        const std::string text = LookAlikeText(*base);
        for (const std::string& c : CodePoints(text)) {
            if (c == base->Kanji() || held(c))
                continue;
            KanjiRef s = lookup(c);
            if (!s)
                continue;
            const int gs = GradeOf(*s);
            const int gk = GradeOf(*base);
            if (gs == gk)
                return {s, base};  // a) the same grade ends the search
            if (!choice.suggested) {
                choice = {s, base};  // b)
                continue;
            }
            // Lower numbers are harder. For c), N5 beside a base of N4 gives way to N2 beside N3.
            // For d), N2 beside N5 gives way to N3 beside N4. Once a choice is exactly one grade
            // harder than its base, only a same-grade pair can replace it.
            const int gs2 = GradeOf(*choice.suggested);
            const int gk2 = GradeOf(*choice.related);
            if (gs2 > gk2 && gs < gk)
                choice = {s, base};  // c) a step up in place of an easier one
            else if (gk2 - gs2 >= 2 && gk - gs == 1)
                choice = {s, base};  // d) one grade up in place of two or more
        }
    }
    return choice;
}

}  // namespace home
