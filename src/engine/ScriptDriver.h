#pragma once
// Drives a running Engine from a script of one command a line, for end-to-end tests and for
// checking the app by hand without a display:
//
//   frames N              step N frames
//   seconds S             step the frames S seconds take on the stepped clock
//   tap PATH              tap the object's centre through the hit test (refused when covered)
//   type PATH TEXT        focus the input field at PATH and type TEXT (the rest of the line)
//   drag PATH X Y         press on the object, move to the screen pixel X,Y, release
//   expect PATH TEXT      the label's text, trimmed, is TEXT (markup stripped or not)
//   expect-visible PATH   the object exists and is active in the hierarchy
//   expect-hidden PATH    the object is missing or not active in the hierarchy
//   screenshot FILE       draw the current state and save it as a PNG
//   dump                  print the active object tree: path, control kind, text, interactable
//   quit                  stop the script (and the app)
//   # ...                 comment; blank lines are skipped
//
// PATH is the chain of object names from a scene root, "/"-separated; "*" matches any one level; a
// PATH in double quotes may contain spaces. Each tap, type and drag is followed by one frame, so
// the screen has reacted when the next line runs. The first failing line stops the script; what
// was found is printed.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Object;
class Platform;

class ScriptDriver {
public:
    // platform may be null: frames are then stepped without drawing and screenshots fail.
    ScriptDriver(Engine& engine, Platform* platform, std::ostream& out, float frameSeconds = 1.0f / 30);

    // Runs every line until the end, a quit or the first failure; true when nothing failed.
    bool Run(std::istream& script, const std::string& name = "script");
    bool RunLine(std::string_view line);

    bool Failed() const { return failed_; }
    bool QuitRequested() const { return quit_; }
    int ExitCode() const { return failed_ ? 1 : 0; }
    int FramesRun() const { return frames_; }
    float FrameSeconds() const { return frameSeconds_; }

    void StepFrames(int n);
    // Objects matching PATH in every loaded scene (hidden ones included), in hierarchy order.
    std::vector<Object*> Find(std::string_view path) const;
    std::string Dump() const;
    // The text a label shows (Text, InputField, or the first Text below, as a button's label).
    static std::optional<std::string> TextOf(const Object& object);

private:
    bool Fail(const std::string& message);
    bool Tap(const std::string& path);
    bool Type(const std::string& path, const std::string& text);
    bool Drag(const std::string& path, const std::string& x, const std::string& y);
    bool Expect(const std::string& path, const std::string& text);
    bool ExpectVisible(const std::string& path, bool visible);
    bool Screenshot(const std::string& file);

    Engine& engine_;
    Platform* platform_;
    std::ostream& out_;
    float frameSeconds_;
    std::string scriptName_ = "script";
    int lineNumber_ = 0;
    int frames_ = 0;
    bool failed_ = false;
    bool quit_ = false;
};

}  // namespace engine
