/*
 * Locates the data folder and the shipped-files folder, reads whole files and replaces files
 * atomically. Both folder getters look under one mutex for a stored path before turning to the
 * environment and built-in locations. The data folder is remembered once found, while the
 * shipped-files folder is searched again on each call unless it was set.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Guards the three variables below, which any thread may reach through the folder getters and
// setters.
std::mutex mutex;
std::optional<fs::path> dataDir;
std::optional<fs::path> shareDir;
bool dataDirCreated = false;

// write may take fewer bytes than offered, so each pass drops what was accepted: if 4 of 10 bytes
// go out, the next call gets the remaining 6. On false, errno still holds the cause for the
// caller.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so the same data is
            // offered again.
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

fs::path Files::DefaultDataDir() {
    // A relative value is passed over, since the folder would then depend on the working
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "mirelo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/mirelo";
    return fs::temp_directory_path() / "mirelo";
}

fs::path Files::DataDir() {
    std::lock_guard lock(mutex);
    if (!dataDir)
        dataDir = DefaultDataDir();
    if (!dataDirCreated) {
        std::error_code ec;
        fs::create_directories(*dataDir, ec);
        if (ec)
            LogError("cannot create data folder " + dataDir->string() + ": " + ec.message());
        // Set after a failure as well, so the error is logged once and not on every call; the path
        // is returned either way.
        dataDirCreated = true;
    }
    return *dataDir;
}

void Files::SetDataDir(fs::path dir) {
    std::lock_guard lock(mutex);
    dataDir = std::move(dir);
    // Makes the next DataDir call create the new folder.
    dataDirCreated = false;
}

fs::path Files::BinaryDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

fs::path Files::ShareDir() {
    {
        std::lock_guard lock(mutex);
        if (shareDir)
            return *shareDir;
    }
    if (const char* env = std::getenv("MIRELO_SHARE_DIR"); env && *env)
        return fs::path(env);
    const fs::path bin = BinaryDir();
    std::error_code ec;
    if (fs::is_directory(bin / "share", ec))
        return bin / "share";
    // Returned without an existence check. A binary in /usr/bin gives /usr/share/mirelo once the
    // ".." is folded away.
    return (bin / ".." / "share" / "mirelo").lexically_normal();
}

void Files::SetShareDir(fs::path dir) {
    std::lock_guard lock(mutex);
    shareDir = std::move(dir);
}

bool Files::WriteAtomic(const fs::path& path, std::string_view data, std::string* error) {
    static std::atomic<unsigned> counter{0};
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        LogError("cannot write " + path.string() + ": " + why);
        return false;
    };
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            return fail(ec.message());
    }
    fs::path temp = path;
    // The pid separates processes and the counter separates calls within one, so concurrent
    // writers do not share a temporary file. Staying in the target's folder keeps the rename
    // within one filesystem.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(std::strerror(errno));
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    // close and remove can overwrite errno before it is reported.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        fs::remove(temp, ec);
        return fail(std::strerror(savedErrno));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        fs::remove(temp, ec);
        return fail(why);
    }
    // The rename itself must reach the disk too.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<std::string> Files::ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    // For an empty file this sets failbit on out, not badbit on in, so the result is an empty
    // string and not nullopt.
    out << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(out).str();
}

std::optional<fs::path> Files::SafeJoin(const fs::path& base, std::string_view relative) {
    // System calls stop at a NUL, so a name containing one would open a different path from the
    // one checked here.
    if (relative.empty() || relative.find('\0') != std::string_view::npos)
        return std::nullopt;
    const fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return std::nullopt;
    // Compares whole path steps: "a..b" passes, while "a/../b" is refused even though it would
    // stay inside base.
    for (const auto& part : rel)
        if (part == "..")
            return std::nullopt;
    return base / rel;
}

}  // namespace engine
