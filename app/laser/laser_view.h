// The laser scans: one line as a height profile with markers that measure it, or every line at
// once as a 3-D graph that the mouse turns and in which a click picks a line.
#pragma once

#include <QImage>
#include <array>
#include <optional>

#include "app/graphics/gl_view.h"
#include "app/laser/laser_profile.h"
#include "engine/core/records/item.h"
#include "engine/devices/laser_line.h"
#include "support/picture/lead_image.h"

namespace kep {

class CLaserView : public CGLView {
public:
    /// Which marker a point of the plot lies on: 1 and 2 the first segment's or the width's,
    /// 3 and 4 the second's or the height's, 5 and 6 the third's; 0 none.
    using Marker = int;

    explicit CLaserView(CKEDoc& document);
    ~CLaserView() override;

    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

    /// The line shown and measured: the engine's, or a copy without its trend, made again
    /// whenever the engine's line has changed.
    const CLaserLine* GetDisplayLine(int index);
    /// Of the current line, as last painted; nothing without lines.
    const std::optional<ProfilePlot>& Plot() const { return m_plot; }
    /// The width, height and offset read-out of the markers; nothing without a line.
    std::optional<WidthHeight> WidthHeightReadout();
    /// The step height that the segments give; nothing without a line or when a segment holds
    /// no point.
    std::optional<double> StepHeight();

    /// The markers of the segments (a1, a2, b1, b2, c1, c2) and of width and height (w1, w2, h1,
    /// h2), in plot pixels.
    std::array<double, 6>& Segments() { return m_segments; }
    std::array<double, 4>& WidthHeightMarkers() { return m_widthHeight; }
    /// The all-scans mode's height image; empty until it is first shown, and after every change.
    const QImage& AreaImage() const { return m_areaImage; }
    /// Of the box around the 3-D graph, as last painted: along the lines, across them, and up.
    const std::array<double, 3>& Extents() const { return m_extent; }
    /// The most that Increase Scale raises the 3-D heights to: ten times the box's largest side
    /// over its height, as last set up.
    double MostHeightScale() const { return m_mostHeightScale; }

    /// The colour of the surface at a placed height g between its low and high placed heights.
    static std::array<double, 3> SurfaceColour(double g, double low, double high, bool coloured);

protected:
    void paintGL() override;
    void resizeGL(int width, int height) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void AddLaserCommands();
    void AddOutputCommands();
    void AddScanCommands();
    /// The choices of a line and an area scan, in inches, as every laser view starts with them.
    void DefaultScanSteps();
    /// Asks the step's settings, scans from the stage's position and brings the stage back.
    void ScanNow(CItem& item, bool settleFirst);
    /// The view as it is shown, cut down to whole groups of eight pixels each way.
    bool CapturePicture();
    void SavePicture();
    void PrintPicture();
    int LineTotal() const;
    /// The engine's setting, which its laser steps follow too.
    bool TiltRemoved() const;
    void SetCurrentLine(int line);
    void DefaultSegments();
    void DefaultWidthHeight(bool heightsOnly = false);
    /// The plot as last painted, or the client less its margins before the first profile.
    Rect PlotRect() const;
    /// Whether the view holds the profile with a fifth of its height to spare, as growing it needs.
    bool ProfileCanGrow() const;
    void Scale(double factor);

    /// In plot pixels: x from the left, y up from the bottom.
    std::array<double, 2> PlotPoint(int x, int y) const;
    Marker HitMarker(int x, int y) const;

    void DrawProfile();
    /// For the camera's picture the profile is a grey silhouette, without grid, text or markers.
    void PaintProfile(class QPainter& painter, bool silhouette = false);
    /// The profile's silhouette becomes the still picture that the image tools measure, with the
    /// profile's length per pixel as the pixel size.
    void ConvertProfileToImage();
    void DrawGrid(class QPainter& painter, const Rect& plot, double minimum, double maximum,
                  int points);
    void DrawMarkers(class QPainter& painter);
    void DrawArea();
    /// The area's heights as a picture, a line a row; false with fewer than five lines or no
    /// spread of heights.
    bool ConvertAreaToImage();
    void DrawHeightImage();
    void ShowPicture(const QImage& picture);
    void SetupProjection3D();
    /// The orthographic projection of the graph's box onto the view.
    void Project3D() const;
    void DrawScene3D();
    /// Where line j's point i stands in the graph, centred.
    std::array<double, 3> Placed(const CLaserLine& line, int j, int i) const;
    void DrawAxisFrame();
    void DrawSurface();
    /// The line drawn within two pixels of (x, y), y counted up from the bottom; nothing when no
    /// line is.
    std::optional<int> PickLine(int x, int y);

    CLeadImage m_picture;
    QImage m_areaImage;
    CItem m_lineScan;
    CItem m_areaScan;
    CLaserLine m_copy;
    CLaserLine m_copySource;  ///< the engine's line as it was levelled into the copy
    int m_copyIndex = -1;
    std::optional<ProfilePlot> m_plot;
    std::array<double, 6> m_segments{-1, -1, -1, -1, -1, -1};
    std::array<double, 4> m_widthHeight{-1, -1, -1, -1};
    Marker m_drag = 0;
    std::array<double, 2> m_zoom{1.0, 1.0};
    double m_zoom3D = 1.0;
    std::array<double, 3> m_rotation{-125, 0, 0};
    bool m_rotating = false;
    bool m_buttonDown = false;
    bool m_showAxis = true;
    Point m_lastMouse;
    // The 3-D graph's box, centred on the origin.
    std::array<double, 3> m_centreOffset{};
    std::array<double, 3> m_extent{1, 1, 1};
    double m_lowZ = 0;
    double m_highZ = 0;
    double m_mostHeightScale = 1000;
};

}  // namespace kep
