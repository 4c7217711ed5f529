// An operator who reads every message and gives the answers that the test prepared.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/desktop.h"

namespace kep {

class ScriptedDesktop : public Desktop {
public:
    /// Without a prepared answer a question is declined and a file dialog cancelled.
    void WillAnswer(Answer answer);
    void WillChoose(std::filesystem::path file);
    /// Runs `work` while the next question waits for its answer, as a real message box lets the
    /// program go on painting.
    void WhileAsking(std::function<void()> work);

    /// The texts shown since the last call.
    std::vector<std::string> TakeMessages();
    int Beeps() const;
    /// The folder that the last file dialog opened in.
    std::filesystem::path LastFolder() const;
    /// The name that the last file dialog proposed.
    std::string LastName() const;
    /// What the last file dialog offered and was for.
    std::string LastFilter() const;
    FileRequest::Purpose LastPurpose() const;
    /// What Enter would have answered to the last question.
    std::optional<Answer> LastDefault() const;

    Answer Show(const Message& message) override;
    std::optional<std::filesystem::path> ChooseFile(const FileRequest& request) override;
    void Beep() override;
    bool SetClipboardText(std::string_view text) override;
    std::string ClipboardText() override;
    bool SetClipboardPicture(const std::shared_ptr<const Picture>& picture) override {
        const std::scoped_lock lock{m_mutex};
        m_clipboardPicture = picture;
        return true;
    }
    std::shared_ptr<const Picture> ClipboardPicture() override {
        const std::scoped_lock lock{m_mutex};
        return m_clipboardPicture;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Answer> m_answers;
    std::deque<std::filesystem::path> m_files;
    std::function<void()> m_whileAsking;
    std::filesystem::path m_lastFolder;
    std::string m_lastName;
    std::string m_lastFilter;
    FileRequest::Purpose m_lastPurpose{};
    std::optional<Answer> m_lastDefault;
    std::vector<std::string> m_messages;
    std::string m_clipboard;
    std::shared_ptr<const Picture> m_clipboardPicture;
    int m_beeps = 0;
};

}  // namespace kep
