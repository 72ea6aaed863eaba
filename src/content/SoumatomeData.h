#pragma once
// The study plan "s", with its built-in table.

#include <memory>
#include <string_view>
#include <vector>

#include "content/ProgressData.h"

class SoumatomeData : public ProgressData {
public:
    static constexpr std::string_view Code = "s";

    SoumatomeData();
    std::vector<std::shared_ptr<KanjiProgressInstant>> GetProgressData() const;

private:
    std::string_view Raw;
};
