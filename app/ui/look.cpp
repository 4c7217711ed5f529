/*
 * ApplyLook sets one style, palette and font for the whole application, and ColorOf gives the ink
 * for a value's tone. The style passes to Fusion whatever it does not override. Palette, group
 * boxes and tones draw on the same colour constants, so changing one of these can alter several of
 * them at once.
 */
#include "app/ui/look.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include "app/ui/desktop/qt_picture.h"

namespace kep {
namespace {

constexpr Color kInk{0x1f, 0x26, 0x2e};
constexpr Color kMutedInk{0x66, 0x70, 0x7b};
constexpr Color kDisabledInk{0x9d, 0xa4, 0xac};
constexpr Color kWindow{0xf1, 0xf2, 0xf4};
constexpr Color kButton{0xf4, 0xf5, 0xf7};
constexpr Color kStripe{0xf6, 0xf8, 0xfa};
constexpr Color kRule{0xcd, 0xd2, 0xd8};
constexpr Color kAccent{0x25, 0x68, 0xb0};
constexpr int kFontPixels = 13;

/// Fusion, with quieter frames and the same dialog buttons on every desktop.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle{"Fusion"} {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override {
        switch (hint) {
        case SH_DialogButtonLayout: return QDialogButtonBox::WinLayout;
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_ComboBox_Popup:
        // False becomes 0, which switches all three hints off: no icons on dialog buttons, no
        // menu-like combo box list and no etched shadow under disabled text.
        case SH_EtchDisabledText: return false;
        default: return QProxyStyle::styleHint(hint, option, widget, result);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // The cast gives null when the option is of another kind, and the base style then draws
        // the control.
        const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control == CC_GroupBox && group)
            DrawGroup(*group, *painter, widget);
        else
            QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        return metric == PM_ToolBarIconSize ? kToolIconSize
                                            : QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    void DrawGroup(const QStyleOptionGroupBox& group, QPainter& painter,
                   const QWidget* widget) const {
        // The title keeps the place that the base style gives it; only the painting is replaced.
        const QRect title = subControlRect(CC_GroupBox, &group, SC_GroupBoxLabel, widget);
        QRectF frame = group.rect;
        // A title whose last pixel row is 15 puts the frame's top at 17; without a title the frame
        // takes the whole rectangle.
        if (!group.text.isEmpty())
            frame.setTop(title.bottom() + 2);
        painter.save();
        painter.setPen(ToQt(group.state & State_Enabled ? kAccent : kDisabledInk));
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic,
                         group.text);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(ToQt(kRule));
        // A pen one pixel wide is centred on its path. Moving the path half a pixel inwards fills
        // whole pixels; on whole coordinates antialiasing would smear each line over two.
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.restore();
    }
};

QPalette Palette() {
    QPalette palette{ToQt(kButton), ToQt(kWindow)};
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, ToQt(kStripe));
    palette.setColor(QPalette::Mid, ToQt(kRule));
    palette.setColor(QPalette::Highlight, ToQt(kAccent));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // A colour set without a group goes to every group, so the disabled shades must follow the
    // general ones, here and in the loop.
    palette.setColor(QPalette::Disabled, QPalette::Base, ToQt(kWindow));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, ToQt(kDisabledInk));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, ToQt(kInk));
        palette.setColor(QPalette::Disabled, role, ToQt(kDisabledInk));
    }
    return palette;
}

}  // namespace

Color ColorOf(Tone tone) {
    switch (tone) {
    // Plain shares the final return with any value that is no enumerator.
    case Tone::Plain: break;
    case Tone::Muted: return kMutedInk;
    case Tone::Pass: return {0x1a, 0x7f, 0x37};
    case Tone::Warning: return {0xa8, 0x62, 0x00};
    case Tone::Fail: return {0xc6, 0x28, 0x28};
    }
    return kInk;
}

void ApplyLook() {
    // The application takes ownership of the style.
    QApplication::setStyle(new Style);
    QApplication::setPalette(Palette());
    QFont font{"Liberation Sans"};
    font.setStyleHint(QFont::SansSerif);
    // QFontInfo below turns this height into points at the screen's resolution: at 96 dots per
    // inch, 13 pixels are about 9.75 points.
    font.setPixelSize(kFontPixels);
    // Sized in points, as large: Qt's print dialog draws its sample page in a quarter of the
    // point size of the font that every widget starts with, which a font sized in pixels has not.
    font.setPointSizeF(QFontInfo{font}.pointSizeF());
    QApplication::setFont(font);
}

}  // namespace kep
