// cardgame-tables: writes the card game's 24 grade tables (4 arrays × grade indexes 0..5) into
// <content>/cardgame/<Array><grade>.txt from the generated kanji, radical and vocabulary files of
// the content folder, and their row counts into <content>/manifest.json under "cardgame". The
// rules that produce the rows are GradeTableWriter's (src/cardgame/rules/GradeTableWriter.h).
//
// Usage: cardgame-tables <content folder>
// Each file is written under a temporary name and renamed, so a stopped run never leaves half a
// table. Exit status 0 on success, 1 with a message on stderr otherwise.

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cardgame/rules/GradeTableWriter.h"
#include "content/ContentTableError.h"
#include "content/DataBaseManager.h"
#include "content/KanjiData.h"
#include "content/RadicalData.h"
#include "content/VocabularyData.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: cardgame-tables <content folder>\n";
        return 1;
    }
    const fs::path content = argv[1];
    try {
        KanjiData::GetKanjiData(ReadFile(content / "tables" / "KanjiData.txt"));
        RadicalData::GetKanjiRadicalData(ReadFile(content / "tables" / "RadicalData.txt"));
        const fs::path scratch =
            fs::temp_directory_path() / ("mirelo-cardgame-tables-" + std::to_string(::getpid()));
        fs::create_directories(scratch);
        VocabularyData::GetVocabularyData(scratch, content);
        fs::remove_all(scratch);
        if (DataBaseManager::KanjiList.empty() || DataBaseManager::VocabList.empty())
            throw std::runtime_error("the content folder holds no kanji or no vocabulary");

        fs::create_directories(content / "cardgame");
        nlohmann::ordered_json counts;
        for (const char* name : GradeTableWriter::ARRAY_NAMES)
            counts[name] = nlohmann::ordered_json::array();
        for (int grade = 0; grade < 6; ++grade) {
            const GradeTable t = GradeTableWriter::Build(grade);
            const std::string texts[4] = {t.RarityMap, t.ExtraInfoMap, t.TangoWordList, t.YojiWordList};
            for (std::size_t a = 0; a < 4; ++a) {
                const std::string name = GradeTableWriter::ARRAY_NAMES[a];
                WriteFile(content / "cardgame" / (name + std::to_string(grade) + ".txt"), texts[a]);
                counts[name].push_back(t.rows[a]);
            }
        }
        const fs::path manifestPath = content / "manifest.json";
        nlohmann::ordered_json manifest = nlohmann::ordered_json::object();
        if (fs::exists(manifestPath))
            manifest = nlohmann::ordered_json::parse(ReadFile(manifestPath));
        manifest["cardgame"] = counts;
        WriteFile(manifestPath, manifest.dump(2) + "\n");
        std::cout << "cardgame-tables: " << counts.dump() << " -> " << (content / "cardgame").string()
                  << "\n";
    } catch (const std::exception& e) {
        std::cerr << "cardgame-tables: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
