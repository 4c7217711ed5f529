/*
 * Lets the operator choose a source for a still picture and loads pictures from the engine's
 * memory on the spot. Choosing memory switches the engine to its still camera and loads the first
 * picture. The browse buttons all go through LoadImage, which copies the pixels, moves m_index and
 * redraws the document's views.
 */
#include "app/setup/image_source_dialog.h"

#include <algorithm>
#include <cstring>

#include <fmt/printf.h>

#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {

CImageSourceDlg::CImageSourceDlg(CKEDoc& doc) : FormDialog{Id::ImageSource}, m_doc{doc} {
    m_hasClipboard = Desktop::Current().HasClipboardPicture();
    if (!m_hasClipboard)
        m_source = kTwain;
    if (!CLeadImage::IsTwainExist())
        m_source = kClipboard;
}

int CImageSourceDlg::ImageCount() const {
    return m_doc.Engine().GetImagesCount();
}

void CImageSourceDlg::LoadImage(int index) {
    CEngine& engine = m_doc.Engine();
    // An index outside 0 to ImageCount() - 1 is ignored, such as the -1 that LastImage would ask
    // for with an empty memory.
    if (index < 0 || index >= ImageCount())
        return;
    CDibImage& still = App().StillImage();
    CLeadImage& image = still.GetImage();
    const int width = engine.GetImagesWidth();
    const int height = engine.GetImagesHeight();
    if (!image.Create(width, height, engine.GetImagesBits()))
        return;
    const std::span<std::uint8_t> source = engine.GetImages(index);
    const std::span<std::uint8_t> pixels = image.AccessBitmap();
    // Copies only as many bytes as both buffers hold: 300 bytes for a bitmap of 320 leave the last
    // 20 as they were.
    std::copy_n(source.begin(), std::min(source.size(), pixels.size()), pixels.begin());
    image.ReleaseBitmap();
    still.CopyToDib();
    // Set only after the copy, so a failed Create leaves m_index where it was.
    m_index = index;
    m_doc.UpdateAllViews(Hint::Everything);
}

/// The picture in memory becomes the engine's camera.
void CImageSourceDlg::OnMemoryChosen() {
    CEngine& engine = m_doc.Engine();
    // Live display is stopped while Vision() still returns the camera that is being left.
    if (engine.Vision() && engine.Vision()->IsAlive())
        engine.Vision()->Live(false);
    engine.ChangeVision(CameraSlot::Still);
    m_doc.Settings().system.imageSource = ImageSource::Captured;
    // Only the first choice of memory loads a picture; coming back to it later keeps the one
    // browsed to.
    if (m_index < 0)
        LoadImage(0);
}

void CImageSourceDlg::OnInit() {
    // These two are read once and captured by value, whereas browsing is evaluated anew and
    // follows m_source.
    const bool twain = CLeadImage::IsTwainExist();
    const bool inMemory = ImageCount() > 0;
    const auto browsing = [this] { return m_source == kMemory && ImageCount() > 0; };
    SetLayout(Column{
        Row{
            Column{
                Radio(Id::Clipboard, m_source, kClipboard).EnabledIf([this] {
                    return m_hasClipboard;
                }),
                Radio(Id::Twain, m_source, kTwain).EnabledIf([twain] { return twain; }),
                Radio(Id::Memory, m_source, kMemory)
                    .ShownIf([inMemory] { return inMemory; })
                    .OnChange([this] { OnMemoryChosen(); }),
            },
            Column{
                Button(Id::SelectSource, [] {})
                    .EnabledIf([this, twain] { return twain && m_source == kTwain; })
                    .ShownIf([this] { return m_source != kMemory; }),
                Stretch{},
            },
        },
        Label([this] {
            return fmt::sprintf(Tr(Id::ImageNumber), ImageCount(), m_index + 1);
        }).ShownIf(browsing),
        Row{
            Button(Id::FirstImage, [this] { LoadImage(0); }).ShownIf(browsing),
            Button(Id::PreviousImage, [this] { LoadImage(std::max(m_index - 1, 0)); })
                .ShownIf(browsing),
            Button(Id::NextImage, [this] { LoadImage(std::min(m_index + 1, ImageCount() - 1)); })
                .ShownIf(browsing),
            Button(Id::LastImage, [this] { LoadImage(ImageCount() - 1); }).ShownIf(browsing),
        },
    });
}

}  // namespace kep
