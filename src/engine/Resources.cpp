/*
 * Finds pictures and sounds under the assets folder, decodes them through SDL and keeps the
 * results by name. The Load methods check their map first, then let Find turn the name into a path
 * and a static FromFile method decode it, and store the outcome even when it is null. The static
 * From methods bypass the maps, so each call decodes or copies again. Sound loading has two
 * routes, chosen by whether the mixer device is open at the time of the call.
 */
#include "engine/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudioClip.h"
#include "engine/sdl/SdlSprite.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The order is the search order in Find, and entries must be lower case with the dot because
// HasExtension lowers only the file's side.
constexpr std::initializer_list<const char*> SPRITE_EXTENSIONS = {".png", ".jpg", ".jpeg", ".webp", ".bmp"};
constexpr std::initializer_list<const char*> AUDIO_EXTENSIONS = {".wav", ".ogg", ".mp3"};

// A function-local static is built on first use, so it works even when called during the start-up
// of other globals.
std::shared_ptr<Resources>& DefaultSlot() {
    static std::shared_ptr<Resources> slot;
    return slot;
}

// SDL keeps the bit size in the format value itself: a 16-bit format gives 2 bytes.
int BytesPerSample(Uint16 format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

bool HasExtension(const fs::path& p, std::initializer_list<const char*> extensions) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

}  // namespace

Resources::Resources(fs::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

// Built on first use, and again after SetDefault(nullptr). The reference stays valid only while
// the slot or another shared_ptr holds the object, so don't keep it across a SetDefault.
Resources& Resources::Default() {
    auto& slot = DefaultSlot();
    if (!slot)
        slot = std::make_shared<Resources>(Files::AssetsDir());
    return *slot;
}

void Resources::SetDefault(std::shared_ptr<Resources> resources) {
    DefaultSlot() = std::move(resources);
}

// An empty path means not found, and a name that SafeJoin refuses ends the same way. A name
// already carrying a listed extension is tried as it stands first.
fs::path Resources::Find(std::string_view name, std::initializer_list<const char*> extensions) const {
    const auto base = Files::SafeJoin(assetsDir_, name);
    if (!base)
        return {};
    std::error_code ec;
    if (HasExtension(*base, extensions) && fs::is_regular_file(*base, ec))
        return *base;
    for (const char* ext : extensions) {
        fs::path candidate = *base;
        // Appends rather than replaces, so "a.b" becomes "a.b.png". With both Tap.wav and Tap.ogg
        // present, "Tap" gives the .wav.
        candidate += ext;
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

// The key is the name exactly as passed: "Tap" and "Tap.png" are two entries, each with its own
// decode. A file added after a miss is not noticed, because the stored null is returned.
std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second;
    const fs::path path = Find(name, SPRITE_EXTENSIONS);
    std::shared_ptr<Sprite> sprite;
    if (path.empty())
        LogError("no sprite \"" + std::string(name) + "\" in " + assetsDir_.string());
    else
        sprite = SpriteFromFile(path, std::string(name));
    // Misses are remembered too, so a missing picture logs once, not every frame.
    sprites_.emplace(std::string(name), sprite);
    return sprite;
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadAllSprites(std::string_view folder) {
    std::vector<std::shared_ptr<Sprite>> out;
    const auto dir = Files::SafeJoin(assetsDir_, folder);
    if (!dir) {
        LogError("bad sprite folder \"" + std::string(folder) + "\"");
        return out;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop just ends
    // and the empty list is logged below.
    for (auto it = fs::directory_iterator(*dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && HasExtension(it->path(), SPRITE_EXTENSIONS))
            files.push_back(it->path());
    if (files.empty())
        LogError("no sprites in folder \"" + std::string(folder) + "\"");
    // Directory iteration has no defined order, so sorting makes the result repeatable. The
    // comparison is by plain characters: "A-10" comes before "A-2".
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    // Goes through LoadSprite with the extension dropped, so Avatar-07.png in "Avatar" shares the
    // entry "Avatar/Avatar-07" with a direct load. Pictures that fail to load are left out, so the
    // result can be shorter than the file list.
    for (const auto& f : files)
        if (auto s = LoadSprite(prefix + f.stem().string()))
            out.push_back(std::move(s));
    return out;
}

// Same scheme as LoadSprite, with its own map, so a sprite and a clip may share a name.
std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second;
    const fs::path path = Find(name, AUDIO_EXTENSIONS);
    std::shared_ptr<AudioClip> clip;
    if (path.empty())
        LogError("no audio clip \"" + std::string(name) + "\" in " + assetsDir_.string());
    else
        clip = AudioClipFromFile(path, std::string(name));
    clips_.emplace(std::string(name), clip);
    return clip;
}

std::shared_ptr<Sprite> Resources::SpriteFromBytes(std::string_view bytes, std::string name) {
    // SDL takes the size as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close rw, also when decoding fails, so it must not be closed here.
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        LogError("picture \"" + name + "\" does not decode: " + IMG_GetError());
        return nullptr;
    }
    return SdlSprite::FromSurface(surface, std::move(name));
}

std::shared_ptr<Sprite> Resources::SpriteFromFile(const fs::path& path, std::string name) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        LogError("picture " + path.string() + " does not decode: " + IMG_GetError());
        return nullptr;
    }
    return SdlSprite::FromSurface(surface, std::move(name));
}

std::shared_ptr<AudioClip> Resources::AudioClipFromFile(const fs::path& path, std::string name) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // A non-zero result means the mixer is open, and it fills in the device's own format.
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            LogError("sound " + path.string() + " does not decode: " + Mix_GetError());
            return nullptr;
        }
        // The mixer converts a chunk to the device format on loading, so its length follows from
        // the device's numbers, not the file's. At 44100 Hz, 2 channels and 16 bits a second takes
        // 176400 bytes, so 88200 bytes last 0.5 s.
        const double frameBytes = static_cast<double>(freq) * channels * BytesPerSample(format);
        return std::make_shared<SdlAudioClip>(chunk, frameBytes > 0 ? chunk->alen / frameBytes : 0,
                                              std::move(name));
    }
    // No mixer (the null backend): only the length is needed, which a WAV header gives.
    double length = 0;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) {
        // Here the samples are still in the file's own format, so spec supplies the numbers.
        const double frameBytes =
            static_cast<double>(spec.freq) * spec.channels * BytesPerSample(spec.format);
        if (frameBytes > 0)
            length = bytes / frameBytes;
        SDL_FreeWAV(buffer);
    } else if (HasExtension(path, {".wav"})) {
        LogError("sound " + path.string() + " does not decode: " + SDL_GetError());
        return nullptr;
    }
    // An .ogg or .mp3 gets here with length 0 when SDL can't read it as WAV: the caller still
    // receives a clip, without a chunk, instead of nullptr.
    return std::make_shared<SdlAudioClip>(nullptr, length, std::move(name));
}

std::shared_ptr<Sprite> Resources::SpriteFromPixels(const std::uint8_t* rgba, int width, int height,
                                                    std::string name) {
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;
    // RGBA32 means the bytes R, G, B, A in memory order on any processor, which matches the input
    // layout.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    // Copied row by row because the surface's pitch may exceed width * 4. The offsets are widened
    // before multiplying so large pictures don't overflow an int. The caller's buffer is not
    // needed afterwards.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    rgba + static_cast<std::ptrdiff_t>(y) * width * 4, static_cast<std::size_t>(width) * 4);
    return SdlSprite::FromSurface(surface, std::move(name));
}

std::shared_ptr<AudioClip> Resources::AudioClipFromBytes(std::string_view wav, std::string name) {
    if (wav.empty() || wav.size() > static_cast<std::size_t>(INT32_MAX))
        return nullptr;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Follows the same two routes as AudioClipFromFile, reading from memory.
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            LogError("sound \"" + name + "\" does not decode: " + Mix_GetError());
            return nullptr;
        }
        const double frameBytes = static_cast<double>(freq) * channels * BytesPerSample(format);
        return std::make_shared<SdlAudioClip>(chunk, frameBytes > 0 ? chunk->alen / frameBytes : 0,
                                              std::move(name));
    }
    double length = 0;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // SDL closes rw on success and failure alike. Without a mixer, bytes that aren't WAV give
    // nullptr; there is no zero-length clip as for files.
    if (rw && SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &bytes)) {
        const double frameBytes =
            static_cast<double>(spec.freq) * spec.channels * BytesPerSample(spec.format);
        if (frameBytes > 0)
            length = bytes / frameBytes;
        SDL_FreeWAV(buffer);
    } else {
        LogError("sound \"" + name + "\" does not decode: " + SDL_GetError());
        return nullptr;
    }
    return std::make_shared<SdlAudioClip>(nullptr, length, std::move(name));
}

}  // namespace engine
