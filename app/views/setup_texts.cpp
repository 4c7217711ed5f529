/*
 * Fetches the current step's texts from the engine and paints them line by line, coloured by the
 * words found in them. The engine holds the lines between calls, so GetSetup has to come before
 * the size and the strings are read.
 */
#include "app/views/setup_texts.h"

#include <QFontDatabase>
#include <QPainter>
#include <string>

#include "app/ui/qt_text.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"

namespace kep {
namespace {

const QColor kPassed{0, 128, 0};
const QColor kFailed{128, 0, 0};
constexpr int kArialHeight = 12;

}  // namespace

std::optional<QColor> SetupLineColor(int index, std::string_view line) {
    if (index < 2)
        return std::nullopt;
    // The pass word is looked for first, which settles a line that holds both. A result line with
    // neither is black.
    if (line.find(GetTextEntry(EngineText::Pass)) != std::string_view::npos)
        return kPassed;
    if (line.find(GetTextEntry(EngineText::Fail)) != std::string_view::npos)
        return kFailed;
    return QColor{Qt::black};
}

void ChooseSetupFont(QPainter& painter, bool arial) {
    if (!arial) {
        painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        return;
    }
    QFont font{"Arial"};
    // The size is in pixels, so it does not change with the screen's resolution.
    font.setPixelSize(kArialHeight);
    painter.setFont(font);
}

bool DrawSetupTexts(QPainter& painter, CEngine& engine, int left, int top, int lineHeight,
                    SetupLayout layout) {
    if (!engine.GetSetup(static_cast<int>(layout)) || engine.GetSetupArraySize() == 0)
        return false;
    painter.save();
    const int ascent = painter.fontMetrics().ascent();
    const int count = engine.GetSetupArraySize();
    for (int i = 0; i < count; ++i) {
        const std::string line = engine.GetSetupString(i);
        if (const std::optional<QColor> color = SetupLineColor(i, line))
            painter.setPen(*color);
        painter.drawText(left, top + i * lineHeight + ascent, ToQt(line));
    }
    painter.restore();
    return true;
}

}  // namespace kep
