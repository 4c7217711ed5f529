/*
 * Lists the program files and shows a preview of the chosen one. A change of the list index
 * rereads the file through the engine into m_preview, which feeds the comment box and the picture;
 * the picture area is then resized to fit. Double-clicking a name accepts it.
 */
#include "app/document/files/load_program_dialog.h"

#include <QWidget>
#include <algorithm>

#include "app/document/files/program_folder.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr Size kPictureArea{320, 240};

}  // namespace

CLoadProgramDlg::CLoadProgramDlg(const CEngine& engine, std::vector<std::filesystem::path> files)
    : FormDialog{TextId::Program}, m_engine{engine}, m_files{std::move(files)} {
    ReadPreview();
    SetLayout(Row{
        List(TextId::Program, m_index, ProgramNames(m_files))
            .OnDoubleClick([this] { Accept(); })
            .OnChange([this] { ReadPreview(); })
            .Unlabelled(),
        Column{
            TextArea("Comment", m_preview.comment, 3).ReadOnly().Unlabelled(),
            Painted("Picture", kPictureArea, [this](Canvas& canvas) { DrawPreview(canvas); }),
        },
    });
}

std::optional<std::filesystem::path> CLoadProgramDlg::ChosenFile() const {
    // With no files the index 0 is already past the end, so the result is empty.
    if (m_index < 0 || m_index >= std::ssize(m_files))
        return std::nullopt;
    return m_files[m_index];
}

void CLoadProgramDlg::ReadPreview() {
    const auto file = ChosenFile();
    // No choice and an unreadable file both give a blank preview, so nothing of the last program
    // stays on show.
    m_preview = (file ? m_engine.ReadProgram(*file) : std::nullopt).value_or(ProgramPreview{});
    FitPreview();
}

// The picture is shown at its stored size however large, and the dialog grows to hold it.
void CLoadProgramDlg::FitPreview() {
    QWidget* window = Window();
    QWidget* area = window ? window->findChild<QWidget*>("Picture") : nullptr;
    if (!area)
        return;
    const Size picture = m_preview.picture.GetDimensions();
    // Width and height grow separately: a picture of 400 by 200 gets an area of 400 by 240.
    area->setMinimumSize(std::max(kPictureArea.width, picture.width),
                         std::max(kPictureArea.height, picture.height));
    window->adjustSize();
}

void CLoadProgramDlg::DrawPreview(Canvas& canvas) const {
    m_preview.picture.Draw(canvas, {}, m_preview.picture.GetDimensions());
}

}  // namespace kep
