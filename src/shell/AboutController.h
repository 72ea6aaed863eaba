#pragma once
// The about screen's link buttons: each opens one web address in the browser. The addresses are
// settings of the screen (fields), checked by the browser's one rule for outside links.

#include <string>

#include "engine/Component.h"

class AboutController : public engine::Component {
public:
    // The English encyclopedia's list of the jōyō kanji.
    std::string wikiaKanjiUrl = "https://en.wikipedia.org/wiki/List_of_j%C5%8Dy%C5%8D_kanji";
    // The Japanese encyclopedia's article on the Japanese language.
    std::string wikiaArticleUrl = "https://ja.wikipedia.org/wiki/%E6%97%A5%E6%9C%AC%E8%AA%9E";
    // The kanji dictionary project the app's kanji readings and meanings come from.
    std::string outerSiteUrl = "https://www.edrdg.org/wiki/index.php/KANJIDIC_Project";

    void LinkToWikiaKanji();
    void LinkToWikiaArticle();
    void LinkToOuterSite();
};
