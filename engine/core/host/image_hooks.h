// The pictures and the image analysis that steps ask of the program around the engine. With no
// such program each request reports success, and yields no picture and no match.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/core/facet.h"

namespace kep {

class CDib;
struct Rect;
struct Size;

enum class SaveImageMode {
    WorkingImage = 0,    ///< Under exactly the name given.
    NumberedCamera = 1,  ///< A camera picture, under the name and the first free number.
    NamedCamera = 2,     ///< A camera picture, under that name in the image folder.
};

class ImageHooks : public Facet<ImageHooks> {
public:
    // The working image, a mosaic of camera pictures
    virtual bool CreateImage(Size size);
    virtual bool MergeImage(Rect tile);
    virtual bool SaveImage(const std::string& name, SaveImageMode mode);
    virtual bool ClearImage();

    // The picture on show
    virtual void LiveImage(bool live);
    /// Source 1 shows a picture of the image stack.
    virtual bool LoadImageA(int source, int index, const std::string& caption);
    virtual bool DisplayImage(std::span<const std::uint8_t> pixels);
    virtual bool FillImage(std::span<std::uint8_t> pixels);
    virtual bool ProcessImage(int operation);

    // Patterns, by their index among the feature images. An index of 0 is given a new entry.
    virtual bool LoadPattern(std::uint16_t& index, const std::string& file);
    virtual bool CapturePattern(std::uint16_t& index, Rect area);
    virtual bool SavePattern(std::uint16_t index, const std::string& file);

    // The picture under analysis
    virtual void IPCaptureImage();
    virtual void IPSetROI(Rect region);
    virtual Rect IPGetROI();

    // Reading characters
    virtual void IPOCRInit(int mode);
    virtual bool IPOCRProcess(int mode, std::string& text);
    virtual void IPOCRClose();

    // Matching a pattern by its features. Coordinates are pixels.
    virtual bool IPFBPMatchInit(int mode);
    virtual bool IPFBPMatchSetPattern(const CDib& pattern);
    virtual void IPFBPMatchSetAngle(double stepDegrees, double fromDegrees, double toDegrees);
    virtual bool IPFBPMatchProcess(int mode);
    virtual bool IPFBPMatchGetCoordinate(double& x, double& y);
    virtual bool IPFBPMatchGetOrientation(double& angle);
    virtual void IPFBPMatchClose();

    // Matching a pattern by normalised grey correlation
    virtual bool IPNGCPMatchInit(int mode);
    virtual bool IPNGCPMatchSetPattern(const CDib& pattern);
    virtual bool IPNGCPMatchProcess(int mode);
    virtual int IPNGCPMatchNumbers();
    /// The match that scored highest.
    virtual int IPNGCPMatchHighestScoreNumbers();
    virtual bool IPNGCPMatchGetCoordinate(int match, double& x, double& y);
    /// The score of a match.
    virtual double IPNGCPMatchScare(int match);
    virtual void IPNGCPMatchClose();
};

}  // namespace kep
