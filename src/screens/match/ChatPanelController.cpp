/*
 * Runs the chat in both directions: typed text is checked, kept in chatMessage and handed to the
 * chat manager, while each message the manager reports is given a sender name and shown both as a
 * ticker line and as a log line. StartChat must run before messages arrive here. The ticker
 * depends on the current line that AutoScrollPanel keeps, and links a new line behind it when one
 * is still running.
 */
#include "screens/match/ChatPanelController.h"

#include "cardgame/online/ChatManager.h"
#include "cardgame/rules/KanjiBoardGameManager.h"
#include "cardgame/rules/PlayerInfo.h"
#include "shell/AutoScrollPanel.h"

using KBGM = KanjiBoardGameManager;

void ChatPanelController::StartChat() {
    if (!KBGM::IsMultiplayMode || !chatManager || started_)
        return;
    // Set only after the guard has passed, so a call made offline or before chatManager is
    // assigned does not use up the single start.
    started_ = true;
    panelChat->SetActive(true);
    Listen(chatManager->OnGetMessage,
           [this](int sender, const std::string& message) { HandleGetChatMessage(sender, message); });
    chatManager->Init();
}

void ChatPanelController::UpdateChatMessage() {
    const std::string text = inputChatMessage->GetText();
    const auto n = static_cast<int>(ChatManager::CodePoints(text));
    // The length counts code points, not bytes, so a kanji counts as one. Exactly 50 is accepted
    // and leaves the counter at 0/50.
    if (n > MESSAGE_CAP) {
        // Typed or pasted past the cap: the input falls back to the last accepted text, whole.
        inputChatMessage->SetTextWithoutNotify(chatMessage);
        // The counter needs no update here, as it still belongs to the restored text.
        inputChatMessage->SetCaretPosition(static_cast<int>(ChatManager::CodePoints(chatMessage)));
        return;
    }
    chatMessage = text;
    textChatCharCounter->text = std::to_string(MESSAGE_CAP - n) + "/" + std::to_string(MESSAGE_CAP);
}

void ChatPanelController::SendChatMessage() {
    if (chatMessage.empty())
        return;
    if (chatManager)
        chatManager->SendChatMessage(chatMessage);
    HideChatDetails();
    // chatMessage and the counter are not reset here; that is left to UpdateChatMessage, which the
    // input's change callback runs.
    inputChatMessage->SetText("");
}

void ChatPanelController::ToggleChatDetails() {
    panelChatDetails->SetActive(!panelChatDetails->ActiveSelf());
}

void ChatPanelController::HideChatDetails() {
    panelChatDetails->SetActive(false);
}

void ChatPanelController::HandleGetChatMessage(int senderID, const std::string& message) {
    std::string name = "???";
    if (senderID >= 0) {
        const int seat = KBGM::GetPlayerIndex(senderID);
        // A sender the match did not seat (a room member without a seat) is as unknown as one
        // that matches no player at all.
        if (seat >= 0 && seat < static_cast<int>(KBGM::AllPlayerInfo.size()) &&
            KBGM::AllPlayerInfo[static_cast<std::size_t>(seat)])
            name = KBGM::AllPlayerInfo[static_cast<std::size_t>(seat)]->Name;
    }
    ShowChatMessage(name, message);
}

// Relies on the child order of both line templates: child 0 is the name, child 1 the message.
void ChatPanelController::Fill(engine::Object* line, const std::string& name, const std::string& message) {
    for (int i = 0; i < 2; ++i) {
        auto* text = line->GetChild(i)->GetComponent<engine::Text>();
        text->richText = false;
        text->text = i == 0 ? name : message;
    }
}

void ChatPanelController::ShowChatMessage(const std::string& name, const std::string& message) {
    engine::Object* current = AutoScrollPanel::curChatMessageSlideObject();
    AutoScrollPanel* currentScroll = current ? current->GetComponent<AutoScrollPanel>() : nullptr;
    // Idle means that no line is current, or that the current one is neither waiting nor active.
    // Only then is the strip cleared, since clearing it earlier would take away a line in
    // mid-scroll.
    const bool idle = !currentScroll || (!currentScroll->isWaiting && !current->ActiveSelf());
    if (idle)
        KBGM::ClearButtonList(*panelChatSlider, KBGM::DeletedTextChatSlidePool);

    engine::Object* line =
        KBGM::CollectCardObjectFromPool(KBGM::DeletedTextChatSlidePool, *chatSlideTemplate, false);
    line->SetParent(panelChatSlider);
    line->rect.localScale = {1, 1, 1};
    line->SetLocalPosition({0, 0, 0});
    Fill(line, name, message);
    auto* scroll = line->GetComponent<AutoScrollPanel>();
    // A pooled line may still carry the link of its last use.
    scroll->nextObject = {};
    scroll->isWaiting = true;
    if (idle)
        line->SetActive(true);  // its scroller starts and becomes the current line
    else
        currentScroll->nextObject = engine::Ref<engine::Object>(line);  // one line waits behind it

    // The log gets its line whatever the ticker is doing, as a new instance and not from the pool.
    engine::Object* log = engine::Instantiate(*chatHistoryTemplate, panelChatDetailsTextWrapper);
    log->rect.localScale = {1, 1, 1};
    log->SetLocalPosition({0, 0, 0});
    Fill(log, name, message);
    log->SetActive(true);
}
