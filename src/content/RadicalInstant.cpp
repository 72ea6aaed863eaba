/*
 * Any language other than Vietnamese gets the English text.
 */
#include "content/RadicalInstant.h"

#include "core/GameManager.h"

const std::string& RadicalInstant::Meaning() const {
    return GameManager::GameLanguage == Languages::Vietnamese ? MeaningVi : MeaningEn;
}
