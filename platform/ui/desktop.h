// What the libraries may ask of the operator's desktop. The program fills this interface and tests
// script it. With neither around, nothing blocks: messages are logged and questions declined.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kep {

class Picture;

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };
enum class Severity { None, Information, Question, Warning, Error };

struct Message {
    std::string text;
    Buttons buttons = Buttons::Ok;
    Severity severity = Severity::None;
    std::string caption;
    /// What Enter answers; the first button's answer when none is named.
    std::optional<Answer> byDefault;
};

struct FileRequest {
    enum class Purpose { Open, Save, Folder };

    Purpose purpose = Purpose::Open;
    std::string filter;            ///< "Programs (*.prg)|*.prg|All Files (*.*)|*.*||"
    std::string defaultExtension;  ///< without the dot
    std::filesystem::path folder;
    std::string name;
    std::string title;
};

/// Callable from any thread. The newest living Desktop is the current one.
class Desktop {
public:
    static Desktop& Current();

    Desktop();
    virtual ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    virtual Answer Show(const Message& message);
    /// Nothing when the operator cancels.
    virtual std::optional<std::filesystem::path> ChooseFile(const FileRequest& request);
    virtual void Beep() {}
    /// Calls nest.
    virtual void SetWaitCursor(bool /*shown*/) {}
    virtual bool SetClipboardText(std::string_view /*text*/) { return false; }
    virtual std::string ClipboardText() { return {}; }
    virtual bool SetClipboardPicture(const std::shared_ptr<const Picture>&) { return false; }
    /// Null when the clipboard holds no picture.
    virtual std::shared_ptr<const Picture> ClipboardPicture() { return nullptr; }
    /// Without taking the picture off the clipboard.
    virtual bool HasClipboardPicture() { return ClipboardPicture() != nullptr; }

private:
    Desktop* m_previous;
};

inline Answer ShowMessage(std::string text, Buttons buttons = Buttons::Ok,
                          Severity severity = Severity::None) {
    return Desktop::Current().Show({std::move(text), buttons, severity});
}

class WaitCursor {
public:
    WaitCursor() { Desktop::Current().SetWaitCursor(true); }
    ~WaitCursor() { Desktop::Current().SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace kep
