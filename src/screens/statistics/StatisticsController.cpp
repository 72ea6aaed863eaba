/*
 * Fills the statistics screen from data that is already in memory. Start calls the Show methods
 * one after another; they take their numbers and titles from the functions in `statistics` and
 * write them into labels, sliders and images. ShowRanks must come before ShowUserRank, which reads
 * the `ranks` it stores. ShowTodayKanji likewise keeps the list that ShowKanjiLearntToday later
 * hands to the kanji list screen. The layout's fields may be null, and the part that needs a
 * missing one is skipped.
 */
#include "screens/statistics/StatisticsController.h"

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "core/ColorManager.h"
#include "core/GameManager.h"
#include "core/Helper.h"
#include "core/ScreenManager.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "userdata/FireBaseManager.h"

namespace {

// Returns null when the parent, the named child or its Text is missing. SetText ignores null, so
// the two can be chained: a row template without one of its labels loses that text and nothing
// else.
engine::Text* LabelOf(engine::Object* parent, std::string_view name) {
    engine::Object* o = parent ? parent->Find(name) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void SetText(engine::Text* label, const std::string& text) {
    if (label != nullptr)
        label->text = text;
}

// A global value; a missing one reads as "0".
std::string World(const std::string& key) {
    const std::string* value = FireBaseManager::WorldData().Find(key);
    return value ? *value : "0";
}

// Wraps the text in a colour tag, so the label that receives it has to interpret rich text.
std::string Primary(const std::string& text) {
    return "<color=" + ColorManager::Hex_Primary + ">" + text + "</color>";
}

// The components of a kind under `root`, in depth-first order.
template <typename T>
void Collect(engine::Object* root, std::vector<T*>& out) {
    // A child is added before its own descendants, and `root` itself is not looked at. ShowRanks
    // and ShowTopPlayers match texts and badges to this order by index, so moving an object in the
    // layout changes what it receives.
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::Object* child = root->GetChild(i);
        if (T* c = child->GetComponent<T>())
            out.push_back(c);
        Collect(child, out);
    }
}

}  // namespace

void StatisticsController::Start() {
    ShowGradeRows();
    ShowScores();
    ShowTodayKanji();
    ShowRanks();
    ShowUserRank();
    ShowTopPlayers();
}

// Copies one row template per grade, N5 first, and then the total row, all into the same panel.
// Either template may be missing without affecting the other. The copies are activated one by one,
// so the templates themselves can stay hidden.
void StatisticsController::ShowGradeRows() {
    if (panelKanjiStatus == nullptr)
        return;
    const auto& kanji = DataBaseManager::KanjiList;
    if (gradeRowTemplate != nullptr) {
        for (int g = 5; g >= 1; --g) {
            const statistics::GradeCount count = statistics::CountGrade(kanji, g);
            engine::Object* row = engine::Instantiate(*gradeRowTemplate, panelKanjiStatus);
            row->SetName("RowN" + std::to_string(g));
            row->SetActive(true);
            // With 12 of 80 kanji done the label reads "12 / 80", the 12 in the primary colour.
            // The global value for the same row comes from the key "k" plus the grade, such as
            // "k5" for N5.
            SetText(LabelOf(row, "TextCount"),
                    Primary(std::to_string(count.done)) + " / " + std::to_string(count.total));
            SetText(LabelOf(row, "TextWorld"),
                    "<size=20><color=#FFF>" + World("k" + std::to_string(g)) + "</color></size> " +
                        LanguageManager::GetText("statistics.detail.masterplayer"));
            SetText(LabelOf(row, "TextGrade"), "N" + std::to_string(g));
            if (engine::Object* bar = row->Find("ProgressBar"))
                if (auto* slider = bar->GetComponent<engine::Slider>()) {
                    // The maximum is set first so that the value is not held against the
                    // template's old range. Setting the value without notifying keeps the fill
                    // from counting as user input.
                    slider->maxValue = static_cast<float>(count.total);
                    slider->SetValueWithoutNotify(static_cast<float>(count.done));
                }
        }
    }
    if (totalRowTemplate != nullptr) {
        const statistics::GradeCount all = statistics::CountGrade(kanji, 0);
        engine::Object* row = engine::Instantiate(*totalRowTemplate, panelKanjiStatus);
        row->SetName("RowTotal");
        row->SetActive(true);
        // The total follows on a second line after a slash, unlike the single line of the grade
        // rows.
        SetText(LabelOf(row, "Text"), "<color=" + ColorManager::Hex_Primary + ">" + std::to_string(all.done) +
                                          "</color>\n/" + std::to_string(all.total));
    }
}

// The first three scores are global values and read "0" when missing. The last two are the user's
// own options and are shown exactly as stored.
void StatisticsController::ShowScores() {
    SetText(textKMGWBestScores1, World("b1"));
    SetText(textKMGWBestScores2, World("b2"));
    SetText(textKMGWBestScores3, World("b3"));
    SetText(textKMGBestScores, FireBaseManager::GetOption(Options::KanjiMatchingBestScores));
    SetText(textKMGLastScores, FireBaseManager::GetOption(Options::KanjiMatchingLastScores));
}

void StatisticsController::ShowTodayKanji() {
    // Stored before the check for the label, so ShowKanjiLearntToday has its list even in a layout
    // without that label.
    KanjiToShowList_Clone = statistics::TodayKanji(DataBaseManager::KanjiList, Helper::GetDateTimeStamp());
    if (textTodayLearntKanji == nullptr)
        return;
    if (!KanjiToShowList_Clone.empty()) {
        if (buttonOpenTodayLearntKanji != nullptr)
            buttonOpenTodayLearntKanji->SetActive(true);
        // Both branches set style and colour, so the look follows the list and not whatever the
        // layout started with.
        textTodayLearntKanji->fontStyle = engine::FontStyle::Normal;
        textTodayLearntKanji->color = ColorManager::White;
        for (const auto& k : KanjiToShowList_Clone)
            textTodayLearntKanji->text += k->Kanji() + " ";
    } else {
        if (buttonOpenTodayLearntKanji != nullptr)
            buttonOpenTodayLearntKanji->SetActive(false);
        textTodayLearntKanji->text = LanguageManager::GetText("statistics.detail.emptytodaylearntkanji");
        textTodayLearntKanji->fontStyle = engine::FontStyle::Italic;
        textTodayLearntKanji->color = ColorManager::Information;
    }
}

void StatisticsController::ShowRanks() {
    // Filled before the early return because ShowUserRank needs the titles even when there is no
    // rank table to show.
    ranks = statistics::RankTitles(LanguageManager::GetText("statistics.detail.level"));
    if (panelRanks == nullptr)
        return;
    std::vector<engine::Text*> labels;
    // Texts and labels are paired by position, and the loop ends with the shorter of the two
    // lists: surplus labels keep their text and surplus texts are dropped.
    Collect(panelRanks, labels);
    const auto texts = statistics::RankTableLabels(ranks, LanguageManager::GetText("game.kanjicardgamemulti"),
                                                   LanguageManager::GetText("share.points"));
    for (std::size_t i = 0; i < texts.size() && i < labels.size(); ++i)
        labels[i]->text = texts[i];
}

void StatisticsController::ShowUserRank() {
    // The user's rank is looked up among the titles stored by ShowRanks. A user who is not ranked
    // gets the newbie text instead of a title.
    const statistics::UserRankShown shown = statistics::ShowUserRank(GameManager::UserRank, ranks);
    SetText(textUserRank,
            shown.ranked ? shown.title : LanguageManager::GetText("statistics.detail.level.newbie"));
    if (imageRankBadge == nullptr)
        return;
    if (!shown.badge.empty())
        imageRankBadge->sprite = engine::Resources::Default().LoadSprite(shown.badge);
    // The badge shows only when the rank names one and its picture could be loaded; otherwise the
    // object is hidden, so no empty image is left on the screen.
    imageRankBadge->GetObject()->SetActive(!shown.badge.empty() && imageRankBadge->sprite != nullptr);
}

void StatisticsController::ShowTopPlayers() {
    if (panelTopPlayers == nullptr)
        return;
    // Badges and names are gathered in two separate lists, and the badge at index i belongs to the
    // name at index i. An extra image with no name label inside the panel would shift the pairs
    // after it.
    std::vector<engine::Image*> badges;
    std::vector<engine::Text*> names;
    Collect(panelTopPlayers, badges);
    Collect(panelTopPlayers, names);
    const auto& top = FireBaseManager::TopPlayer();
    for (std::size_t i = 0; i < badges.size(); ++i) {
        // Players are stored in pairs under the keys "0", "1" and so on. Badge 5 reads key "2" (5
        // / 2) and the second entry there (5 % 2 = 1). A missing key or a short pair gives an
        // empty entry.
        const auto* pair = top.Find(std::to_string(i / 2));
        const std::string entry = pair && i % 2 < pair->size() ? (*pair)[i % 2] : std::string();
        const statistics::TopPlayerShown shown = statistics::ShowTopPlayer(entry);
        // An unfilled place is left as the layout made it; neither its badge nor its name is
        // touched.
        if (!shown.filled)
            continue;
        engine::Image* badge = badges[i];
        badge->sprite = shown.badge.empty() ? nullptr : engine::Resources::Default().LoadSprite(shown.badge);
        badge->GetObject()->SetActive(badge->sprite != nullptr);
        if (i < names.size()) {
            // A player's name is shown as typed: no markup of it reaches the label.
            names[i]->richText = false;
            names[i]->text = shown.name;
        }
    }
}

void StatisticsController::ShowKanjiLearntToday() {
    // Handed over before the switch starts, so the list is in place when the kanji list screen
    // opens.
    GameManager::KanjiToShowList = KanjiToShowList_Clone;
    StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiList, true));
}
