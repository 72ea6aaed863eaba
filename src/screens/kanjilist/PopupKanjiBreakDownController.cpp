/*
 * Turns the kanji behind a list button into coloured outlines, frames and component buttons, and
 * explains whichever component is picked. A fill looks the kanji up by the button's first label,
 * clears the previous drawing and builds a new one, which ends by selecting the first component.
 * Clicks on a frame or a component button come back to the same selection method, which sets the
 * two targets that the navigation methods later raise as events. The highlight and button lists
 * run in step with the components, so one index addresses a component in both.
 */
#include "screens/kanjilist/PopupKanjiBreakDownController.h"

#include "content/DataBaseManager.h"
#include "content/KanjiExtraInstant.h"
#include "content/KanjiInstant.h"
#include "content/RadicalInstant.h"
#include "core/ColorManager.h"
#include "engine/Object.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "screens/kanjilist/KanjiOutline.h"
#include "shell/anim/SlideInObject.h"

namespace {

void SetShown(engine::Object* o, bool shown) {
    if (o != nullptr)
        o->SetActive(shown);
}

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

// A child placed from its container's upper-left corner, y down: `at` is the child's upper-left.
void PlaceFromTopLeft(engine::Object* o, engine::Vec2 at, engine::Vec2 size) {
    // Anchor and pivot both sit at the upper-left corner, so only y changes sign: a child at (10,
    // 20) gets the anchored position (10, -20).
    o->rect.anchorMin = o->rect.anchorMax = {0, 1};
    o->rect.pivot = {0, 1};
    o->rect.anchoredPosition = {at.x, -at.y};
    o->rect.sizeDelta = size;
    o->rect.localScale = {1, 1, 1};
}

}  // namespace

void PopupKanjiBreakDownController::Fill(const engine::Ref<engine::Button>& detail) {
    // The reference can come up empty, and the button's first label is the lookup key; when either
    // is absent or the text is no known kanji, the previous drawing stays.
    engine::Button* button = detail.Get();
    if (button == nullptr)
        return;
    engine::Text* first =
        button->GetObject()->GetComponentInChildren<engine::Text>(engine::Visibility::IncludeHidden);
    const KanjiRef* found = first ? DataBaseManager::KanjiDict.Find(first->text) : nullptr;
    if (found == nullptr || !*found)
        return;
    kanjiInstant = *found;
    Clear();
    Draw();
}

int PopupKanjiBreakDownController::LineCount() const {
    return static_cast<int>(lines_.size());
}

void PopupKanjiBreakDownController::Clear() {
    // These three lists own what Draw created, so destroying their entries removes the whole
    // drawing. Draw only appends, which is why this has to run before it.
    for (auto* list : {&lines_, &frames_, &buttons_}) {
        for (engine::Object* o : *list)
            engine::Destroy(o);
        list->clear();
    }
    allHighLightObjects.clear();
    allComponentButtons.clear();
    selectedIndex = -1;
}

void PopupKanjiBreakDownController::Draw() {
    const std::string* text = DataBaseManager::KanjiComponentDict.Find(kanjiInstant->Kanji());
    if (text == nullptr)
        return;
    const std::vector<std::string>& components = kanjiInstant->Components();
    // Outlines are matched to components by position, so the loop below relies on Parse giving no
    // more outlines than the count it is handed.
    const auto outline = kanjioutline::Parse(*text, components.size());
    if (outline.empty())
        return;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // Colours repeat once the palette is used up: with a palette of n colours, component n
        // takes colour 0 again.
        const engine::Color color =
            ColorManager::ConvertHex(kanjioutline::PALETTE[i % kanjioutline::PALETTE.size()]);
        if (panelPathContainer != nullptr) {
            for (const kanjioutline::Contour& contour : outline[i].contours) {
                engine::Object* line =
                    panelPathContainer->CreateChild("Line" + std::to_string(lines_.size()));
                PlaceFromTopLeft(line, {0, 0}, {0, 0});
                auto* renderer = line->AddComponent<engine::LineRenderer>();
                renderer->color = color;
                renderer->width = lineWidth;
                renderer->loop = contour.closed;
                renderer->points.reserve(contour.points.size());
                // The points lie inside the line object and need their own flip of y;
                // PlaceFromTopLeft turns only the object's position.
                for (const engine::Vec3& p : contour.points)
                    renderer->points.push_back({p.x, -p.y, 0});
                lines_.push_back(line);
            }
        }
        const kanjioutline::Frame& f = outline[i].frame;
        const std::string& name = components[i];
        const int index = static_cast<int>(i);
        engine::Object* highlight = nullptr;
        if (panelFrameContainer != nullptr && makeHighlightFrame && makeFrameBackground) {
            highlight = makeHighlightFrame(panelFrameContainer);
            PlaceFromTopLeft(highlight, {f.x, f.y}, {f.width, f.height});
            for (engine::Image* image :
                 highlight->GetComponentsInChildren<engine::Image>(engine::Visibility::IncludeHidden))
                image->color = WithAlpha(color, 0.15f);
            engine::Button* background = makeFrameBackground(panelFrameContainer);
            PlaceFromTopLeft(background->GetObject(), {f.x, f.y}, {f.width, f.height});
            if (auto* image = background->GetObject()->GetComponent<engine::Image>())
                image->color = WithAlpha(color, 0.02f);
            background->GetObject()->SetActive(true);
            // Name, colour and index are captured by value, since the loop's locals are gone when
            // the click comes.
            background->onClick.Add([this, name, color, index] { SelectAComponent(name, color, index); });
            frames_.push_back(highlight);
            frames_.push_back(background->GetObject());
        }
        engine::Button* button = nullptr;
        if (panelComponentsContainer != nullptr && makeComponentButton) {
            button = makeComponentButton(panelComponentsContainer);
            if (engine::Object* label = button->GetObject()->Find("Text"))
                label->GetComponent<engine::Text>()->text = name;
            button->GetObject()->SetActive(true);
            button->onClick.Add([this, name, color, index] { SelectAComponent(name, color, index); });
            buttons_.push_back(button->GetObject());
        }
        // Added even when null, so that entry i keeps belonging to component i if a container or
        // factory is not set.
        allHighLightObjects.emplace_back(highlight);
        allComponentButtons.emplace_back(button);
    }
    SelectAComponent(components[0], ColorManager::ConvertHex(kanjioutline::PALETTE[0]), 0);
}

void PopupKanjiBreakDownController::SelectAComponent(const std::string& text, engine::Color color,
                                                     int index) {
    selectedIndex = index;
    if (imageSelectedComponent != nullptr)
        imageSelectedComponent->color = color;
    if (textSelectedComponent != nullptr)
        textSelectedComponent->text = text;
    std::string detail;
    selectedTargetKanji = nullptr;
    selectedTargetRadical = nullptr;
    // Hidden until a radical is found, so the button does not linger from the previous selection.
    SetShown(buttonOpenTargetRadical, false);
    const std::string info = "<color=" + ColorManager::Hex_Info + ">";
    // The radical table is asked first. For a radical, the kanji target is looked up by the
    // record's Radical text, not by the component's own text.
    if (const RadicalRef* radical = DataBaseManager::RadicalDict.Find(text); radical && *radical) {
        const RadicalInstant& r = **radical;
        selectedTargetRadical = *radical;
        detail = info + LanguageManager::GetText("kanjilist.detail.radical") + " " + r.Radical +
                 (r.Variant.empty() ? std::string() : " - " + r.Variant) + " - " + r.Meaning() +
                 "</color>\n\n";
        SetShown(buttonOpenTargetRadical, true);
        if (const KanjiRef* kanji = DataBaseManager::KanjiDict.Find(r.Radical); kanji && *kanji)
            selectedTargetKanji = *kanji;
    } else if (const KanjiRef* kanji = DataBaseManager::KanjiDict.Find(text); kanji && *kanji) {
        selectedTargetKanji = *kanji;
    }
    if (selectedTargetKanji) {
        // Appended, so a radical that is also a kanji keeps its heading line, with the reading and
        // meaning below it.
        detail += selectedTargetKanji->Reading() + "\n" + selectedTargetKanji->Meaning();
        SetShown(buttonOpenTargetKanji, true);
    } else {
        SetShown(buttonOpenTargetKanji, false);
    }
    if (!selectedTargetKanji && !selectedTargetRadical) {
        // The extra table is consulted only when neither target was found; its entries get a text
        // but nothing to navigate to.
        if (const auto* extra = DataBaseManager::KanjiExtraDict.Find(text); extra && *extra) {
            const KanjiExtraInstant& e = **extra;
            detail = info + LanguageManager::GetText("kanjilist.detail.extra") + "</color>\n" + e.Kunyomi +
                     (e.Kunyomi.empty() ? "" : "    ") + e.Onyomi + "\n" + e.Meaning();
        } else {
            detail = LanguageManager::GetText("kanjilist.detail.empty");
        }
    }
    if (textSelectedDetail != nullptr)
        textSelectedDetail->text = detail;
    if (frameDetail != nullptr) {
        // The frame is usually active already when another component is picked, so it is switched
        // off first to make the activation a fresh one.
        frameDetail->SetActive(false);
        frameDetail->SetActive(true);
        if (auto* slide = frameDetail->GetComponent<anim::SlideInObject>())
            slide->TriggerManual();
    }
    for (std::size_t j = 0; j < allHighLightObjects.size(); ++j) {
        // Selection goes by index rather than text, so of two equal components only the picked one
        // lights up.
        const bool selected = static_cast<int>(j) == index;
        if (engine::Object* frame = allHighLightObjects[j].Get())
            frame->SetActive(selected);
        engine::Button* button = j < allComponentButtons.size() ? allComponentButtons[j].Get() : nullptr;
        if (button == nullptr)
            continue;
        if (auto* image = button->GetObject()->GetComponent<engine::Image>())
            image->color = WithAlpha(image->color, selected ? 0.2f : 0.04f);
        if (engine::Object* label = button->GetObject()->Find("Text"))
            label->GetComponent<engine::Text>()->color =
                selected ? ColorManager::White : ColorManager::Information;
    }
}

void PopupKanjiBreakDownController::NavigateToKanji() {
    // The target is null when the selected component has no kanji record, and then nothing is
    // raised.
    if (selectedTargetKanji)
        OnFilterKanji.Raise(selectedTargetKanji);
}

void PopupKanjiBreakDownController::NavigateToRadical() {
    if (selectedTargetRadical)
        OnFilterRadical.Raise(selectedTargetRadical);
}
