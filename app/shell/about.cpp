/*
 * Builds the About box from a model caption and a version line, each of which is also a function
 * of its own.
 */
#include "app/shell/about.h"

#include <fmt/format.h>

#include <QLabel>
#include <algorithm>

#include "app/shell/system_settings.h"
#include "app/ui/commands/icons.h"
#include "app/ui/form/form_dialog.h"

namespace kep {
namespace {

constexpr int kLogoSize = 64;

struct ModelName {
    int below;
    std::string_view name;
};

// Ordered by rising limit, because ModelCaption takes the first row whose limit lies above the
// model: 250 passes 10 and 100 and stops at 1000.
constexpr ModelName kModelNames[] = {
    {10, "KEP Quick"},
    {100, "KEP Image"},
    {1000, "KEP Manual"},
    {10000, "KEP CNC"},
};

QWidget* MakeLogo() {
    auto* logo = new QLabel;
    logo->setPixmap(LoadIcon("kep").pixmap(kLogoSize));
    return logo;
}

class CAboutDlg : public FormDialog {
public:
    explicit CAboutDlg(std::string model) : FormDialog{"About KEP", DialogButtons::Ok} {
        SetLayout(Row{
            Custom("Logo", MakeLogo),
            Column{
                Label(std::move(model)),
                Label("Video measuring workstation"),
                Label(VersionText()),
            },
        });
    }
};

}  // namespace

std::string VersionText() {
    return fmt::format("{} {}", Tr(TextId::Version), kVersion);
}

std::string ModelCaption(const CSystemSettings& settings) {
    const auto* row = std::ranges::find_if(
        kModelNames, [&](const ModelName& each) { return settings.model < each.below; });
    // Models from 10000 on match no row and get no caption, even on machines that show plain
    // numbers.
    if (row == std::end(kModelNames))
        return {};
    // A machine without model names shows its number instead, such as KEP250.
    if (settings.Machine().HasModelNames())
        return std::string{row->name};
    return fmt::format("KEP{}", settings.model);
}

void ShowAboutBox(const CSystemSettings& settings) {
    CAboutDlg{ModelCaption(settings)}.DoModal();
}

}  // namespace kep
