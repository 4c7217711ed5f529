/*
 * Writes camera pictures into numbered files from a modal form. A start resets the count and the
 * file number, then either saves everything in one loop or saves once and leaves the rest to a
 * timer. Each way of saving goes through the same step, which looks for a free number, writes the
 * picture and refreshes the shown count. The form's folder and name are copied to the settings at
 * each start, single save and close.
 */
#include "app/document/imaging/continuous_save_dialog.h"

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/rundialogs/image_output_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/file_failure.h"
#include "engine/core/engine_text.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// Indexed by the Format values, so the order must match that enumeration and the choices of the
// form.
constexpr const char* kExtensions[] = {".jpg", ".tif", ".bmp"};

}  // namespace

CContinuousSaveDlg::CContinuousSaveDlg(CKEDoc& doc)
    : FormDialog{Id::SaveMultipleImage, DialogButtons::None}, m_doc{doc} {
    const VisionSettings& vision = doc.Settings().vision;
    m_path = vision.continuousFilePath;
    m_name = vision.continuousFileName;
    m_timeStamp = vision.timeStamp;
    // A tick that comes before the full interval has passed is dropped, so a coarse timer, which
    // may fire a little early, could lose whole intervals.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.callOnTimeout([this] { Tick(); });

    const auto stopped = [this] { return !m_running; };
    SetLayout(Column{
        Form{
            Field(Id::Path, m_path).EnabledIf(stopped),
            Field(Id::NameColumn, m_name).EnabledIf(stopped),
            Choice(Id::Format, m_format, {"JPEG", "TIFF", "BMP"}).EnabledIf(stopped),
            Field(Id::Interval, m_interval).Unit(Id::Seconds).EnabledIf(stopped),
            Field(TextId::Number, m_number).EnabledIf(stopped),
            Readout(EngineText::Count, [this] { return fmt::format("{}", m_count); }),
        },
        TimeStampGroup(m_timeStamp),
        Row{
            Button(Id::Start, [this] { Start(); }).EnabledIf(stopped),
            Button(TextId::Save, [this] { SaveNow(); }).EnabledIf(stopped),
            Button(Id::Stop, [this] { Stop(); }).EnabledIf([this] { return m_running; }),
            Stretch{},
            Button(Id::Close, [this] { Reject(); }),
        },
    });
}

bool CContinuousSaveDlg::OnCancel() {
    Stop();
    StoreSettings(false);
    return true;
}

void CContinuousSaveDlg::StoreSettings(bool timeStamp) {
    VisionSettings& vision = m_doc.Settings().vision;
    vision.continuousFilePath = m_path;
    vision.continuousFileName = m_name;
    if (timeStamp)
        vision.timeStamp = m_timeStamp;
}

// With the name "part", number 7 and the format Tiff this gives part7.tif in the folder. The
// format is clamped, so an index out of range cannot read past the table.
std::filesystem::path CContinuousSaveDlg::FileName(int number) const {
    const int format = std::clamp(m_format, 0, static_cast<int>(std::size(kExtensions)) - 1);
    return std::filesystem::path{m_path} /
           fmt::format("{}{}{}", m_name, number, kExtensions[format]);
}

/// Under the first number, from the present one on, that no file of the folder has yet. A failed
/// save still counts, so that a timed run keeps its pace.
bool CContinuousSaveDlg::SaveOne() {
    if (m_name.empty() || m_path.empty()) {
        ShowMessage(Tr(TextId::FailToSave) + ": ");
        return false;
    }
    const WaitCursor waiting;
    std::filesystem::path file;
    // The number stays in the member, so the next save of a run goes on from there instead of
    // testing the folder from 0 again. A name whose existence cannot be determined counts as
    // taken.
    for (; m_fileNumber <= kMaxNumber; ++m_fileNumber) {
        file = FileName(m_fileNumber);
        std::error_code error;
        if (std::filesystem::exists(file, error) || error)
            continue;
        if (std::string cause; !m_doc.OutputImage(file, Rect::Of(m_imageSize), false, cause))
            TellFileFailed(TextId::FailToOpen, file, cause);
        ++m_count;
        ++m_fileNumber;
        Refresh();
        return true;
    }
    TellFileFailed(TextId::FailToOpen, file, "every numbered name is taken");
    return false;
}

void CContinuousSaveDlg::Start() {
    m_running = true;
    m_count = 0;
    // Has to come before the first save, because the document takes the time stamp from the
    // settings and not from this form.
    StoreSettings(true);
    m_wanted = ToInt(m_number);
    // An interval of "0.5" gives 500 ms. Anything below one millisecond, negative values included,
    // becomes 0 and selects the loop below.
    m_intervalMs = std::max(0, Truncate(ToDouble(m_interval) * 1000));
    m_lastSaved = Now();
    m_fileNumber = 0;
    if (m_intervalMs != 0) {
        // A run that cannot start stays running until Stop, which says that it did not.
        if (SaveOne())
            m_timer.start(m_intervalMs);
        return;
    }
    // A failed write does not end this loop, since SaveOne still returns true; an empty name or
    // folder does, and so does running out of numbers.
    for (int saved = 0; saved < m_wanted && SaveOne(); ++saved) {
    }
    Stop();
}

void CContinuousSaveDlg::SaveNow() {
    StoreSettings(false);
    m_fileNumber = 0;
    SaveOne();
}

void CContinuousSaveDlg::Stop() {
    m_running = false;
    m_timer.stop();
    Refresh();
}

// The run ends one tick after its last picture: with 3 wanted, the start saves the first, two
// ticks save the others and the third tick stops the timer.
void CContinuousSaveDlg::Tick() {
    if (m_count >= m_wanted) {
        Stop();
        return;
    }
    if (Since(m_lastSaved) < Milliseconds{m_intervalMs})
        return;
    // Taken before the save, so the interval runs from start to start and the time spent writing
    // is not added to it.
    m_lastSaved = Now();
    SaveOne();
}

void RunContinuousSaveDialog(CKEDoc& doc) {
    CContinuousSaveDlg dialog{doc};
    dialog.m_imageSize = doc.GetRoiImageSize();
    dialog.DoModal();
}

}  // namespace kep
