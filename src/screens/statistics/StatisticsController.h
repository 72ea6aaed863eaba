#pragma once
// The statistics screen's behaviour: filled once when the screen shows, from what the start-up
// loaded (the kanji table with the user's levels, the global values, the top players, the user's
// rank and options). It writes nothing; its one action opens today's kanji in the kanji list.
// Layout comes from StatisticsScenes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "screens/statistics/StatisticsRules.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class StatisticsController : public engine::Component {
public:
    // ---- Layout -----------------------------------------------------------------------------------
    engine::Object* panelKanjiStatus = nullptr;  // receives the grade rows and the total row
    engine::Object* panelRanks = nullptr;        // its labels in order are the rank table
    engine::Object* panelTopPlayers = nullptr;   // its badges and name labels in order
    // A grade row: labels "TextCount", "TextWorld", "TextGrade" and the slider "ProgressBar".
    engine::Object* gradeRowTemplate = nullptr;
    // The total row: the label "Text".
    engine::Object* totalRowTemplate = nullptr;
    engine::Text* textKMGWBestScores1 = nullptr;
    engine::Text* textKMGWBestScores2 = nullptr;
    engine::Text* textKMGWBestScores3 = nullptr;
    engine::Text* textKMGBestScores = nullptr;
    engine::Text* textKMGLastScores = nullptr;
    engine::Text* textUserRank = nullptr;
    engine::Image* imageRankBadge = nullptr;
    engine::Text* textTodayLearntKanji = nullptr;
    engine::Object* buttonOpenTodayLearntKanji = nullptr;

    // ---- State --------------------------------------------------------------------------------------
    std::vector<std::string> ranks;
    std::vector<statistics::KanjiRef> KanjiToShowList_Clone;

    // ---- Controls ---------------------------------------------------------------------------------
    void ShowKanjiLearntToday();
    static float GetCompletePercentage(int level, int maxLevel) {
        return statistics::GetCompletePercentage(level, maxLevel);
    }

    void Start() override;
    std::string_view Kind() const override { return "StatisticsController"; }

private:
    void ShowGradeRows();
    void ShowScores();
    void ShowTodayKanji();
    void ShowRanks();
    void ShowUserRank();
    void ShowTopPlayers();
};
