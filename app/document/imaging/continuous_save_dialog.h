// Saves the camera's picture again and again into numbered files of one folder: a number of them
// at once, one every so many seconds, or one on demand.
#pragma once

#include <filesystem>
#include <string>

#include <QTimer>

#include "app/ui/form/form_dialog.h"
#include "platform/drawing/rect.h"
#include "platform/threads/clock.h"

namespace kep {

class CKEDoc;

class CContinuousSaveDlg : public FormDialog {
public:
    enum Format { Jpeg, Tiff, Bmp };
    /// File numbers tried in a folder.
    static constexpr int kMaxNumber = 10000;

    explicit CContinuousSaveDlg(CKEDoc& doc);

    std::string m_path;
    /// Of the files, which carry it followed by their number.
    std::string m_name;
    int m_format = Jpeg;
    /// Seconds between pictures; 0 saves them one after another.
    std::string m_interval = "0";
    std::string m_number = "10";
    int m_count = 0;
    /// As Vision/TimeStamp: none, date, time, date and time.
    int m_timeStamp = 0;
    /// Of every picture saved.
    Size m_imageSize;

    bool IsRunning() const { return m_running; }
    /// Of the timer of a timed run; 0 when none runs.
    int TimerInterval() const { return m_timer.isActive() ? m_timer.interval() : 0; }

private:
    bool OnCancel() override;
    void StoreSettings(bool timeStamp);
    std::filesystem::path FileName(int number) const;
    bool SaveOne();
    void Start();
    void SaveNow();
    void Stop();
    void Tick();

    CKEDoc& m_doc;
    bool m_running = false;
    int m_fileNumber = 0;
    int m_wanted = 0;
    int m_intervalMs = 0;
    TimePoint m_lastSaved;
    QTimer m_timer;
};

void RunContinuousSaveDialog(CKEDoc& doc);

}  // namespace kep
