// A second drawing of the part, beside which the operator fits features on the best-fit page. It
// follows the main part graphics in most things, but draws the whole stage, keeps its fit until
// it is resized, and makes the step under the mouse active with a click.
#pragma once

#include "app/graphics/part_view.h"

namespace kep {

class CBestfitView : public CKEView {
public:
    explicit CBestfitView(CKEDoc& document);

    /// The picture changes with the mouse, not with the document.
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

protected:
    void initializeGL() override;
    void paintGL() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    double HalfSpan(const VIEWPORT_STRUCT& view) const override;
    StageReach Reach() const override;
    void DrawScene() override;
    std::optional<int> LineOfName(unsigned name) const override;
    bool ShowsRelief() const override;
    void PressAt(Point at) override;
    bool HoversNow() const override;
    bool CornerToggles() const override { return true; }

private:
    /// The current step stands out, and during a run the steps done so far.
    const GlColour& LineColour(int line);
    /// The steps that the running teach has taken so far.
    void DrawTeachItems();
    /// Over the scene, as the mouse passes over it.
    void DrawHoverLine();
};

}  // namespace kep
