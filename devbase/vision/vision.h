// The interface through which the engine and the program drive every camera.
//
// The base keeps a camera's settings and its distortion map, draws marks straight onto the view's
// window, and can hold a raw grey image. Acquiring frames is left to derived classes.
// Coordinates are image pixels, rows from the top.
#pragma once

#include "devbase/vision/camera_codes.h"
#include "devbase/vision/frame_view.h"
#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kep {

class Canvas;
class CDib;

class DistortionMap;
class ViewWindow;
struct CNode;

class CVision {
public:
    static constexpr Size kDefaultImageSize{640, 480};

    CVision();
    virtual ~CVision();
    CVision(const CVision&) = delete;
    CVision& operator=(const CVision&) = delete;

    // Life and identity

    /// 2 or more is success: 2 for a camera without live video, 3 for one with it.
    virtual int Initialization(bool enable, int mode);
    virtual int AutoDetect() { return 1; }
    virtual void Close() {}
    virtual void Reset() {}
    bool IsEnabled() const { return m_enabled; }
    virtual int GetType() const { return CameraType::StillPicture; }
    virtual int GetClearType() const { return CameraKind::Plain; }
    virtual std::string GetSerial() const { return {}; }

    // Acquiring

    virtual void Live(bool on) { m_live = on; }
    virtual bool IsAlive() const { return m_live; }
    virtual void Grab() {}
    virtual void CGrab() {}
    /// Takes a fresh frame for the pixel reads.
    virtual void Snap() {}
    /// Takes one frame and holds it: `Snap` does nothing until `StopSingleSnap`.
    virtual void StartSingleSnap();
    virtual void StopSingleSnap();
    bool IsSingleSnap() const { return m_singleSnap; }
    virtual void Start(CameraActivity) {}
    virtual void Stop(CameraActivity) {}

    // The image

    virtual int GetImageWidth() const { return m_imageSize.width; }
    virtual int GetImageHeight() const { return m_imageSize.height; }
    Size GetImageSize() const { return {GetImageWidth(), GetImageHeight()}; }
    virtual int GetCenterX() const { return GetImageWidth() / 2; }
    virtual int GetCenterY() const { return GetImageHeight() / 2; }
    virtual void SetCenter(int /*x*/, int /*y*/) {}
    virtual int GetBits() const { return m_bits; }
    virtual bool IsColorImage() const { return true; }

    /// The grey levels that `GetPixel` gives now, for reading many of them quickly.
    virtual FrameView PinFrame() const;
    /// Every read gives 0 outside the image, or without one.
    virtual std::uint8_t GetPixel(int x, int y) const;
    /// The three bytes in stored order, which is blue, green, red.
    virtual std::uint8_t GetPixel(int x, int y, std::uint8_t& first, std::uint8_t& second,
                                  std::uint8_t& third) const;
    virtual std::uint8_t GetROIPixel(int x, int y) const { return GetPixel(x, y); }
    /// Whatever their names say, these give the first, second and third stored byte.
    virtual std::uint8_t GetRed(int x, int y) const { return CVision::GetPixel(x, y); }
    virtual std::uint8_t GetGreen(int x, int y) const { return CVision::GetPixel(x, y); }
    virtual std::uint8_t GetBlue(int x, int y) const { return CVision::GetPixel(x, y); }
    virtual std::uint16_t GetPixelW(int /*x*/, int /*y*/) const { return 0; }
    virtual std::uint16_t GetROIPixelW(int /*x*/, int /*y*/) const { return 0; }
    virtual void WritePixel(int /*x*/, int /*y*/, std::uint8_t /*value*/) {}
    virtual void SetPixelType(PixelType type) { m_pixelType = type; }

    /// Writes `area` of the image at 8, 16 or 24 bits, bottom row first and unpadded, as a
    /// `Picture` holds it. A live camera takes a fresh frame for it.
    virtual bool FillBitmap(std::span<std::uint8_t> /*pixels*/, const Rect& /*area*/,
                            int /*bits*/) {
        return false;
    }
    /// The picture that the comparing views of `CameraActivity` hold against the live one.
    virtual bool SetReferenceImage(const PictureView&) { return false; }

    virtual void SetROI(const Rect& region) { m_region = region; }
    virtual bool FillROI() { return true; }
    virtual void FreeROI() {}

    virtual void ClearImage() {}
    virtual void DisplayImage() {}
    /// To the clipboard.
    virtual bool CopyImage(const Rect&) { return false; }
    virtual bool StoreImage(int /*slot*/) { return true; }
    virtual bool LoadImage(int /*slot*/, const std::filesystem::path&) { return true; }
    virtual bool OpenFile(const std::filesystem::path&) { return true; }
    virtual bool SaveFile(const std::filesystem::path&, int /*format*/) { return true; }
    /// Reads 640 x 480 raw grey bytes, top row first.
    virtual bool ReadImageFile(const std::filesystem::path& path);
    virtual bool ReadDIB(const CDib&) { return true; }

    // Windows are only lent: take them back before they go.

    virtual void SetWnd(ViewWindow* window) { m_window = window; }
    virtual ViewWindow* GetWnd() const { return m_window; }
    virtual void SetWnd1(ViewWindow* window) { m_secondWindow = window; }
    virtual ViewWindow* GetWnd1() const { return m_secondWindow; }
    virtual void SizeChanged(const Rect& view) { m_viewRect = view; }
    virtual void ShowProperties(int /*page*/) {}

    // Marks over the image

    virtual void ClearGraph(bool repaint);
    /// Whether marks drawn now would be wiped before anyone sees them: the window is to draw its
    /// content again, and the tools with it, before it next shows.
    virtual bool MarksAreWipedUnseen() const;
    virtual void DrawMark();
    virtual void DrawCross(int x, int y, int width, int height);
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    /// Counter-clockwise as seen, in degrees.
    virtual void DrawCircle(int x, int y, int radiusX, int radiusY, double start, double end);
    /// A dotted ellipse turned by `angle` radians, where the camera draws itself; the base draws
    /// the lower left half of the upright ellipse.
    virtual void DrawOval(int x, int y, int flatStep, int steepStep, int radiusX, int radiusY,
                          double angle, double aspect);
    virtual void DrawPixel(int x, int y);
    virtual void DrawPixels(std::span<const Point> points);
    /// A tool's handle, where the camera draws itself; on any other the tool paints the window.
    virtual void DrawHandle(Point) {}
    /// The base writes in yellow, whatever the colour.
    virtual void DrawString(int x, int y, Color color, const std::string& text);

    /// One of `ToolColor`; other indexes are white.
    virtual void SetColor(int index);
    /// Leaves the colour index alone.
    virtual void SetColor(Color color) { m_drawColor = color; }
    virtual int GetColor() const { return m_colorIndex; }
    virtual bool IsColorGraph() const { return true; }
    virtual void SetLineType(LineType type) { m_lineType = type; }
    virtual LineType GetLineType() const { return m_lineType; }
    virtual void SetDrawType(int type) { m_drawType = type; }
    virtual void SetDrawDelay(int delay) { m_drawDelay = delay; }
    /// Added to the coordinates of every mark.
    virtual void SetOffset(int x, int y) { m_drawOffset = {x, y}; }
    virtual void GetOffset(int& x, int& y) const {
        x = m_drawOffset.x;
        y = m_drawOffset.y;
    }

    // Settings

    virtual int GetAdjustment(CameraAdjustment) const { return 0; }
    virtual void SetAdjustment(CameraAdjustment what, int value);
    virtual std::string GetString(int /*index*/) const { return {}; }
    virtual void SetString(int /*index*/, const std::string&) {}
    virtual double GetParameter(int /*index*/) const { return 0.0; }
    virtual void SetParameter(int /*index*/, double) {}

    virtual void ChangeInput(int input) { m_input = input; }
    virtual int GetInput() const { return m_input; }
    virtual int GetInputTotal() const { return 1; }
    virtual void SetFormat(int format) { m_format = format; }
    virtual int GetFormat() const { return m_format; }
    virtual void SetStandard(int standard) { m_standard = standard; }
    virtual int GetStandard() const { return m_standard; }
    virtual void EnableOutput(bool) {}
    virtual void EnableColor(bool on) { m_colorEnabled = on; }
    virtual bool IsColorEnabled() const { return m_colorEnabled; }
    virtual void EnableScaled(bool on) { m_scaled = on; }
    virtual bool IsScaled() const { return m_scaled; }
    virtual void SetScale(double scale) { m_scale = scale; }
    virtual double GetScale() const { return m_scale; }
    virtual void SetRatio(double ratio) { m_ratio = ratio; }
    virtual double GetRatio() const { return m_ratio; }

    virtual void FlipImage(bool) {}
    virtual void MirrorImage(bool) {}
    virtual bool IfFlipImage() const { return false; }
    virtual bool IfMirrorImage() const { return false; }
    virtual void DoAutoExposure(int) {}
    virtual void DoWhiteBalance(int) {}
    virtual void EnableAutoExposure(bool on) { m_autoExposure = on; }
    virtual bool IfAutoExposureEnabled() const { return m_autoExposure; }

    virtual int GetBitLengthTotal() const { return static_cast<int>(m_bitLengths.size()); }
    /// 0 for an index outside the table.
    virtual int GetBitLength(int index) const;
    virtual int GetBitLengthCur() const { return GetBitLength(m_bitLengthIndex); }
    virtual int GetBitLengthIndex() const { return m_bitLengthIndex; }
    virtual void SetBitLength(int index) { m_bitLengthIndex = index; }

    virtual void EnableAveraging(bool on) { m_averaging = on; }
    virtual bool IfAveragingEnable() const { return m_averaging; }
    virtual void SetAveragingType(int type) { m_averagingType = type; }
    virtual int GetAveragingType() const { return m_averagingType; }
    virtual void SetAveragingSet(int set) { m_averagingSet = set; }
    virtual int GetAveragingSet() const { return m_averagingSet; }

    // The distortion map. A row index of -1 or -2 means the X or the Y row of a per-axis map.

    /// 0 switches the correction off.
    virtual void SetMappingType(int type) { m_mappingType = type; }
    virtual int GetMappingType() const { return m_mappingType; }
    virtual void ClearMap();
    virtual void CreateMap(int columns, int rows, double spacingX, double spacingY);
    virtual int GetMapXCount() const;
    virtual int GetMapYCount() const;
    /// Null outside the map.
    virtual CNode* GetMapNode(int column, int row);
    virtual void SetMapNode(int column, int row, const CNode& node);
    /// Nominal to actual, and back. False outside the map, which is not extrapolated.
    virtual bool MapToCorrection(double& x, double& y) const;
    virtual bool MapToOriginal(double& x, double& y) const;
    virtual bool FindNode(double /*x*/, double /*y*/, int& /*column*/, int& /*row*/) const {
        return true;
    }
    virtual void SetMapActual(int /*column*/, int /*row*/, double /*x*/, double /*y*/) {}
    virtual void SetMapNominal(int /*column*/, int /*row*/, double /*x*/, double /*y*/) {}

protected:
    static constexpr int kInitializedStill = 2;

    /// Where the radial at `degrees` leaves an upright ellipse's box: an arc starts and ends
    /// there, and one whose two ends fall on the same point is the whole ellipse.
    static Point ArcEnd(Point center, int radiusX, int radiusY, double degrees);

    bool m_enabled = false;
    bool m_live = false;
    int m_mode = 0;
    Size m_imageSize = kDefaultImageSize;
    int m_bits = 24;
    PixelType m_pixelType = PixelType::Grey;
    int m_colorIndex = ToolColor::Red;
    std::vector<int> m_bitLengths{8};
    Rect m_region;
    Rect m_viewRect;
    int m_drawType = 0;
    int m_drawDelay = 14;

private:
    std::optional<Canvas> MarkCanvas(LineType lineType) const;

    ViewWindow* m_window = nullptr;
    ViewWindow* m_secondWindow = nullptr;
    Color m_drawColor = kRed;
    LineType m_lineType = LineType::Solid;
    Point m_drawOffset;

    FrameView m_rawImage;
    bool m_singleSnap = false;

    int m_input = 0;
    int m_format = 0;
    int m_standard = 0;
    bool m_colorEnabled = false;
    bool m_scaled = false;
    double m_scale = 1.0;
    double m_ratio = 1.0;
    bool m_autoExposure = false;
    int m_bitLengthIndex = 0;
    bool m_averaging = false;
    int m_averagingType = 0;
    int m_averagingSet = 0;

    int m_mappingType = 0;
    std::unique_ptr<DistortionMap> m_map;
};

}  // namespace kep
