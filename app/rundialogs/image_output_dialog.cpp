#include "app/rundialogs/image_output_dialog.h"

#include "app/ui/language/phrase.h"

namespace kep {

CImageOutputDlg::CImageOutputDlg(ImageOutputMode mode) : FormDialog{Id::ImageSource}, m_mode{mode} {
    const auto commands = [this] { return ForCommands(); };
    SetLayout(Column{
        Group{Id::ImageSource,
              Column{
                  Radio(ForCommands() ? Phrase{Id::Image} : Phrase{TextId::Capture}, m_source, 0),
                  Radio(ForCommands() ? Phrase{Id::ImageView} : Phrase{Id::File}, m_source, 1),
                  Radio(Id::Screen, m_source, 2).ShownIf(commands),
                  Radio(Id::Roi, m_source, 3).ShownIf(&m_offerRegion),
              }},
        TimeStampGroup(m_timeStamp),
    });
}

form::Item TimeStampGroup(int& stamp) {
    using namespace form;
    return Group{Id::TimeStamp, Column{
                                    Radio(TextId::None, stamp, 0),
                                    Radio(TextId::Date, stamp, 1),
                                    Radio(TextId::Time, stamp, 2),
                                    Radio(Id::DateTime, stamp, 3),
                                }};
}

}  // namespace kep
