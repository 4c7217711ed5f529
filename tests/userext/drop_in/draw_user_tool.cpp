// Places the user image tool on a plain part, shows it, and prints for each of three rows where
// the drawing marked it: the first and last marked pixel, or "none".
#include "engine/toolkinds/crosshair/crosshair_style.h"
#include "tests/kit/engine/image_tools.h"

#include <fmt/format.h>

int main() {
    using namespace kep;
    Workstation ws;
    ws.engine.EditTool(ToolType::Crosshair);
    CImageToolFeature& tool = *ws.engine.GetToolFeature(ToolType::Crosshair);
    tool.SetEdgeType(CrosshairStyle::User);
    tool.SetSize({200, 80});
    tool.Move({150, 100});

    ToolScreen screen{ws};
    ws.engine.ShowTool();
    screen.Keep("three_kinds");
    const Size frame = ws.engine.Vision()->GetImageSize();
    for (const int y : {100, 120, 140}) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < frame.width; ++x) {
            if (!screen.IsMarked({x, y}))
                continue;
            if (first < 0)
                first = x;
            last = x;
        }
        if (first < 0)
            fmt::print("{}: none\n", y);
        else
            fmt::print("{}: {}-{}\n", y, first, last);
    }
}
