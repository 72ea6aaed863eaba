#pragma once
// The unlock question popup: asks for the stroke count of the kanji about to be unlocked; its
// confirm button shows only while the trimmed answer is exactly that count.

#include <memory>
#include <string_view>

#include "engine/Ref.h"
#include "shell/PopupContent.h"

class KanjiInstant;
namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

class PopupKanjiUnlockController : public PopupContent<engine::Ref<engine::Button>> {
public:
    engine::Text* unlockingKanji = nullptr;
    engine::InputField* textInputAnswer = nullptr;
    engine::Object* buttonConfirmUnlock = nullptr;
    std::shared_ptr<KanjiInstant> kanjiInstant;
    engine::Ref<engine::Button> kanjiButton;

    // Bound to each change of the answer.
    void CheckUnlockAnswer();
    // The answer is the stroke count: exact decimal digits, blanks around them allowed.
    static bool IsRightAnswer(std::string_view answer, int strokes);

    std::string_view Kind() const override { return "PopupKanjiUnlockController"; }

protected:
    void Fill(const engine::Ref<engine::Button>& detail) override;
};
