#include "engine/core/host/image_hooks.h"

#include "platform/drawing/rect.h"

namespace kep {

bool ImageHooks::CreateImage(Size) {
    return true;
}

bool ImageHooks::MergeImage(Rect) {
    return true;
}

bool ImageHooks::SaveImage(const std::string&, SaveImageMode) {
    return true;
}

bool ImageHooks::ClearImage() {
    return true;
}

void ImageHooks::LiveImage(bool) {}

bool ImageHooks::LoadImageA(int, int, const std::string&) {
    return true;
}

bool ImageHooks::DisplayImage(std::span<const std::uint8_t>) {
    return true;
}

bool ImageHooks::FillImage(std::span<std::uint8_t>) {
    return true;
}

bool ImageHooks::ProcessImage(int) {
    return true;
}

bool ImageHooks::LoadPattern(std::uint16_t&, const std::string&) {
    return true;
}

bool ImageHooks::CapturePattern(std::uint16_t&, Rect) {
    return true;
}

bool ImageHooks::SavePattern(std::uint16_t, const std::string&) {
    return true;
}

void ImageHooks::IPCaptureImage() {}

void ImageHooks::IPSetROI(Rect) {}

Rect ImageHooks::IPGetROI() {
    return {};
}

void ImageHooks::IPOCRInit(int) {}

bool ImageHooks::IPOCRProcess(int, std::string&) {
    return true;
}

void ImageHooks::IPOCRClose() {}

bool ImageHooks::IPFBPMatchInit(int) {
    return true;
}

bool ImageHooks::IPFBPMatchSetPattern(const CDib&) {
    return true;
}

void ImageHooks::IPFBPMatchSetAngle(double, double, double) {}

bool ImageHooks::IPFBPMatchProcess(int) {
    return true;
}

bool ImageHooks::IPFBPMatchGetCoordinate(double&, double&) {
    return true;
}

bool ImageHooks::IPFBPMatchGetOrientation(double&) {
    return true;
}

void ImageHooks::IPFBPMatchClose() {}

bool ImageHooks::IPNGCPMatchInit(int) {
    return true;
}

bool ImageHooks::IPNGCPMatchSetPattern(const CDib&) {
    return true;
}

bool ImageHooks::IPNGCPMatchProcess(int) {
    return true;
}

int ImageHooks::IPNGCPMatchNumbers() {
    return 0;
}

int ImageHooks::IPNGCPMatchHighestScoreNumbers() {
    return 0;
}

bool ImageHooks::IPNGCPMatchGetCoordinate(int, double&, double&) {
    return true;
}

double ImageHooks::IPNGCPMatchScare(int) {
    return 0.0;
}

void ImageHooks::IPNGCPMatchClose() {}

}  // namespace kep
