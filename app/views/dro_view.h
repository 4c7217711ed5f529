// The position read-out: one row an axis, with an optional rotation row and a laser row, in the
// active datum frame and the display unit, absolute or from a zero point that the operator sets.
// Where the main window has no watch thread, its timer also polls the machine: the push buttons,
// the foot switch, the probe and the periodic backup of the program.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "app/document/view_roles.h"
#include "app/ui/views/view.h"
#include "platform/threads/clock.h"

namespace kep {

class CKEDoc;
class CResult;

class CDroView : public QWidget, public View, public ReadOutRole {
public:
    static constexpr int kMaxRows = 5;
    enum class RowKind { Length, Angle, Laser };

    explicit CDroView(CKEDoc& document);

    QWidget& Widget() override { return *this; }
    /// Any hint lays the rows out afresh.
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;
    void Invalidate() override { update(); }

    // ReadOutRole
    void FramesChanged() override;
    void SelectFrame(int number) override;
    void ZeroRow(int row) override;
    void ZeroAllRows() override;
    void WatchProbe(bool on) override;
    void PositionsRead() override;

    /// Reads the machine, and repaints the rows whose values have changed. Forced, every row.
    void Refresh(bool force = false);
    /// What the timer does without a watch thread.
    void Poll();

    /// Axis rows, then the rotation and the laser row where they are shown.
    int ShownRows() const;
    int AxisRows() const { return m_axisRows; }
    /// What the row shows now.
    const std::string& RowText(int row) const { return m_rows[row].text; }
    RowKind KindOf(int row) const { return m_rows[row].kind; }
    /// Where a row's value is written.
    QRect ValueRect(int row) const { return m_rows[row].valueRect; }

    // The commands of the read-out's menu
    /// The texts of the axes, each completed by the file format's field width or separator.
    std::string ReadOutLine() const;
    void AddReading() override;
    void ViewReadings();
    void EditOptions();
    void SendReadOut();
    /// A right click on an axis icon hands that axis to the outputs chosen for it.
    void OutputRow(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Row {
        double value = 0.0;
        double zero = 0.0;
        double drawn = 1.0;  ///< Differs from any first value, so that the first refresh draws.
        bool changed = false;
        int incremental = 0;  ///< 0 absolute; otherwise drawn in the incremental colour.
        RowKind kind = RowKind::Length;
        QRect valueRect;
        QRect iconRect;
        std::string text;
    };

    /// Where the rotation and the laser rows are, if shown.
    std::optional<int> RotationRow() const;
    std::optional<int> LaserRow() const;
    bool ShowsRotation() const;
    bool ShowsLaser() const;
    bool IsPolar() const;

    void AddCommandRows();
    void Layout();
    void AssignRows();
    /// X, Y, Z and the fourth axis in the active datum frame, the fourth in degrees.
    std::array<double, 4> ReadAxes() const;
    double RotationValue() const;
    double ReadLaser() const;
    /// Clears the zero points when the program's active frame is another one now.
    void FollowActiveFrame();
    void FormatRows(bool all);
    std::string FormatRow(int row, const std::array<double, kMaxRows>& shown) const;
    std::string AngleText(double degrees, int width) const;
    void DrawRow(QPainter& painter, int row) const;
    void ZeroRows(int first, int last, bool clicked);

    // The machine polling of the timer
    void WatchEmergency();
    void WatchFootSwitch();
    void OnFootSwitch();
    void WatchOwnProbe();
    void FollowReadOutMode();
    void BackUpProgram();

    CKEDoc& m_document;
    std::array<Row, kMaxRows> m_rows{};
    int m_axisRows = 2;
    bool m_redrawAll = false;
    int m_activeFrame = 0;
    int m_pitch = 38;
    int m_fontHeight = 36;

    /// Named "Polling", a child of the view.
    QTimer m_timer{this};
    bool m_probeWatch = false;
    bool m_probeReady = true;
    TimePoint m_lastHit{};
    bool m_footSwitchArmed = true;
    bool m_emergency = false;
    TimePoint m_backupTime;
    TimePoint m_panelRepainted;
};

/// A reading of the list that the read-out adds to. The list keeps results: the position is their
/// stage position, the two sizes of the active tool their actual and nominal, the kind of size 1
/// their unit, and the flags word their output flags.
struct PositionReading {
    /// Bits of the flags word.
    static constexpr int kPolar = 0x02;
    static constexpr int kRotationShown = 0x04;
    static constexpr int kSize2IsAngle = 0x08;

    double x = 0.0, y = 0.0, z = 0.0;
    double size1 = 0.0, size2 = 0.0;
    bool size1IsAngle = false, size2IsAngle = false;
    int flags = 0;

    CResult ToResult() const;
    static PositionReading From(const CResult& result);
};

}  // namespace kep
