// The laser scan's data as files: exported in the form that the chosen name asks for, or a stored
// scan loaded.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "engine/devices/laser_area.h"
#include "engine/engine.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

struct ExportForm {
    LaserFileFormat format;
    LaserTextLayout layout;
};

/// The extension picks the form, in any letter case; any other name is text in the layout set up
/// for the laser.
ExportForm FormFor(const std::filesystem::path& path, LaserTextLayout textLayout) {
    struct Extension {
        std::string_view text;
        ExportForm form;
    };
    static constexpr std::array kExtensions{
        Extension{".LSR", {LaserFileFormat::Archive, LaserTextLayout::Table}},
        Extension{".XYZ", {LaserFileFormat::Text, LaserTextLayout::PointCloud}},
        Extension{".TAI", {LaserFileFormat::Text, LaserTextLayout::Tai}},
        Extension{".ARR", {LaserFileFormat::RawArray, LaserTextLayout::Table}},
    };
    const std::string extension = Upper(path.extension().string());
    for (const Extension& known : kExtensions) {
        if (extension == known.text)
            return known.form;
    }
    return {LaserFileFormat::Text, textLayout};
}

/// The file is written under the name as chosen, trimmed.
void SaveLaserData(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    if (engine.GetLaserLineTotal() == 0)
        return;
    const std::optional<std::filesystem::path> file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = "Array Files (*.arr)|*.arr |Laser Files (*.lsr)|*.lsr |Text Files "
                  "(*.txt)|*.txt|TAI Files (*.tai)|*.tai|Point Cloud (*.xyz)|*.xyz||",
        .defaultExtension = "arr",
        .folder = doc.GetProgramFolder(),
        .name = "*.arr",
    });
    if (!file)
        return;
    const std::string path{Trim(file->string())};
    if (path.empty()) {
        ShowMessage(Tr(TextId::InvalidFileName));
        return;
    }
    const auto textLayout = static_cast<LaserTextLayout>(doc.Settings().laser.saveFormat);
    const ExportForm form = FormFor(std::filesystem::path{path}, textLayout);
    engine.GetLaserArea().SaveArea(path, form.format, form.layout);
}

void OpenLaserData(CKEDoc& doc) {
    const std::optional<std::filesystem::path> file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Open,
        .filter = "Laser Data Files (*.lsr)|*.lsr||",
        .defaultExtension = "lsr",
        .folder = doc.GetProgramFolder(),
        .name = "*.lsr",
    });
    if (!file)
        return;
    if (doc.Engine().GetLaserArea().OpenArea(*file))
        doc.UpdateAllViews(Hint::Display);
    else
        TellFileFailed(TextId::FailToOpen, *file,
                       OpenFailureCause(*file, "it is not whole laser data"));
}

}  // namespace

void AddLaserDataCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::SaveLaserData, [&doc] { SaveLaserData(doc); }},
        {CommandId::OpenLaserData, [&doc] { OpenLaserData(doc); }},
    });
}

}  // namespace kep
