// The numbered parameters through which a digital camera is set up and read back: its
// `SetAdjustment` and `GetAdjustment` take them as they stand.
#pragma once

namespace kep::digital_camera {

enum Parameter : int {
    kExposure = 0,
    kSaturation = 1,
    kRedGain = 3,
    kGreenGain = 4,
    kBlueGain = 5,
    kMonoGain = 6,
    kLowestOffset = 10,   ///< Parameter + 10 reads the lowest value of parameter.
    kHighestOffset = 20,  ///< Parameter + 20 the highest.
    kGamma = 30,          ///< hundredths
    kGammaLowest = 40,
    kGammaHighest = 50,
    kWhiteBalanceNow = 60,
    kExposureNow = 61,
    kFlip = 62,
    kMirror = 63,
    kClock = 64,
    kAutoWhiteBalance = 66,
    kAutoExposure = 67,  ///< Also, read: the single input is video.
    kAutoGain = 68,
    kLightingKind = 73,
    kOffersAutoWhiteBalance = 80,
    kOffersAutoExposure = 81,
    kOffersAutoGain = 82,
    kOffersLighting = 83,
    kOffersCooling = 84,
    kCooling = 85,
    kOffersPreview = 98,
    kHasSizes = 99,
    kSizeWidth = 100,
    kSizeHeight = 110,
    kOffersZoom = 120,
    kZoomRegion = 121,
    kLacksSaturation = 125,
    kLacksGamma = 126,
    kLacksExposureNow = 127,
    kMonoConversion = 129,  ///< Read: above 0 when offered.
    kOffersRate = 200,
    kRate = 201,
};

}  // namespace kep::digital_camera
