/*
 * Carries the life of a blob page around the Find that a derived page supplies. Opening the page
 * copies the camera picture and sets the region, and destroying it closes the analysis. In
 * between, m_finds records whether a Find has run on the picture, and applying or cancelling uses
 * it to decide on restoring the image. The analysis belongs to the engine's image, so the page
 * shares it with other users of that engine.
 */
#include "app/blobpages/blob_page.h"

#include "app/blobpages/blob_setting_page.h"
#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "engine/engine.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

namespace kep {

CBlobPage::CBlobPage(CEngine& engine, CKEDoc* doc, bool stepMode)
    : FormPage{Id::Setting}, m_engine{engine}, m_doc{doc}, m_stepMode{stepMode} {}

CBlobPage::~CBlobPage() {
    m_engine.GetAnalysisImage().GetAnalysis().BlobAnalysisClose();
}

// Both boxes are in the layout, and m_stepMode decides which one of them is visible.
form::Item CBlobPage::KeepOrFail() {
    return form::Each(std::vector<form::Item>{
        form::Check(Id::KeepProcessedImage, m_keepProcessed).ShownIf([this] {
            return !m_stepMode;
        }),
        form::Check(Id::FailOnFound, m_failOnFound).ShownIf([this] { return m_stepMode; }),
    });
}

form::Item CBlobPage::FindButtons(std::function<void()> find) {
    return form::Row{
        form::Button(TextId::Find, std::move(find)),
        form::Button(TextId::Capture,
                     [this] {
                         App().SendCommand(CommandId::CaptureImage);
                         m_live = false;
                         // The captured picture counts as untouched, so neither the next Find nor
                         // closing the page restores an image from before the capture.
                         m_finds = 0;
                     })
            .ShownIf([this] { return m_doc; }),
        form::Button(Id::Live,
                     [this] {
                         App().SendCommand(CommandId::LiveImage);
                         m_live = true;
                     })
            .ShownIf([this] { return m_doc; }),
    };
}

void CBlobPage::OnInit() {
    // The camera on show gives the picture: the live one a fresh frame, the still one its image.
    CopyCameraFrame(m_engine);
    SetBlobRegion(m_engine, m_engine.GetAnalysisImage().GetAnalysis());
}

// The outlines are drawn again each time the page comes to the front, since another page may have
// left a different drawing.
void CBlobPage::OnActivate() {
    m_engine.GetAnalysisImage().GetAnalysis().BlobAnalysisDrawAll();
    Redraw(Hint::Overlay);
}

bool CBlobPage::OnApply() {
    // The processed picture stays only when the box is ticked. Before the first Find there is
    // nothing to restore.
    if (!m_keepProcessed && m_finds > 0)
        m_engine.GetAnalysisImage().GetAnalysis().BlobAnalysisRestoreImage();
    return true;
}

void CBlobPage::OnCancel() {
    // Cancel restores after a Find even if Keep Processed Image is ticked.
    if (m_finds > 0)
        m_engine.GetAnalysisImage().GetAnalysis().BlobAnalysisRestoreImage();
}

void CBlobPage::Redraw(Hint hint) {
    if (m_doc)
        m_doc->UpdateAllViews(hint);
}

}  // namespace kep
