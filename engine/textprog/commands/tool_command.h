// The Tool group: a line makes an image tool of its kind the active tool, sets it up from the
// line's values, and adds a Tool step (TOOL.) or a Relative Tool step (TOOLREL.) made from it.
//
//     T1 = TOOL.EDGE 1, 3, 2, 120, -40, 60, 20, 90, 0, 5, 10 "Focus the image."
//     T2 = TOOLREL.CIRCLE 0, 0, 2, 0, 0, 80, 80, 1, 0, 5, 10, 1.5, 0, 0, T1
#pragma once

#include "engine/textprog/commands/command.h"

namespace kep {

class CToolCommand : public CCommand {
public:
    CToolCommand() : CCommand("Tool", "TOOL.", GroupType::Converted) {}
    void Init() override;
    /// Also takes "TOOLREL." lines, and remembers which of the two the line is.
    bool IfMatch(std::string_view line) override;
    /// Values after the keyword, then names; a quoted text at the end becomes the prompt.
    bool Parse(CEngine& engine, std::string_view line, int nParams, int nItems) override;
    bool Convert(CEngine& engine, std::string_view line) override;

private:
    bool m_relative = false;
};

}  // namespace kep
