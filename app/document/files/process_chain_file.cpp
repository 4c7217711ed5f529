// The working image's chains of enhancements, kept beside the settings from one session to the
// next.
#include <filesystem>

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/shell/main_app.h"
#include "engine/core/damaged_file.h"
#include "platform/files/installation.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "support/picture/process_chain_file.h"

namespace kep {
namespace {

std::filesystem::path ProcessFile() {
    return Installation::Current().SettingsFolder() / "process.pst";
}

CLeadImage& WorkingImage() {
    return App().StillImage().GetImage();
}

}  // namespace

/// A missing or damaged file leaves the chains as they are. The close saves them over their file,
/// so a damaged one is kept aside first.
void OpenImageProcess(CKEDoc&) {
    ProcessChains loaded;
    const bool read = LoadProcessChains(ProcessFile(), loaded) == LoadResult::Loaded;
    KeepUnreadFileAside(ProcessFile(), read, "it is not a whole file of picture enhancements",
                        "The picture enhancements start empty.");
    if (!read)
        return;
    CLeadImage& image = WorkingImage();
    for (int number = 1; number <= ProcessChains::kLast; ++number)
        image.GetProcess(number) = loaded.Get(number);
    image.SetProcessNo(loaded.GetCurrent());
}

bool SaveImageProcess(CKEDoc&) {
    CLeadImage& image = WorkingImage();
    ProcessChains chains;
    for (int number = 1; number <= ProcessChains::kLast; ++number)
        chains.Get(number) = image.GetProcess(number);
    chains.SetCurrent(image.GetProcessNo());
    return SaveProcessChains(ProcessFile(), chains);
}

}  // namespace kep
