#pragma once
// The chat panel of an online match: a ticker over the board in which each new message scrolls
// across once, and a details panel with the match's log of messages, the text input with its
// remaining-characters counter and the send button. Messages come and go through the match's
// ChatManager; a line shows the sender's name in the primary colour above the message, both with
// markup off, so what a player typed is shown exactly as typed.

#include <string>

#include "engine/Component.h"
#include "engine/UI.h"

class ChatManager;

class ChatPanelController : public engine::Component {
public:
    static constexpr int MESSAGE_CAP = 50;  // code points of one message (the chat's own limit)

    engine::Object* panelChat = nullptr;                    // the whole chat area, online only
    engine::Object* panelChatSlider = nullptr;              // holds the ticker lines
    engine::Object* panelChatDetails = nullptr;             // log, input and send button
    engine::Object* panelChatDetailsTextWrapper = nullptr;  // the log lines, oldest first
    engine::Text* textChatCharCounter = nullptr;
    engine::InputField* inputChatMessage = nullptr;
    // A ticker line (a name label, a message label and a scroller that does not loop) and a log
    // line (a name label and a message label), both hidden.
    engine::Object* chatSlideTemplate = nullptr;
    engine::Object* chatHistoryTemplate = nullptr;
    std::string chatMessage;  // the last accepted input text
    ChatManager* chatManager = nullptr;

    // The online match has loaded (the match's online set-up calls it): shows the panel, hears the
    // chat, then starts it, in one step, so nothing can arrive unheard. Offline it does nothing.
    void StartChat();
    void UpdateChatMessage();
    void SendChatMessage();
    void ToggleChatDetails();
    void HideChatDetails();
    void HandleGetChatMessage(int senderID, const std::string& message);
    void ShowChatMessage(const std::string& name, const std::string& message);

    std::string_view Kind() const override { return "ChatPanelController"; }

private:
    bool started_ = false;  // once per match screen: a second start would hear every message twice
    static void Fill(engine::Object* line, const std::string& name, const std::string& message);
};
