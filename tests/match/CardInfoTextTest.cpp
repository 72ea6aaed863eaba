// The card info panel's texts for one card: readings and components with their partners (or an
// info-coloured 0), the partner groups rarest first, a malformed part left out, and words shown as
// highlighted copies that leave the vocabulary's records as they were.
#include <gtest/gtest.h>

#include <string>

#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/KanjiBoardGameShopManager.h"
#include "core/ColorManager.h"
#include "screens/match/CardInfoText.h"
#include "tests/cardgame_rules/fixture/RulesFixture.h"

namespace {

using KB = KanjiBoardGameManager;

class CardInfo : public rules_test::RulesTest {
protected:
    static std::string C(const std::string& hex, const std::string& text) {
        return "<color=" + hex + ">" + text + "</color>";
    }
    // Returns 0 for any argument, so whatever Of picks through it is the same in each run.
    static int First(int) { return 0; }
};

TEST_F(CardInfo, PartnerGroupsAreWrittenRarestFirstAndMalformedPartsAreSkipped) {
    const auto& R = ColorManager::Hex_KanjiCardRarityColors;
    // A group's position gives its colour, and the output runs backwards: "e", the fifth group,
    // comes first in R[4], and "a" comes last in R[0].
    EXPECT_EQ(CardInfoText::PartnerGroups("a#b#c#d#e"),
              C(R[4], "e") + C(R[3], "d") + C(R[2], "c") + C(R[1], "b") + C(R[0], "a"));
    // Separators are one fewer than groups, so five of them make six groups, while the four in
    // "####" below make five empty ones.
    EXPECT_EQ(CardInfoText::PartnerGroups("#####"), "") << "six groups";
    EXPECT_EQ(CardInfoText::PartnerGroups("a#b#c#d"), "") << "four groups";
    EXPECT_EQ(CardInfoText::PartnerGroups("####"),
              C(R[4], "") + C(R[3], "") + C(R[2], "") + C(R[1], "") + C(R[0], ""))
        << "five empty groups are still five";
}

TEST_F(CardInfo, AReadingWithoutPartnersShowsAnInfoColouredZero) {
    KanjiCardRef card = KanjiBoardGameShopManager::GenerateACard(1, rules_test::K("日"));
    // Replaces whatever partners the card was generated with by an empty list, the case that shows
    // the 0.
    card->BonusARMList = std::make_shared<KanjiCard::KanjiByText>();
    const std::string on = card->KanjiInstant->GetOnYomi();
    ASSERT_FALSE(on.empty());
    const CardInfoText t = CardInfoText::Of(*card, 0, &CardInfo::First);
    // Readings are separated by commas; with a single reading find gives npos and substr takes the
    // whole string.
    const std::string firstOn = on.substr(0, on.find(','));
    // Takes the first line with its line break. Without any break npos + 1 wraps to 0, the left
    // side is empty and the comparison fails.
    EXPECT_EQ(t.armExtra.substr(0, t.armExtra.find('\n') + 1),
              firstOn + " : " + C(ColorManager::Hex_Info, "0") + "\n");
    EXPECT_FALSE(t.armBonus);
    EXPECT_EQ(t.kanji, "日");
    EXPECT_NE(t.info.find("意 </color>"), std::string::npos);
}

TEST_F(CardInfo, PartnerPartsGoToTheirSectionsAndAPartOfSixGroupsIsLeftOut) {
    KanjiCardRef card = KanjiBoardGameShopManager::GenerateACard(1, rules_test::K("日"));
    // The four parts are separated by tabs, and the checks below find them in the upgrade, hp, atk
    // and arm texts in that order. Only the third has six groups, so its section alone must lack
    // partners.
    KB::ExtraInfoMap.Insert("日", "s1#s2#s3#s4#s5\th1#h2#h3#h4#h5\ta#b#c#d#e#f\to1#o2#o3#o4#o5");
    const CardInfoText t = CardInfoText::Of(*card, 0, &CardInfo::First);
    const auto& R = ColorManager::Hex_KanjiCardRarityColors;
    EXPECT_EQ(t.upgradeExtra, CardInfoText::PartnerGroups("s1#s2#s3#s4#s5") + "\n");
    EXPECT_NE(t.hpExtra.find(C(R[4], "h5") + C(R[3], "h4")), std::string::npos) << t.hpExtra;
    EXPECT_NE(t.armExtra.find(C(R[4], "o5")), std::string::npos);
    EXPECT_EQ(t.atkExtra.find(C(R[4], "e")), std::string::npos) << "six groups: left out";
    // No text in the first group's colour may appear either, so the malformed part is dropped
    // whole instead of being cut to five groups.
    EXPECT_EQ(t.atkExtra.find("<color=" + R[0]), std::string::npos) << t.atkExtra;
    // The map is static and would carry this entry into later tests. The checks above do not stop
    // the test when they fail, so the reset is still reached.
    KB::ExtraInfoMap = {};
}

TEST_F(CardInfo, WordsAreHighlightedCopiesAndTheVocabularyIsLeftAlone) {
    rules_test::SeatPlayers();
    rules_test::UseContentWordMaps();
    KB::KanjiList = DataBaseManager::KanjiList;
    // Spreads the rarities 1 to 5 evenly over the list: index 0 gets 1, index 4 gets 5 and index 5
    // gets 1 again.
    for (std::size_t i = 0; i < DataBaseManager::KanjiList.size(); ++i)
        KB::RarityMap.Insert(DataBaseManager::KanjiList[i]->Kanji(), 1 + static_cast<int>(i % 5));
    KB::TangoDictByKanji = DataBaseManager::TangoDictByKanji;
    KB::YojiDictByKanji = DataBaseManager::YojiDictByKanji;
    // Points into the map, so the map must not be refilled before the last check.
    const std::vector<WordRef>* words = KB::TangoDictByKanji.Find("日");
    ASSERT_TRUE(words && !words->empty());
    // Copies of the strings, because a WordRef only refers to its record: comparing a record with
    // itself would hide a change.
    std::vector<std::string> before;
    for (const WordRef& w : *words)
        before.push_back(w->Word);
    KanjiCardRef card = KanjiBoardGameShopManager::GenerateACard(1, rules_test::K("日"));
    const CardInfoText t = CardInfoText::Of(*card, 0, &CardInfo::First);
    EXPECT_NE(t.suggest.find("単語"), std::string::npos);
    EXPECT_NE(t.tangoExtra.find("<color="), std::string::npos) << "kanji coloured in the panel";
    // One sliding word for each vocabulary word, so making the copies neither drops nor repeats
    // any.
    EXPECT_EQ(t.slidingWords.size(), words->size());
    for (std::size_t i = 0; i < words->size(); ++i)
        EXPECT_EQ((*words)[i]->Word, before[i]) << "no word record changed";
}

TEST_F(CardInfo, TheEmptyPanelOnlyAsksForACard) {
    const CardInfoText t = CardInfoText::Empty();
    EXPECT_FALSE(t.suggest.empty());
    EXPECT_TRUE(t.kanji.empty() && t.info.empty() && t.hp.empty() && t.armExtra.empty());
    EXPECT_FALSE(t.hpBonus || t.atkBonus || t.armBonus || t.starBonus);
}

}  // namespace
