#pragma once
// The study plan "k", with its built-in table.

#include <memory>
#include <string_view>
#include <vector>

#include "content/ProgressData.h"

class KanjiMasterData : public ProgressData {
public:
    static constexpr std::string_view Code = "k";

    KanjiMasterData();
    std::vector<std::shared_ptr<KanjiProgressInstant>> GetProgressData() const;

private:
    std::string_view Raw;
};
