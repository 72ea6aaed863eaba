#include "RunnerFixture.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiRarityData.h"
#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "content/RadicalInstant.h"
#include "content/TableText.h"
#include "content/VocabularyData.h"

using KB = KanjiBoardGameManager;

namespace {

// The small content of the card-game rule tests (tests/cardgame_rules/fixture), as rows.
struct KanjiRow {
    const char* kanji;
    const char* radical;
    const char* components;  // space-separated, "?" for a part without a character
    const char* reading;
    const char* meaning;
    int grade;
};

// Table order. Readings: katakana on, hiragana kun, "(…)" uncommon.
const KanjiRow KANJI[] = {
    {"会", "人", "人 二 ム", "カイ、エ、あ.う", "meet", 5},
    {"同", "口", "冂 一 口", "ドウ、おな.じ", "same", 5},
    {"休", "亻", "亻 木", "キュウ、やす.む", "rest", 5},
    {"体", "亻", "亻 本", "タイ、テイ、からだ", "body", 5},
    {"今", "人", "人 一", "コン、キン、いま", "now", 5},
    {"木", "木", "木", "ボク、モク、き", "tree", 5},
    {"本", "木", "木 一", "ホン、もと", "origin", 5},
    {"林", "木", "木 木", "リン、はやし", "grove", 4},
    {"森", "木", "木 木 木", "シン、もり", "forest", 4},
    {"日", "日", "日", "ニチ、ジツ、ひ", "day", 5},
    {"明", "日", "日 月", "メイ、ミョウ、あか.るい", "bright", 4},
    {"時", "日", "日 土 寸", "ジ、とき", "time", 4},
    {"田", "田", "田", "デン、た", "rice field", 4},
    {"男", "田", "田 力", "ダン、(ナン)、おとこ", "man", 4},
    {"思", "心", "田 心", "シ、おも.う", "think", 3},
    {"力", "力", "力", "リョク、リキ、ちから", "power", 3},
    {"口", "口", "口", "コウ、ク、くち", "mouth", 3},
    {"語", "言", "言 五 口", "ゴ、かた.る", "language", 3},
    {"言", "言", "言", "ゲン、ゴン、い.う", "say", 3},
    {"話", "言", "言 舌", "ワ、はな.す", "talk", 3},
    {"水", "水", "水", "スイ、みず", "water", 3},
    {"海", "氵", "氵 毎", "カイ、うみ", "sea", 2},
    {"池", "氵", "氵 也", "チ、いけ", "pond", 2},
    {"植", "木", "木 目 十 一", "ショク、う.える", "plant", 2},
    {"値", "亻", "亻 十 目 一", "チ、ね", "value", 2},
    {"付", "亻", "亻 口 寸", "フ、つ.ける", "attach", 2},
    {"一", "一", "一", "イチ、イツ、ひと.つ", "one", 5},
    {"心", "心", "心", "シン、こころ", "heart", 2},
    {"刻", "刂", "亥 刂", "コク、きざ.む", "engrave", 1},
    {"善", "口", "羊 口", "ゼン、よ.い", "good", 1},
    {"子", "子", "子", "シ、ス、こ", "child", 5},
    {"女", "女", "女", "ジョ、ニョ、おんな", "woman", 5},
    {"好", "女", "女 子", "コウ、す.く", "like", 1},
    {"目", "目", "目", "モク、ボク、め", "eye", 1},
    {"月", "月", "月", "ゲツ、ガツ、つき", "moon", 1},
    {"大", "大", "大", "ダイ、タイ、おお.きい", "big", 5},
    {"火", "火", "火", "カ、ひ", "fire", 1},
    {"土", "土", "土", "ド、ト、つち", "earth", 1},
    {"十", "十", "十", "ジュウ、ジッ、とお", "ten", 1},
    {"寸", "寸", "寸", "スン", "measure", 1},
    {"南", "十", "十 冂 干", "ナン、みなみ", "south", 1},
    {"畑", "火", "火 田", "はたけ", "field", 1},
};

struct RadicalRow {
    const char* radical;
    const char* variant;
};
const RadicalRow RADICALS[] = {
    {"人", "亻"}, {"水", "氵"}, {"刀", "刂"}, {"口", ""}, {"木", ""}, {"日", ""}, {"田", ""},
    {"力", ""},   {"心", "忄"}, {"言", ""},   {"十", ""}, {"一", ""}, {"土", ""}, {"女", ""},
    {"子", ""},   {"目", ""},   {"月", ""},   {"大", ""}, {"寸", ""}, {"火", ""}, {"冂", ""},
};

// id, display word, kanji (distinct, in order), type "1" tango / "2" idiom
struct WordLine {
    const char* id;
    const char* word;
    const char* kanji;
    const char* type;
};
const WordLine WORDS[] = {
    {"100", "会話", "会話", "1"},         {"101", "同時", "同時", "1"},
    {"18618", "休日", "休日", "1"},       {"103", "日本", "日本", "1"},
    {"104", "明日", "明日", "1"},         {"105", "森林", "森林", "1"},
    {"106", "水田", "水田", "1"},         {"107", "言語", "言語", "1"},
    {"108", "日本語", "日本語", "1"},     {"109", "男子", "男子", "1"},
    {"110", "女子", "女子", "1"},         {"111", "大海", "大海", "1"},
    {"112", "一日", "一日", "1"},         {"113", "今日", "今日", "1"},
    {"114", "本日", "本日", "1"},         {"200", "時時刻刻", "時刻", "2"},
    {"201", "一日一善", "一日善", "2"},   {"202", "一心同体", "一心同体", "2"},
    {"203", "一心同体", "一心同体", "2"},
};

}  // namespace

void RunnerFixture::Load() {
    for (const auto& r : RADICALS) {
        auto rec = std::make_shared<RadicalInstant>();
        rec->Radical = r.radical;
        rec->Variant = r.variant;
        DataBaseManager::RadicalDict.Insert(r.radical, rec);
        std::size_t pos = 0;
        const std::string_view variant = r.variant;
        while (pos < variant.size())
            DataBaseManager::RadicalDict.Insert(std::string(TableText::NextCodePoint(variant, pos)), rec);
    }
    for (const auto& r : KANJI) {
        KanjiSortValues sv;
        sv.Radical = r.radical;
        sv.Stroke = 1;
        sv.Grade = r.grade;
        auto kanji = std::make_shared<KanjiInstant>(
            r.kanji, r.meaning, std::string("nghĩa ") + r.meaning, r.reading, "", 3,
            TableText::SplitNonEmpty(r.components, ' '), std::array<std::string, 3>{}, sv,
            std::vector<std::string>{}, 4, "", "", "");
        DataBaseManager::KanjiList.push_back(kanji);
        DataBaseManager::KanjiDict.Insert(r.kanji, kanji);
        DataBaseManager::KanjiDictByGrade[r.grade].push_back(kanji);
    }
    std::string table = "\r\n";
    for (const auto& w : WORDS)
        table += std::string(w.id) + "\t" + w.word + "\t" + w.kanji + "\tかな\tkana\tmeaning of " + w.word +
                 "\t\t" + w.type + "\t7\t\r\n";
    VocabularyData::ParseRaw(table);
}

void RunnerFixture::BuildPool() {
    KB::KanjiList = DataBaseManager::KanjiList;
    std::string all;
    for (std::size_t i = 0; i < DataBaseManager::KanjiList.size(); ++i) {
        KB::RarityMap.Insert(DataBaseManager::KanjiList[i]->Kanji(), 1 + static_cast<int>(i % 5));
        all += DataBaseManager::KanjiList[i]->Kanji();
    }
    KanjiRarityData::ParseExtraInfo();
    KanjiRarityData::CleanWords(all, DataBaseManager::YojiDictByKanji, true);
    KanjiRarityData::CleanWords(all, DataBaseManager::TangoDictByKanji, false);
}
