/*
 * Lays out two forms: one picks where a picture is taken from and edits a comment, the other edits
 * how pictures are named, stamped and saved. The second works on its own copy of the settings:
 * Load fills it before it opens, and the opener must call Store to write the answers back.
 */
#include "app/imaging/image_source_dialogs.h"

#include "app/rundialogs/image_output_dialog.h"
#include "app/shell/system_settings.h"

namespace kep {

// The four buttons share m_source, each with its enumerator's number, so choosing one releases the
// others and the result converts straight back to PictureSource.
CCaptureSourceDlg::CCaptureSourceDlg() : FormDialog{Id::PictureSource} {
    SetLayout(Column{
        Row{
            Radio(TextId::Capture, m_source, static_cast<int>(PictureSource::Camera)),
            Radio(Id::File, m_source, static_cast<int>(PictureSource::File)),
            Radio(Id::ClipBoard, m_source, static_cast<int>(PictureSource::Clipboard)),
            Radio(Id::NoChange, m_source, static_cast<int>(PictureSource::Unchanged)),
        },
        TextArea(Id::Comment, m_comment, 4),
    });
}

CSaveImageOptionsDlg::CSaveImageOptionsDlg() : FormDialog{Id::SaveImageOptions} {
    // Captures the dialog rather than the flag's present value, so ticking FileDialog disables the
    // prefix, the naming and the type; the path stays open to editing.
    const auto named = [this] { return !m_fileDialog; };
    const auto prefixAnd = [](Phrase what) { return Phrase{Id::Prefix} + " + " + what; };
    SetLayout(Column{
        Check(Id::FileDialog, m_fileDialog),
        Form{
            Field(Id::Path, m_path),
            Field(Id::Prefix, m_prefix).EnabledIf(named),
            Choice(Id::NameColumn, m_naming,
                   {prefixAnd(Id::Number), prefixAnd(TextId::Date), prefixAnd(Id::Index)})
                .EnabledIf(named),
            Choice(Id::Type, m_type, {"JPEG", "TIFF", "BMP"}).EnabledIf(named),
        },
        Row{
            TimeStampGroup(m_timeStamp),
            Column{Check(Id::WithScale, m_withScale), Check(Id::InfoFile, m_infoFile), Stretch{}},
        },
    });
}

void CSaveImageOptionsDlg::Load(const CSystemSettings& settings) {
    const VisionSettings& vision = settings.vision;
    m_fileDialog = vision.showFileDialog;
    m_path = vision.imageFilePath;
    m_prefix = vision.imageFilePrefix;
    m_naming = vision.saveImageName;
    m_type = vision.saveImageType;
    m_timeStamp = vision.timeStamp;
    m_withScale = vision.showWithScale;
    m_infoFile = vision.saveInfoFile;
}

// Mirrors Load field by field. A field added to one must be added to the other, or the operator's
// edit is lost.
void CSaveImageOptionsDlg::Store(CSystemSettings& settings) const {
    VisionSettings& vision = settings.vision;
    vision.showFileDialog = m_fileDialog;
    vision.imageFilePath = m_path;
    vision.imageFilePrefix = m_prefix;
    vision.saveImageName = m_naming;
    vision.saveImageType = m_type;
    vision.timeStamp = m_timeStamp;
    vision.showWithScale = m_withScale;
    vision.saveInfoFile = m_infoFile;
}

}  // namespace kep
