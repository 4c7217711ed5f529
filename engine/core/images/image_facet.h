// The pictures that the engine keeps besides the camera's: the pattern images of the program's
// steps, and a stack of raw frames stored during a run.
#pragma once

#include "engine/core/facet.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kep {

class CDibImage;
class CFImage;
class CFImageArray;

class ImageFacet : public Facet<ImageFacet> {
public:
    static constexpr int kMaxStackImages = 500;

    ImageFacet();

    /// The pattern images. They are not saved with the program, but reloaded from their files.
    CFImageArray& GetImageArray();
    /// Null outside the list.
    CFImage* GetFeatureImage(int index);
    /// Appends an empty image and returns its index.
    std::uint16_t AddImageArray();
    void ClearImageArray();

    /// Replaces the stack with up to kMaxStackImages frames: three bytes a pixel at 24 bits,
    /// otherwise one. When they do not fit in memory it says so and leaves the stack empty.
    bool InitImages(int count, int width, int height, int bits);
    void ClearImages();
    int GetImagesCount() const;
    int GetImagesWidth() const;
    int GetImagesHeight() const;
    int GetImagesBits() const;
    /// Empty outside the stack.
    std::span<std::uint8_t> GetImages(int index);

    /// The picture that the counting steps analyse, with the objects of the last analysis.
    CDibImage& GetAnalysisImage();

    /// Appends a line on a captured image to a log: its name, the time, a note and, on a machine
    /// with a stage, X and Y in the active frame.
    void SaveImageInfo(const std::filesystem::path& log, std::string_view imageName,
                       std::string_view note = {});

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
