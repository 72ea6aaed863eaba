#pragma once
// Sprites and sound clips by resource name from the assets folder of the shipped files:
// "Avatar/Avatar-07" is assets/Avatar/Avatar-07.png (or .jpg), a clip "Sounds/Tap" is
// assets/Sounds/Tap.wav (or .ogg). A missing or unreadable resource is nullptr plus one log line.
// Main thread only; loaded resources are kept for the life of the Resources object.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Painter.h"

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path assetsDir);

    // The program's resources (Files::AssetsDir()), or the ones installed with SetDefault.
    static Resources& Default();
    static void SetDefault(std::shared_ptr<Resources> resources);

    const std::filesystem::path& AssetsDir() const { return assetsDir_; }

    std::shared_ptr<Sprite> LoadSprite(std::string_view name);
    // Every picture directly in the folder, sorted by file name.
    std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view folder);
    std::shared_ptr<AudioClip> LoadAudioClip(std::string_view name);

    // A picture from encoded bytes (PNG, JPEG, ...), e.g. a download; nullptr when they do not decode.
    static std::shared_ptr<Sprite> SpriteFromBytes(std::string_view bytes, std::string name);
    static std::shared_ptr<Sprite> SpriteFromFile(const std::filesystem::path& path, std::string name);
    // A picture of width x height RGBA pixels (rows top to bottom, 4 bytes a pixel): a video frame.
    static std::shared_ptr<Sprite> SpriteFromPixels(const std::uint8_t* rgba, int width, int height,
                                                    std::string name);
    // A sound from the bytes of a WAV file held in memory (a clip's decoded sound).
    static std::shared_ptr<AudioClip> AudioClipFromBytes(std::string_view wav, std::string name);
    static std::shared_ptr<AudioClip> AudioClipFromFile(const std::filesystem::path& path, std::string name);

private:
    std::filesystem::path Find(std::string_view name, std::initializer_list<const char*> extensions) const;

    std::filesystem::path assetsDir_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace engine
