// Messages, file dialogs, the clipboard and the wait cursor, on the screen. Any thread may call.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/drawing/picture.h"
#include "platform/ui/desktop.h"

class QDialog;
class QWidget;

namespace kep {

class QtDesktop final : public Desktop {
public:
    /// The title of messages that bring none.
    void SetCaption(std::string caption) { m_caption = std::move(caption); }

    Answer Show(const Message& message) override;
    std::optional<std::filesystem::path> ChooseFile(const FileRequest& request) override;
    void Beep() override;
    void SetWaitCursor(bool shown) override;
    bool SetClipboardText(std::string_view text) override;
    std::string ClipboardText() override;
    bool SetClipboardPicture(const std::shared_ptr<const Picture>& picture) override;
    std::shared_ptr<const Picture> ClipboardPicture() override;
    bool HasClipboardPicture() override;

private:
    std::string m_caption = "KEP";
};

/// Quick enough for an enable rule.
bool ClipboardHasPicture();

/// Nothing when the operator cancels.
std::optional<Color> ChooseColor(Color initial);

/// What a new dialog belongs to: the modal dialog in front, or else the main window.
QWidget* FrontWindow();
/// QDialog::exec, with the arrow back in place of any wait cursor.
int RunModalDialog(QDialog& dialog);

}  // namespace kep
