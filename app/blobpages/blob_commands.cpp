// The document's blob analysis of the image on show, whose settings are kept beside the others.
#include "app/blobpages/blob_result_pages.h"
#include "app/blobpages/blob_setting_page.h"
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "platform/archive/archive_file.h"
#include "platform/files/installation.h"

namespace kep {
namespace {

std::filesystem::path BlobSettingsFile() {
    return Installation::Current().SettingsFolder() / "blob.pst";
}

void BlobAnalysis(CKEDoc& doc) {
    CBlobSettingPage page{doc.Engine(), &doc};
    page.m_low = "50";
    page.m_high = "200";
    page.m_minBin = "20";
    page.m_maxBin = "3000";
    // A damaged file still gives what was read before the damage.
    LoadArchive(BlobSettingsFile(), [&page](Archive& ar) { page.Serialize(ar); });
    page.m_live = App().Settings().IsLiveSource();
    CBlobResultPage result{doc.Engine(), &doc};
    CBlobObjectPage object{doc.Engine(), &doc};
    CKESheet sheet{TextId::BlobAnalysis};
    sheet.AddPage(page);
    sheet.AddPage(result);
    sheet.AddPage(object);
    if (sheet.DoModal())
        (void)SaveArchive(BlobSettingsFile(), [&page](Archive& ar) { page.Serialize(ar); });
    doc.UpdateAllViews(Hint::Display);
}

}  // namespace

void AddBlobCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::BlobAnalysis, [&doc] { BlobAnalysis(doc); }, IsEngineIdle},
    });
}

}  // namespace kep
