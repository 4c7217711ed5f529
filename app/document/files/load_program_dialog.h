// Picks a part program by name, showing the comment and the picture that it holds.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "app/ui/form/form_dialog.h"
#include "engine/core/file/program_file.h"

namespace kep {

class CEngine;

class CLoadProgramDlg : public FormDialog {
public:
    CLoadProgramDlg(const CEngine& engine, std::vector<std::filesystem::path> files);

    std::optional<std::filesystem::path> ChosenFile() const;

private:
    void OnShown() override { FitPreview(); }
    void ReadPreview();
    void FitPreview();
    void DrawPreview(Canvas& canvas) const;

    const CEngine& m_engine;
    std::vector<std::filesystem::path> m_files;
    int m_index = 0;
    ProgramPreview m_preview;
};

}  // namespace kep
