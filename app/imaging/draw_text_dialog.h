// The text of a new text annotation, with its font, colours and frame. The text can be typed or
// taken from the results of the program.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"
#include "support/annotation/draw_text.h"

namespace kep {

class CEngine;

/// One line a result, as a label would show it: "name = value unit".
std::vector<std::string> ResultLabelTexts(CEngine& engine, bool valueOnly);

class CDrawTextDlg : public FormDialog {
public:
    /// Starts from the style of `style` and offers `results` in the text's list.
    CDrawTextDlg(const CDrawText& style, std::string text, std::vector<std::string> results);

    /// The style as chosen, for the template; its text is the one typed.
    CDrawText GetStyle() const;

    std::string m_text;
    bool m_arrow = false;
    bool m_frame = false;
    bool m_opaque = false;
    CDrawText m_style;

private:
    void ChooseFont();
    void ChooseFillColor();
};

}  // namespace kep
