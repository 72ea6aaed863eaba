#pragma once
// The example-word popup: one word of a kanji with its meaning in the current language, above an
// example area that stays empty (the word records carry no example sentence).

#include <memory>
#include <string_view>

#include "shell/PopupContent.h"

class WordInstant;
namespace engine {
class Text;
}

class PopupExampleController : public PopupContent<std::shared_ptr<WordInstant>> {
public:
    engine::Text* exampleWord = nullptr;
    engine::Text* exampleMeaning = nullptr;
    engine::Object* textExample = nullptr;
    std::shared_ptr<WordInstant> wordInstant;
    std::shared_ptr<WordInstant> prevWordInstant;

    std::string_view Kind() const override { return "PopupExampleController"; }

protected:
    void Fill(const std::shared_ptr<WordInstant>& detail) override;
};
