// The base of every image tool. An engine holds one tool of each type, and loads a record into it
// whenever a program step of that type is taught, drawn or run.
//
// A kind gives its `ToolTraits`, its defaults (`Reset`), its figure (`Draw`) and its measurement:
// `Process`, or only `Search` when it derives from `CFinderTool`. Then it takes a line in
// engine/toolkinds/register_tools.cpp. `CEdgeTool` is a complete example.
//
// Coordinates are image pixels, except that the hit tests take the pixels of the scaled display.
// Directions are eighths of a turn, counter-clockwise on the screen.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "engine/core/engine_text.h"
#include "engine/core/handlers/my_object.h"
#include "engine/core/item_bits.h"
#include "engine/tools/base/tool_parameters.h"
#include "engine/tools/outline/tool_outline.h"

namespace kep {

class CEngine;
class CVision;
class ToolPainter;

/// What `Direction` does besides setting a direction from 0 up to a full turn.
inline constexpr double kTurnCounterClockwise = -1.0;
inline constexpr double kTurnClockwise = -2.0;

enum class Rotation {
    None,
    Offered,   ///< The operator's turn commands reach `Direction`.
    ByHandle,  ///< The tool also has a handle for it, where its scan lines begin.
};

/// How many collected positions the tool wizard can build a tool from.
struct WizardPoints {
    int least = 1;
    int most = std::numeric_limits<int>::max();
};

/// Whether a search ends by drawing the tool and what it found.
enum class SearchDisplay {
    UnlessHurried,  ///< Not in a turbo run, nor on a camera that cannot keep up.
    LeftToHost,     ///< Only on a camera of kind 0; elsewhere the next `Show` draws the result.
    Always,
};

/// What is fixed for a kind of tool.
struct ToolTraits {
    ToolType type = ToolType::Crosshair;
    EngineText name = EngineText::ToolTitle;
    OutlineShape outline = OutlineShape::None;
    KindMask gives{};  ///< What its steps can be picked as.
    Rotation rotation = Rotation::None;
    std::optional<WizardPoints> wizard{};
    SearchDisplay searchDisplay = SearchDisplay::UnlessHurried;
    /// It redraws itself as it is placed even where the host keeps the tools on an overlay.
    bool followsOnOverlay = false;
};

enum class AutoTeachMode {
    Free = 0,
    AboutOwnCenter = 1,  ///< An arc tool looks about its own centre, and keeps its extent.
    KeepPlace = 2,       ///< The wizard has placed and sized the tool already.
};

enum class EdgeClearing { Always = 0, UnlessExported = 1 };

class CImageToolFeature : public CMyObject<ToolType>, public CToolParameters {
public:
    /// The tool group calls `Reset` on the finished tool.
    CImageToolFeature(CEngine& engine, const ToolTraits& traits);

    /// The kind's name.
    virtual std::string GetString(int what = 0) const;
    /// Whether the step being taught takes what this tool gives.
    virtual bool IfRightKind() const;
    /// The engine's active camera, or one without a picture.
    CVision& Camera() const;

    // Working

    /// The tool has become the active one: it drops its points and shows itself.
    bool Edit(ToolType type, int argument) override;
    /// The kind's default settings, at the centre of the image.
    virtual void Reset();
    /// Measures in a fresh frame. The record's results count only when it returns true.
    virtual bool Process() { return true; }
    virtual bool Run() { return Process(); }
    virtual bool Setup() { return true; }
    /// Takes settings from the image, as far as the engine's teach selection allows.
    virtual bool Teach() { return true; }
    /// The same around the wizard's first position, wherever the tool lies.
    virtual bool AutoTeach(AutoTeachMode mode);
    virtual bool CanDoWizard() const;
    /// Builds the tool from the wizard's positions.
    virtual bool DoWizard() { return true; }
    /// Draws the tool in place of the last one drawn. A fresh result is drawn this once.
    virtual void Show();
    /// Draws a stored step's tool of this kind and keeps the tool's own settings, handles and
    /// result, so that what the operator holds and reads is unchanged.
    void ShowStored(const CTool& record);
    /// Paints blue the pixels of a 24-bit bitmap, bottom row first and unpadded, where the camera
    /// sees a grey level from `low` to `high`, and counts them. Only the area tool heeds `region`.
    virtual int FillHistogramArea(std::span<std::uint8_t> bitmap, Size size, const Rect& region,
                                  int low, int high);
    int CalculateIntensity() const { return 0; }
    bool LineFit() const { return true; }

    // Placing. A change that would take the tool out of the image is refused without a word.

    virtual bool IfInBound(const CTool& record) const;
    virtual void Move(Point position);
    /// Stops at the border that it meets, and names it.
    virtual ImageBorder MoveRelative(Point by);
    /// These two do not mind the borders.
    virtual void Move1(Point position);
    virtual void MoveRelative1(Point by);
    virtual void Resize(ToolSize size);
    virtual void SizeRelative(Point by);
    /// Takes the handle that `IfSize` found to a point.
    virtual void DragHandle(Point to);
    virtual void Direction(double direction);
    virtual void Stretch(double /*amount*/) {}

    // Hit tests

    virtual bool IfMove(Point pointer) const;
    /// The handle that is hit becomes the one to drag.
    bool IfSize(Point pointer);
    std::optional<HandleType> GetMoveType() const { return m_Outline.GetActiveMoveType(); }
    virtual bool IfRotation() const { return m_traits.rotation != Rotation::None; }
    virtual bool IfPtInRotateRect(Point pointer) const;
    /// In image pixels, as if the tool were not turned.
    Rect GetRotateRect() const;
    virtual bool IfStretch() const { return false; }
    virtual bool IfPtInStretchRect(Point /*pointer*/) const { return false; }
    Point GetPosScaled() const;
    ToolSize GetSizeScaled() const;

    // The records

    void ClearEdge(EdgeClearing when = EdgeClearing::Always);
    void ClearToolDraw() { m_DrawTool.Clear(); }
    /// Points, found centre and where it was found from go; place and settings stay.
    void ForgetResult();
    void BackupTool() { m_BackupTool = m_Tool; }
    void RestoreTool() { m_Tool = m_BackupTool; }
    void ClearBackupTool() { m_BackupTool.Clear(); }

    std::string m_strPrompt;

protected:
    /// The figure, the handles and the result, within the drawing pass of `Show`.
    virtual void Draw(ToolPainter&) {}
    /// Whether the host adds its own overlays to that pass.
    virtual bool DrawsOthers(const ToolPainter&) const { return true; }
    /// A drawing pass, for a kind whose `Show` is its own.
    ToolPainter OpenPainter();
    /// `Show`, whether or not the tools are hidden.
    void Redraw();

    /// The part of the image that a search reads.
    virtual Rect SearchRegion() const;
    /// Forgets the last result, and takes a frame of the search region and a margin.
    void BeginSearch();
    /// Publishes the number of points, lets the video run again and shows the outcome.
    void EndSearch(bool found);
    /// Draws as the kind's `SearchDisplay` says, and pauses a run for a look.
    void ShowAfterSearch();
    /// Takes a finder's record, corrected for distortion. It is drawn as it was found.
    void TakeResult(const CTool& found);

    /// Where the tool's figure would leave the image.
    virtual std::optional<Overshoot> FindOvershoot(const ToolPlacement& place) const;
    /// Takes the place and shows the tool there, if it fits.
    bool TryPlace(const ToolPlacement& place);
    /// For a kind whose figure depends on its settings.
    void UseOutline(OutlineShape shape);
    /// Ends every change of place: the result is void, and the handles and the drawing follow.
    void Changed();
    /// Follows a move; keeps the region of interest about the tool.
    virtual void CarryRegion();
    /// The direction that an argument of `Direction` asks for.
    double RequestedDirection(double request) const;
    /// Turns a round tool's scan from inwards to outwards or back, and shows it.
    void ReverseScan();
    /// Whether the pointer is on the handle drawn as `box`, given about `center` in a turned frame.
    bool CheckPtInRect(Point center, const Rect& box, double direction, Point pointer) const;

    /// A pixel's height over its width.
    double Ratio() const;
    /// The share of outliers that `Reset` gives, in percent: `plain`, or 3 by the outlier type.
    double DefaultOutlierShare(double plain) const;
    /// What `Reset` begins with: the tool goes to the image centre and the camera is reset.
    void ResetPosition();
    /// What `Reset` ends with.
    void ResetResult();
    /// Nothing is to be done for an image before a search.
    void InitImage() {}

    CEngine& m_engine;
    CToolOutline m_Outline;
    CTool m_DrawTool;          ///< The last result before its distortion was corrected.
    bool m_hasResult = false;  ///< A search has succeeded since the tool was last moved or drawn.

private:
    void KeepRegionInImage();

    ToolTraits m_traits;
    CTool m_BackupTool;
};

}  // namespace kep
