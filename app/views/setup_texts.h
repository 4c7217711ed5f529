// The set-up texts of the current step as the step view and the measure view show them: two lines
// of what the step is, then one line a result, green where it passed and dark red where it failed.
#pragma once

#include <QColor>
#include <optional>
#include <string_view>

class QPainter;

namespace kep {

class CEngine;
enum class Page;

/// None for the first two lines, which keep the colour of the text. A line that holds both words
/// passed.
std::optional<QColor> SetupLineColor(int index, std::string_view line);

/// The texts that a step gives as it stands in the program, and while it runs.
enum class SetupLayout { Running = 0, Program = 1 };

/// Asks the engine for the texts. False when the step has none, and nothing is drawn.
bool DrawSetupTexts(QPainter& painter, CEngine& engine, int left, int top, int lineHeight,
                    SetupLayout layout = SetupLayout::Program);

/// Arial on the image page, the fixed-pitch font elsewhere.
void ChooseSetupFont(QPainter& painter, bool arial);

}  // namespace kep
