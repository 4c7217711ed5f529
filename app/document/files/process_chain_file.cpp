// The working image's chains of enhancements, kept beside the settings from one session to the
// next.
#include <filesystem>

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/shell/main_app.h"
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

/// A missing or damaged file leaves the chains as they are.
void OpenImageProcess(CKEDoc&) {
    ProcessChains loaded;
    if (LoadProcessChains(ProcessFile(), loaded) != LoadResult::Loaded)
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
