/*
 * Each button handler hands its own address field to the browser as it stands, keeping no state.
 */
#include "shell/AboutController.h"

#include "engine/Browser.h"

void AboutController::LinkToWikiaKanji() {
    engine::Browser::Open(wikiaKanjiUrl);
}

void AboutController::LinkToWikiaArticle() {
    engine::Browser::Open(wikiaArticleUrl);
}

void AboutController::LinkToOuterSite() {
    engine::Browser::Open(outerSiteUrl);
}
