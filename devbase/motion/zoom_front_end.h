// The zoom of a machine whose motion controller drives the lens motor. The lens table is a `CZoom`
// that never opens a port; a controller supplies `HomeZoom` and `MoveZoomAbs`.
#pragma once

#include "devbase/zoom/zoom.h"

#include <cstdint>
#include <string>

namespace kep {

class ZoomFrontEnd {
public:
    /// What `GetZoomType` gives for a zoom that the controller drives.
    static constexpr int kControllerZoomType = 10;

    virtual ~ZoomFrontEnd() = default;

    /// Spaces the lenses evenly over the travel. Answers true when asked not to enable the zoom
    /// and false when asked to, whatever the drive did: controllers answer so.
    virtual bool InitZoom(bool enable);
    bool IfZoomEnabled() const { return m_zoomEnabled != 0; }
    bool IfZoomHome() const { return m_zoomHoming; }
    virtual int GetZoomType() const { return m_zoomType > 0 ? kControllerZoomType : 0; }
    /// The lens table is reached only through the operations of this class.
    CZoom* GetZoom() { return nullptr; }

    /// Homes before the first change and before any move down, so that the gears always take up
    /// their play in the same direction.
    virtual void ChangeZoomLens(int lens);
    virtual void ChangeZoomFov(double fov);
    virtual void ChangeZoomMag(double magnification);
    virtual void ChangeZoomPixel(double pixelSize);

    int GetZoomLens() const { return m_zoom.GetTotalLens(); }  ///< How many lenses there are.
    int GetZoomCurLens() const { return m_zoom.GetCurLensIndex(); }
    std::string GetZoomLensName(int lens) const;
    /// Gives the current lens this name.
    virtual bool FindZoomLens(const std::string& name);

    // Of the current lens; -1 when there is none.
    double GetZoomMag() const { return m_zoom.GetCurMag(); }
    double GetZoomFov() const { return m_zoom.GetCurFov(); }
    double GetZoomPixelX() const { return m_zoom.GetCurPixelX(); }
    double GetZoomPixelY() const { return m_zoom.GetCurPixelY(); }
    virtual ZoomRange GetZoomFovRange() const { return m_zoom.GetFovRange(); }
    virtual ZoomRange GetZoomMagRange() const { return m_zoom.GetZoomMagRange(); }
    virtual double GetZoomScaleFromPixel(double /*pixelSize*/) const { return 0.0; }

    virtual void SetZoomPixel(double x, double y) { m_zoom.SetCurPixel(x, y); }
    void SetZoomImageSize(int width) { m_zoom.SetImageSize(width); }
    void SetZoomViewSize(int width) { m_zoom.SetScreenSize(width); }
    virtual void UpdateZoomPixel() { m_zoom.Updatelens(); }

    // Motor counts: the whole travel, and where the lens stands (0 when that is unknown).
    virtual int GetZoomSteps() const { return m_zoom.GetTotalCounts(0); }
    virtual void ChangeZoomStep(int counts) { m_zoom.SetTotalCounts(0, counts); }
    virtual int FindZoomCur() { return m_zoom.GetPos(0).value_or(0); }
    int GetZoomCurStep() { return m_zoom.GetCount(0).value_or(0); }

    // The zoom file named by `MotionString::ZoomFileName`.
    std::filesystem::path ZoomFilePath() const { return m_zoom.CfgPath(m_zoomFileName); }
    virtual bool ReadZoomCalFile();
    virtual bool WriteZoomLogFile() { return m_zoom.SaveCfg(m_zoomFileName); }

    // The motor.
    virtual bool HomeZoom() { return true; }
    virtual void MoveZoomAbs(double /*count*/) {}
    virtual bool FindZoomZero() { return true; }
    virtual bool SetZoomStartPos() { return true; }
    virtual bool CheckZoomHotKey(int /*key*/) { return true; }

protected:
    CZoom m_zoom;
    std::string m_zoomFileName;
    std::int32_t m_zoomType = 0;
    std::int32_t m_zoomEnabled = 0;
    bool m_zoomHoming = false;
    bool m_zoomMoves = true;

private:
    int m_lastLens = 0;  ///< where the motor was last sent
    bool m_lensChangedOnce = false;
};

}  // namespace kep
