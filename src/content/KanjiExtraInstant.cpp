/*
 * Moves the given texts into the record and picks one of its two meanings at each call, so a
 * change of language shows without loading the table again.
 */
#include "content/KanjiExtraInstant.h"

#include <utility>

#include "core/GameManager.h"

KanjiExtraInstant::KanjiExtraInstant(std::string kanji, std::string meaningEn, std::string meaningVi,
                                     std::string radical, std::string kunyomi, std::string onyomi, int stroke)
    : Kanji(std::move(kanji)),
      Stroke(stroke),
      Kunyomi(std::move(kunyomi)),
      Onyomi(std::move(onyomi)),
      Radical(std::move(radical)),
      meaningEn(std::move(meaningEn)),
      meaningVi(std::move(meaningVi)) {}

// Every language but Vietnamese gets the English text.
const std::string& KanjiExtraInstant::Meaning() const {
    return GameManager::GameLanguage == Languages::Vietnamese ? meaningVi : meaningEn;
}
