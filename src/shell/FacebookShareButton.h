#pragma once
// The one-time share of the app's page: the button hides itself for good once the user's record
// holds a share (and until that record has been read). A share asks the user, on the panel
// `panelAnswer`, whether the post was made; a post reported without a post id, cancel or error is
// recorded once, and the server pays its reward into the user's gold.

#include "engine/Component.h"
#include "shell/SocialShareClient.h"

class FacebookShareButton : public engine::Component {
public:
    // The question after the page was opened: its buttons call Answer.
    engine::Object* panelAnswer = nullptr;

    void Share();
    void ShareCallback(const ShareResult& result);
    void InitCallback();
    // The network's screens cover the app: its clock stops until it is shown again.
    static void OnVisibility(bool isGameShown);
    void Answer(bool posted);

    void Start() override;

private:
    std::function<void(bool)> answer_;
};
