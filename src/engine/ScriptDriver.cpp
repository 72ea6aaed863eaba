/*
 * Runs a text script against the engine, one command per line, to drive and check the user
 * interface. Run reads lines and counts them, RunLine splits off the command word and hands the
 * rest to the method for it, and those methods find their objects by path through Find. Tap, Type
 * and Drag step one frame after acting, so the next line sees the result. Any failure goes through
 * Fail, which prints the script name and line and makes Run stop.
 */
#include "engine/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/UI.h"

namespace engine {
namespace {

// Ten days of frames at 30 fps; far more than any script needs, far less than an int holds.
constexpr int MAX_FRAMES_PER_LINE = 30 * 60 * 60 * 24 * 10;

std::string Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// Takes the next word (or a "quoted phrase") off the front of the line.
std::string NextWord(std::string_view& rest) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    if (rest.empty())
        return {};
    std::string word;
    // A quoted phrase ends at the next quote; there is no escape. Without a closing quote the code
    // falls through and the quote becomes part of an ordinary word.
    if (rest.front() == '"') {
        const auto close = rest.find('"', 1);
        if (close != std::string_view::npos) {
            word = std::string(rest.substr(1, close - 1));
            rest.remove_prefix(close + 1);
            return word;
        }
    }
    const auto end = rest.find_first_of(" \t");
    word = std::string(rest.substr(0, end));
    // The separator after the word stays in rest; the type command relies on this to tell it from
    // the spaces to be typed.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
}

std::optional<double> ParseNumber(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be consumed, so "3s" and an empty string are refused. from_chars also
    // accepts "inf" and "nan", which the isfinite test turns away.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Empty parts are dropped: "/Canvas//Panel/" gives "Canvas" and "Panel", and "/" gives an empty
// list.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

void Match(Object* o, const std::vector<std::string>& parts, std::size_t depth, std::vector<Object*>& out) {
    if (parts[depth] != "*" && parts[depth] != o->Name())
        return;
    if (depth + 1 == parts.size()) {
        out.push_back(o);
        return;
    }
    for (int i = 0; i < o->ChildCount(); ++i)
        if (Object* child = o->GetChild(i))
            Match(child, parts, depth + 1, out);
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

// platform may be null: frames then run without drawing, the engine keeps its own screen size, and
// Screenshot fails.
ScriptDriver::ScriptDriver(Engine& engine, Platform* platform, std::ostream& out, float frameSeconds)
    : engine_(engine), platform_(platform), out_(out), frameSeconds_(frameSeconds) {
    if (platform_) {
        engine_.SetScreenSize(platform_->ScreenSize());
        engine_.SetSafeArea(platform_->SafeArea());
    }
}

void ScriptDriver::StepFrames(int n) {
    // The quit request is tested before each frame, so a long wait ends early when the program
    // closes.
    for (int i = 0; i < n && !engine_.QuitRequested(); ++i) {
        if (platform_)
            engine_.RunFrame(*platform_, frameSeconds_);
        else
            engine_.Step(frameSeconds_);
        // Audio moves on by the same fixed step as the engine, so sound time follows scripted
        // frames and not the clock.
        AudioBackend::Current().Advance(frameSeconds_);
        ++frames_;
    }
}

// Returns all matches, hidden ones included, in scene order with the persistent scene first.
// Callers that need a visible object filter with ActiveInHierarchy.
std::vector<Object*> ScriptDriver::Find(std::string_view path) const {
    std::vector<Object*> out;
    const std::vector<std::string> parts = SplitPath(path);
    if (parts.empty())
        return out;
    for (Scene* scene : engine_.Scenes().AllScenes())
        for (Object* root : scene->GetRootObjects())
            if (root && !root->IsDestroyed())
                Match(root, parts, 0, out);
    return out;
}

// Goes from the most specific source to the least: the object's input field, its own Text, a
// visible Text below it, then a hidden one. This lets a path name a button and read its label.
// nullopt means there is no text component, which differs from an empty text.
std::optional<std::string> ScriptDriver::TextOf(const Object& o) {
    if (const auto* field = o.GetComponent<InputField>())
        return field->GetText();
    if (const auto* text = o.GetComponent<Text>())
        return text->text;
    if (const auto* text = o.GetComponentInChildren<Text>(Visibility::ActiveOnly))
        return text->text;
    if (const auto* text = o.GetComponentInChildren<Text>(Visibility::IncludeHidden))
        return text->text;
    return std::nullopt;
}

// Lists active objects only, one per line: path, kind, texts, and whether a Selectable can be
// used.
std::string ScriptDriver::Dump() const {
    std::ostringstream out;
    for (Scene* scene : engine_.Scenes().AllScenes()) {
        for (Object* root : scene->GetRootObjects()) {
            if (!root)
                continue;
            root->Visit(Visibility::ActiveOnly, [&](Object& o) {
                out << o.Path();
                std::string_view kind;
                const Selectable* selectable = o.GetComponent<Selectable>();
                if (selectable)
                    kind = selectable->Kind();
                // Without a Selectable, the first component with a non-empty kind names the
                // object; the loop stops as soon as kind is set.
                for (int i = 0; kind.empty() && i < o.ComponentCount(); ++i)
                    if (const Component* c = o.GetComponentAt(i))
                        kind = c->Kind();
                if (!kind.empty())
                    out << "  [" << kind << "]";
                if (const auto* t = o.GetComponent<Text>())
                    out << " " << Quote(t->text);
                if (const auto* f = o.GetComponent<InputField>())
                    out << " " << Quote(f->GetText());
                if (selectable)
                    out << (selectable->IsInteractable() ? " interactable" : " not-interactable");
                out << "\n";
                return true;
            });
        }
    }
    return out.str();
}

// Always returns false, so a command can report and give up with "return Fail(...)". The output
// looks like "menu.txt:12: unknown command "tpa"".
bool ScriptDriver::Fail(const std::string& message) {
    failed_ = true;
    out_ << scriptName_ << ":" << lineNumber_ << ": " << message << "\n";
    return false;
}

bool ScriptDriver::Run(std::istream& script, const std::string& name) {
    scriptName_ = name;
    lineNumber_ = 0;
    std::string line;
    // A quit of the program itself (window closed, SIGINT, SIGTERM) ends the script as a success: the
    // rest of it would only fail against screens that are closing.
    while (!quit_ && !engine_.QuitRequested() && std::getline(script, line)) {
        ++lineNumber_;
        if (!RunLine(line))
            return false;
    }
    // Reached at the end of the script or on a quit. failed_ and quit_ are not reset at the start
    // of Run, so they carry over to a later Run on the same driver.
    return !failed_;
}

bool ScriptDriver::RunLine(std::string_view line) {
    std::string_view rest = line;
    const std::string command = NextWord(rest);
    // Blank lines and lines starting with # count as success, but they still advance lineNumber_
    // so messages match the script.
    if (command.empty() || command[0] == '#')
        return true;

    if (command == "frames" || command == "seconds") {
        const auto value = ParseNumber(Trim(rest));
        if (!value || *value < 0)
            return Fail(command + " needs a number, got " + Quote(Trim(rest)));
        // The small slack keeps "seconds 1" at exactly 30 frames of 1/30 s despite rounding.
        const double frames = command == "frames" ? *value : std::ceil(*value / frameSeconds_ - 1e-6);
        // A count past int would wrap on conversion and quietly run no frames at all.
        if (frames > MAX_FRAMES_PER_LINE)
            return Fail(command + " " + Trim(rest) + ": more than " + std::to_string(MAX_FRAMES_PER_LINE) +
                        " frames in one line");
        // The range check above makes the conversion fit an int. A fraction given to frames is cut
        // off, so "frames 2.7" runs 2.
        StepFrames(static_cast<int>(frames));
        return true;
    }
    if (command == "tap")
        return Tap(NextWord(rest));
    if (command == "type") {
        const std::string path = NextWord(rest);
        // Removes a single separator and keeps the rest as it is, so further spaces are typed: two
        // spaces before Bob type " Bob".
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        return Type(path, std::string(rest));
    }
    if (command == "drag") {
        const std::string path = NextWord(rest);
        // x is read in its own statement because each NextWord call shortens rest, and C++ does
        // not fix the order in which arguments are evaluated.
        const std::string x = NextWord(rest);
        return Drag(path, x, NextWord(rest));
    }
    if (command == "expect") {
        const std::string path = NextWord(rest);
        // The wanted text is the rest of the line, trimmed. Quotes around it are not removed and
        // would have to appear on screen.
        return Expect(path, Trim(rest));
    }
    if (command == "expect-visible")
        return ExpectVisible(NextWord(rest), true);
    if (command == "expect-hidden")
        return ExpectVisible(NextWord(rest), false);
    if (command == "screenshot")
        return Screenshot(Trim(rest));
    if (command == "dump") {
        out_ << Dump();
        return true;
    }
    if (command == "quit") {
        quit_ = true;
        return true;
    }
    return Fail("unknown command " + Quote(command));
}

bool ScriptDriver::Tap(const std::string& path) {
    const auto found = Find(path);
    Object* target = nullptr;
    // The first active match is taken. found is kept whole so that the message can tell a missing
    // object from a hidden one.
    for (Object* o : found)
        if (o->ActiveInHierarchy()) {
            target = o;
            break;
        }
    if (!target)
        return Fail("tap " + path + ": " + (found.empty() ? "no such object" : "the object is hidden"));
    const TapResult result = engine_.Tap(target);
    if (result == TapResult::Blocked)
        return Fail("tap " + path + ": something above the object took the tap");
    if (result == TapResult::NotVisible)
        return Fail("tap " + path + ": nothing there takes taps");
    // The frame lets the engine act on the tap before the next script line looks at the screen.
    StepFrames(1);
    return true;
}

bool ScriptDriver::Type(const std::string& path, const std::string& text) {
    InputField* field = nullptr;
    for (Object* o : Find(path)) {
        if (!o->ActiveInHierarchy())
            continue;
        // The path may name a parent of the field. An active match without an active input field
        // is passed over and the next one is tried.
        field = o->GetComponentInChildren<InputField>(Visibility::ActiveOnly);
        if (field)
            break;
    }
    if (!field)
        return Fail("type " + path + ": no visible input field there");
    field->ActivateInputField();
    InputEvent e;
    e.kind = InputEvent::Kind::TextInput;
    e.text = text;
    // Text goes through normal input handling when activation gave the field the focus; otherwise
    // it is handed to the field directly.
    if (engine_.Focused() == static_cast<ITextTarget*>(field))
        engine_.HandleInput(e);
    else
        field->OnTextInput(text);
    StepFrames(1);
    return true;
}

bool ScriptDriver::Drag(const std::string& path, const std::string& xs, const std::string& ys) {
    const auto x = ParseNumber(xs), y = ParseNumber(ys);
    // The numbers are checked before the object is looked up, so a malformed line is reported as
    // such even when the path is wrong too.
    if (!x || !y)
        return Fail("drag " + path + ": needs X Y in pixels, got " + Quote(xs) + " " + Quote(ys));
    Object* target = nullptr;
    for (Object* o : Find(path))
        if (o->ActiveInHierarchy()) {
            target = o;
            break;
        }
    if (!target)
        return Fail("drag " + path + ": no visible object there");
    const TapResult result = engine_.Drag(target, {static_cast<float>(*x), static_cast<float>(*y)});
    // Stricter than Tap, which fails on two named results: here anything but Delivered is a
    // failure.
    if (result != TapResult::Delivered)
        return Fail("drag " + path + ": the object does not take the pointer");
    StepFrames(1);
    return true;
}

// Passes as soon as one matching object has the wanted text, even a hidden one. Otherwise the
// message lists what each match held.
bool ScriptDriver::Expect(const std::string& path, const std::string& text) {
    const auto found = Find(path);
    if (found.empty())
        return Fail("expect " + path + ": no such object (wanted " + Quote(text) + ")");
    std::string seen;
    for (Object* o : found) {
        const auto shown = TextOf(*o);
        if (!shown) {
            seen.append(" ").append(o->Path()).append(" has no text;");
            continue;
        }
        const std::string raw = Trim(*shown);
        // Text is compared both as written and without markup, so a label holding "<b>Play</b>"
        // satisfies "expect Title Play" as well as the marked-up form.
        if (raw == text || Trim(StripRichText(raw)) == text)
            return true;
        // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on " " + std::string.
        seen.append(" ").append(o->Path()).append(" = ").append(Quote(raw));
        seen.append(o->ActiveInHierarchy() ? ";" : " (hidden);");
    }
    // Drops the last semicolon. seen cannot be empty here: found has at least one object, and each
    // failed match adds text ending in ";".
    seen.pop_back();
    return Fail("expect " + path + ": wanted " + Quote(text) + ", found" + seen);
}

// One active match is enough to count as visible. With visible false, all matches must be hidden,
// and a path that matches nothing passes as well.
bool ScriptDriver::ExpectVisible(const std::string& path, bool visible) {
    const auto found = Find(path);
    Object* shown = nullptr;
    for (Object* o : found)
        if (o->ActiveInHierarchy()) {
            shown = o;
            break;
        }
    if (visible && !shown)
        return Fail("expect-visible " + path + ": " +
                    (found.empty() ? "no such object" : "the object is hidden"));
    if (!visible && shown)
        return Fail("expect-hidden " + path + ": " + shown->Path() + " is visible");
    return true;
}

bool ScriptDriver::Screenshot(const std::string& file) {
    if (file.empty())
        return Fail("screenshot needs a file name");
    if (!platform_)
        return Fail("screenshot " + file + ": no drawing target in this run");
    // Draws the current state again without stepping the engine, so taking a screenshot changes
    // neither the frame count nor the timing of the script.
    Painter& painter = platform_->BeginFrame();
    engine_.Draw(painter);
    platform_->EndFrame();
    if (!platform_->SaveScreenshot(file))
        return Fail("screenshot " + file + ": could not be saved");
    out_ << "screenshot saved to " << file << "\n";
    return true;
}

}  // namespace engine
