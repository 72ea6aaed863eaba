#pragma once
// Parses the video table into VideoDict (clip key → video id).
// Each call builds a new container and replaces the field; rows before a malformed one stay in it.

#include <string_view>

class VideoData {
public:
    VideoData() = delete;

    // The built-in table.
    static void GetVideoData();
    // A table text of the same form; throws ContentTableError at the first malformed row.
    static void GetVideoData(std::string_view raw);
};
