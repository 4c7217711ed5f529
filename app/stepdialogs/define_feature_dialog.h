// A geometric element described by typed coordinates: a point, a line by two points, a circle by
// its centre and diameter, or an arc by its centre, diameter and two angles, in a chosen frame.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CDraw0;
class CDPoint;
class CDraw;
class CEngine;
class CFeature;
class CKEDoc;
struct CItem;

class CDefineFeatureDlg : public FormDialog {
public:
    enum Type { kPoint = 0, kLine = 1, kCircle = 2, kArc = 3 };

    CDefineFeatureDlg(std::vector<std::string> frames, int axes);
    /// Creates as it goes: each press of Create hands `create` the figure typed, and the dialog
    /// stays open.
    CDefineFeatureDlg(std::vector<std::string> frames, int axes,
                      std::function<void(const CDefineFeatureDlg&)> create);
    /// Edits a figure of a drawing: its type stays, and it keeps the coordinates it has.
    CDefineFeatureDlg(std::vector<std::string> frames, int axes, Type figure);

    /// The figure typed, lengths divided by `lengthFactor`; a circle's or arc's size is its
    /// radius, as a drawing holds it.
    /// `place` moves both points out of the chosen frame.
    CDraw0 Figure(double lengthFactor, const std::function<void(CDPoint&)>& place = {}) const;

    int m_type = kPoint;
    int m_frame = 0;
    /// In display units and degrees: the first column holds the point, a line's first point or
    /// a centre; the second a line's second point, or a diameter and two angles.
    std::array<std::string, 3> m_first{"0", "0", "0"};
    std::array<std::string, 3> m_second{"0", "0", "0"};

private:
    void Build(int axes);

    std::vector<std::string> m_frames;
    std::function<void(const CDefineFeatureDlg&)> m_create;
    bool m_editsFigure = false;
};

/// Sets up a defined feature in the dialog; true after OK.
bool SetupUserFeatureStep(CEngine& engine, CFeature& feature, CItem& item);

/// Adds typed figures at their nominal places: offline to the document's drawing, online as the
/// program steps that measure them. Cancel takes every step added meanwhile away again; true
/// after OK.
bool CreateDefinedSteps(CKEDoc& doc, const std::function<void()>& removeLast);

/// Whether the document's selected figure of its drawing is a point, line, circle or arc.
bool CanEditDrawnFigure(CKEDoc& doc);
/// Edits the selected figure of the document's drawing; true after OK, which changes it.
bool EditDrawnFigure(CKEDoc& doc);

}  // namespace kep
