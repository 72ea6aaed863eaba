#pragma once
// The two folders the program uses: the persistent data folder (user data, caches; writable) and
// the read-only folder of files shipped with the program (assets, tables). Also whole-file reads and
// atomic writes, so a crash mid-write never leaves a half-written file in place of a good one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    // The data folder: set from --data-dir at startup, else $XDG_DATA_HOME/mirelo, else
    // ~/.local/share/mirelo. Created on first use. Safe to call from any thread.
    static std::filesystem::path DataDir();
    static void SetDataDir(std::filesystem::path dir);
    static std::filesystem::path DefaultDataDir();

    // The shipped-files folder: $MIRELO_SHARE_DIR, else <binary dir>/share, else
    // <binary dir>/../share/mirelo (the first that exists; the last candidate when none does).
    static std::filesystem::path ShareDir();
    static void SetShareDir(std::filesystem::path dir);  // overrides the search (tests)
    static std::filesystem::path AssetsDir() { return ShareDir() / "assets"; }
    static std::filesystem::path BinaryDir();

    // Writes to a temporary file beside the target, flushes it to disk and renames it over the
    // target. Creates missing parent folders. On failure the old file is untouched.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view data,
                            std::string* error = nullptr);
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);

    // base/relative for a relative name that stays inside base ("a/b.png"); nullopt for absolute
    // names, ".." steps or empty names, so names that came from outside cannot reach other files.
    static std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base,
                                                         std::string_view relative);
};

}  // namespace engine
