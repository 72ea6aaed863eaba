/*
 * Builds a step-by-step lesson on how one kanji was formed and offers a matching game on it. Fill
 * finds the kanji from the text on the list button, picks one of four panels by its form type and
 * copies that panel's steps into panelCurrentSteps. From then on curStep and panelCurrentSteps are
 * the paging state that NextLearn and PrevLearn move through, so Fill has to run before paging has
 * an effect. Layout pointers may be null, and the helpers below skip those that are.
 */
#include "screens/kanjilist/PopupKanjiLearnController.h"

#include "content/DataBaseManager.h"
#include "content/KanjiInstant.h"
#include "content/RadicalInstant.h"
#include "content/TableText.h"
#include "core/GameManager.h"
#include "core/ScreenManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "screens/kanjilist/KanjiLessonRules.h"
#include "screens/kanjilist/KanjiListController.h"

namespace {

void SetShown(engine::Object* o, bool shown) {
    if (o != nullptr)
        o->SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
    if (label != nullptr)
        label->text = text;
}

// Shows the picture in the image, or hides the image when there is none.
bool ShowPicture(engine::Image* image, std::shared_ptr<engine::Sprite> sprite) {
    // Without an image the result still tells whether a picture exists, so the caller can decide
    // on its waiting text.
    if (image == nullptr)
        return sprite != nullptr;
    // Taken before the move below, which leaves sprite null.
    const bool found = sprite != nullptr;
    image->sprite = std::move(sprite);
    image->GetObject()->SetActive(found);
    return found;
}

}  // namespace

// Yields null for an empty name without asking any loader. The loadPicture hook, when set,
// replaces the resource lookup and gets the bare name; otherwise PICTURE_FOLDER is put in front,
// so "X" is loaded as "LookAndLearn/X".
std::shared_ptr<engine::Sprite> PopupKanjiLearnController::Picture(const std::string& name) const {
    if (name.empty())
        return nullptr;
    if (loadPicture)
        return loadPicture(name);
    return engine::Resources::Default().LoadSprite(std::string(PICTURE_FOLDER) + name);
}

void PopupKanjiLearnController::Fill(const engine::Ref<engine::Button>& detail) {
    engine::Button* button = detail.Get();
    if (button == nullptr)
        return;
    // The button's first text is the lookup key into KanjiDict, and it is found even while hidden.
    // If the button is gone or the key is unknown, Fill returns before it changes any state.
    engine::Text* first =
        button->GetObject()->GetComponentInChildren<engine::Text>(engine::Visibility::IncludeHidden);
    const KanjiRef* found = first ? DataBaseManager::KanjiDict.Find(first->text) : nullptr;
    if (found == nullptr || !*found)
        return;
    kanjiInstant = *found;
    // The popup may last have shown a kanji of another form, so all four panels are hidden before
    // one is chosen.
    for (engine::Object* panel : {panelTuongHinh1, panelChiSu2, panelHoiY3, panelHinhThanh4})
        SetShown(panel, false);
    curStep = 0;
    SetText(textKanji, kanjiInstant->Kanji());

    engine::Object* panel = nullptr;
    switch (kanjiInstant->FormType()) {
        case 1:
            FillPictograph();
            panel = panelTuongHinh1;
            panelCurrentSteps = panelTuongHinhSteps;
            break;
        case 2:
            FillIndicative();
            panel = panelChiSu2;
            panelCurrentSteps = panelChiSuSteps;
            break;
        case 3:
            FillCompoundIdeograph();
            panel = panelHoiY3;
            panelCurrentSteps = panelHoiYSteps;
            break;
        case 4:
            FillPhonoSemantic();
            panel = panelHinhThanh4;
            panelCurrentSteps = panelHinhThanhSteps;
            break;
        default:
            // No lesson: the waiting text and the finish control only. Paging controls left as the
            // last lesson had them would offer steps that do not exist.
            panelCurrentSteps.clear();
            SetShown(textWait, true);
            SetShown(buttonPrev, false);
            SetShown(buttonNext, false);
            SetShown(buttonFinish, true);
            return;
    }
    SetShown(panel, true);
    SetShown(textWait, false);
    SetShown(buttonPrev, false);
    // A lesson of one step opens with the finish control already shown; one of three steps opens
    // with next shown and finish hidden.
    const bool more = panelCurrentSteps.size() > 1;
    SetShown(buttonNext, more);
    SetShown(buttonFinish, !more);
    for (std::size_t i = 0; i < panelCurrentSteps.size(); ++i)
        SetShown(panelCurrentSteps[i], i == 0);
}

// The picture is looked up by the kanji itself, while the other forms that show pictures use names
// from FormReference. The waiting text stands in when no picture is found.
void PopupKanjiLearnController::FillPictograph() {
    const bool found = ShowPicture(imageTH1_Kanji, Picture(kanjiInstant->Kanji()));
    SetShown(textTH1_Wait, !found);
    SetText(textTH1_Kanji, kanjiInstant->Kanji());
    SetText(textTH1_Explain, kanjiInstant->FormExplain());
}

void PopupKanjiLearnController::FillIndicative() {
    ShowPicture(imageCS2_Kanji, Picture(kanjiInstant->FormReference()));
    SetText(textCS2_Explain, kanjiInstant->FormExplain());
}

// A blank explanation means the lesson is not ready: the waiting text is shown and no pictures are
// looked up. Otherwise FormReference is a space-separated list of picture names, matched to the
// slots in order.
void PopupKanjiLearnController::FillCompoundIdeograph() {
    const std::string& explain = kanjiInstant->FormExplain();
    if (TableText::IsBlank(explain)) {
        SetText(textHY3_Explain, "");
        SetShown(textHY3_Wait, true);
        return;
    }
    SetShown(textHY3_Wait, false);
    const std::vector<std::string> names = TableText::SplitNonEmpty(kanjiInstant->FormReference(), ' ');
    if (panelImageHY3_Kanji != nullptr) {
        const int slots = panelImageHY3_Kanji->ChildCount();
        for (int k = 0; k < slots; ++k) {
            engine::Object* slot = panelImageHY3_Kanji->GetChild(k);
            // Slots beyond the last name get a null sprite and are hidden, as are slots whose name
            // has no picture.
            auto sprite =
                k < static_cast<int>(names.size()) ? Picture(names[static_cast<std::size_t>(k)]) : nullptr;
            if (auto* image = slot->GetComponent<engine::Image>())
                image->sprite = sprite;
            slot->SetActive(sprite != nullptr);
        }
        // Names left over get slots cloned from child 0, so a panel without children shows none.
        // With two slots and three names, one clone is made; it stays in the panel and is counted
        // by ChildCount next time, so it is reused rather than cloned again.
        if (slots > 0)
            for (std::size_t k = static_cast<std::size_t>(slots); k < names.size(); ++k) {
                engine::Object* slot =
                    engine::Instantiate(*panelImageHY3_Kanji->GetChild(0), panelImageHY3_Kanji);
                slot->rect.anchoredPosition = {0, 0};
                slot->rect.localScale = {1, 1, 1};
                auto sprite = Picture(names[k]);
                if (auto* image = slot->GetComponent<engine::Image>())
                    image->sprite = sprite;
                slot->SetActive(sprite != nullptr);
            }
    }
    SetText(textHY3_Explain, explain);
}

void PopupKanjiLearnController::FillPhonoSemantic() {
    const kanjilesson::PhonoSemantic read = kanjilesson::ReadPhonoSemantic(*kanjiInstant);
    if (!read.known)
        return;
    std::string joined;
    // The separator goes in only once something has been joined, so three components give "a b c"
    // with no leading space.
    for (const std::string& c : read.components)
        joined += (joined.empty() ? "" : " ") + c;
    SetText(textHT4_Components, joined);
    SetText(textHT4_Meaning, kanjiInstant->Meaning());
    SetText(textHT4_Radical, read.radicalLine);
    if (const auto* radical = DataBaseManager::RadicalDict.Find(kanjiInstant->SValues().Radical))
        SetText(textHT4_RadicalMeaning, (*radical)->Meaning());
    SetText(textHT4_Pronounce, kanjiInstant->Reading());
    SetText(textHT4_Component, read.soundParts);
    SetText(textHT4_ComponentPronounce, read.soundPronounce);
}

// A step outside the list is ignored, so callers need no range check of their own.
void PopupKanjiLearnController::ShowStep(int step, bool shown) {
    if (step >= 0 && step < static_cast<int>(panelCurrentSteps.size()))
        SetShown(panelCurrentSteps[static_cast<std::size_t>(step)], shown);
}

void PopupKanjiLearnController::NextLearn() {
    // The cast comes before the subtraction so that an empty list gives -1 rather than a huge
    // unsigned value; curStep 0 is then already past the end and nothing happens.
    const int last = static_cast<int>(panelCurrentSteps.size()) - 1;
    if (curStep >= last)
        return;
    ShowStep(curStep, false);
    ++curStep;
    // With three steps last is 2: moving from 1 to 2 hides next and shows finish, while moving
    // from 0 to 1 leaves next shown.
    SetShown(buttonPrev, true);
    SetShown(buttonNext, curStep < last);
    SetShown(buttonFinish, curStep >= last);
    ShowStep(curStep, true);
}

void PopupKanjiLearnController::PrevLearn() {
    if (curStep <= 0)
        return;
    ShowStep(curStep, false);
    --curStep;
    // Having stepped back, there is at least one step ahead, so next is shown and finish hidden
    // without a test. Only prev depends on the new position.
    SetShown(buttonNext, true);
    SetShown(buttonFinish, false);
    SetShown(buttonPrev, curStep > 0);
    ShowStep(curStep, true);
}

void PopupKanjiLearnController::NavigateToQKMG() {
    if (!kanjiInstant)
        return;
    // The shared GameManager fields are filled before the switch task starts, so the game screen
    // finds its kanji, the kanji and filtered list to show, and KanjiList as GameLoadScreen.
    GameManager::Game_KanjiList =
        kanjilesson::LessonGameKanji(kanjiInstant, DataBaseManager::KanjiList,
                                     GameManager::KMG_MAX_LEARN_KANJI, GetEngine()->GetRandom("kanjilesson"));
    GameManager::KanjiToShow = kanjiInstant;
    GameManager::KanjiToShowList = KanjiListController::FilteredKanjiList;
    GameManager::GameLoadScreen = ScreenName::KanjiList;
    StartTask(ScreenManager::SwitchToScreen(ScreenName::KanjiMatchingGame, false));
}
