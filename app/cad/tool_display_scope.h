// For as long as it lives, the engine places and draws its tools for a view other than the
// picture, in which one image pixel is `scale` of the view's pixels counted from its corner. The
// engine gets the display it had back, however the scope ends.
#pragma once

#include "engine/engine.h"
#include "engine/tools/tool_display.h"

namespace kep {

class ToolDisplayScope {
public:
    ToolDisplayScope(CEngine& engine, double scale)
        : m_engine{engine},
          m_scale{engine.GetToolDisplay().scale},
          m_offset{engine.GetToolDisplay().offset} {
        engine.SetImageScale(scale);
        engine.SetImageOffset({});
    }
    ~ToolDisplayScope() {
        m_engine.SetImageOffset(m_offset);
        m_engine.SetImageScale(m_scale);
    }
    ToolDisplayScope(const ToolDisplayScope&) = delete;
    ToolDisplayScope& operator=(const ToolDisplayScope&) = delete;

private:
    CEngine& m_engine;
    double m_scale;
    Point m_offset;
};

}  // namespace kep
