#include "app/document/files/load_program_dialog.h"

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
    if (m_index < 0 || m_index >= std::ssize(m_files))
        return std::nullopt;
    return m_files[m_index];
}

void CLoadProgramDlg::ReadPreview() {
    const auto file = ChosenFile();
    m_preview = (file ? m_engine.ReadProgram(*file) : std::nullopt).value_or(ProgramPreview{});
}

void CLoadProgramDlg::DrawPreview(Canvas& canvas) const {
    m_preview.picture.Draw(canvas, {}, m_preview.picture.GetDimensions());
}

}  // namespace kep
