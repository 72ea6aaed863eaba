#pragma once
// The formation lesson popup: how one kanji was formed (pictograph, indicative, compound
// ideograph, phono-semantic compound), in steps the user pages through, with pictures by name
// and, from the lesson, a short matching game on this kanji and two others of its grade.
// Opened through its carrier with the kanji's list button.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "shell/PopupContent.h"

class KanjiInstant;
namespace engine {
class Button;
class Image;
class Text;
class Sprite;
}  // namespace engine

class PopupKanjiLearnController : public PopupContent<engine::Ref<engine::Button>> {
public:
    using KanjiRef = std::shared_ptr<KanjiInstant>;
    static constexpr std::string_view PICTURE_FOLDER = "LookAndLearn/";

    // ---- Layout -----------------------------------------------------------------------------------
    engine::Text* textKanji = nullptr;
    engine::Object* textWait = nullptr;
    engine::Object* panelTuongHinh1 = nullptr;
    engine::Object* panelChiSu2 = nullptr;
    engine::Object* panelHoiY3 = nullptr;
    engine::Object* panelHinhThanh4 = nullptr;
    std::vector<engine::Object*> panelTuongHinhSteps, panelChiSuSteps, panelHoiYSteps, panelHinhThanhSteps;
    engine::Text* textTH1_Kanji = nullptr;
    engine::Text* textTH1_Explain = nullptr;
    engine::Image* imageTH1_Kanji = nullptr;
    engine::Object* textTH1_Wait = nullptr;
    engine::Text* textCS2_Explain = nullptr;
    engine::Image* imageCS2_Kanji = nullptr;
    engine::Text* textHY3_Explain = nullptr;
    engine::Object* textHY3_Wait = nullptr;
    engine::Object* panelImageHY3_Kanji = nullptr;  // its children are picture slots (an Image each)
    engine::Text* textHT4_Components = nullptr;
    engine::Text* textHT4_Meaning = nullptr;
    engine::Text* textHT4_Radical = nullptr;
    engine::Text* textHT4_RadicalMeaning = nullptr;
    engine::Text* textHT4_Pronounce = nullptr;
    engine::Text* textHT4_Component = nullptr;
    engine::Text* textHT4_ComponentPronounce = nullptr;
    engine::Object* buttonPrev = nullptr;
    engine::Object* buttonNext = nullptr;
    engine::Object* buttonFinish = nullptr;
    // A picture by its name under PICTURE_FOLDER; none when there is no such picture.
    std::function<std::shared_ptr<engine::Sprite>(const std::string& name)> loadPicture;

    // ---- State ------------------------------------------------------------------------------------
    KanjiRef kanjiInstant;
    int curStep = 0;
    std::vector<engine::Object*> panelCurrentSteps;

    // ---- Controls ---------------------------------------------------------------------------------
    void NextLearn();
    void PrevLearn();
    void NavigateToQKMG();

    std::string_view Kind() const override { return "PopupKanjiLearnController"; }

protected:
    void Fill(const engine::Ref<engine::Button>& detail) override;

private:
    std::shared_ptr<engine::Sprite> Picture(const std::string& name) const;
    void FillPictograph();
    void FillIndicative();
    void FillCompoundIdeograph();
    void FillPhonoSemantic();
    void ShowStep(int step, bool shown);
};
