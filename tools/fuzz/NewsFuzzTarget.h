// The input the news fuzzer feeds: one text taken as a news feed, a headline, a date, a clip list, a
// search input and a clip file, through every reader of the news screen and the video layer. Used by
// the seeded loop of tests/news/NewsFuzzTest.cpp and by the libFuzzer program of tools/fuzz.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/RichText.h"
#include "engine/VideoDecoder.h"
#include "screens/news/NewsRules.h"

namespace mirelo::test {

inline void FuzzNewsInput(std::string_view text) {
    for (const news::FeedItem& item : news::ParseFeed(text)) {
        const std::string title =
            news::HighlightWord(news::EscapeMarkup(news::StripHTML(item.title)), "日本", "#FFAE00");
        (void)news::ShortDate(item.pubDate, 9 * 3600, true);
        (void)news::IsVideoId(item.link);
        (void)title;
    }
    // Outside text made safe is never markup: one plain run, whatever the input.
    const std::string shown = news::EscapeMarkup(news::StripHTML(text));
    for (const engine::TextRun& run : engine::ParseRichText(shown, {}))
        if (run.size != 36 || run.bold || run.italic)
            __builtin_trap();
    (void)news::ShortDate(text, -5 * 3600, false);
    (void)news::ClipsOf(text);
    static const std::vector<WordRef> vocabulary = [] {
        std::vector<WordRef> words;
        for (const char* w : {"日本", "日本人", "本屋", "毎日"}) {
            auto word = std::make_shared<WordInstant>();
            word->Word = w;
            words.push_back(word);
        }
        return words;
    }();
    (void)news::CheckSearchInput(text, vocabulary);
    (void)news::SearchOrder(vocabulary);
    // As a clip file: open, seek, a few pictures, a second of sound.
    if (auto decoder = engine::VideoDecoder::Open(std::string(text), nullptr)) {
        engine::VideoFrame frame;
        for (int i = 0; i < 8 && decoder->NextFrame(&frame); ++i) {
        }
        decoder->Seek(1);
        decoder->NextFrame(&frame);
        (void)decoder->AudioAsWav(0, 1);
    }
}

}  // namespace mirelo::test
