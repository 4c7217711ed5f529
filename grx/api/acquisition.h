/* Frame grabbers of six types, 0 to 5, each through its maker's driver library.
 *
 * Initialise a type, set its format (types 0, 3, 4, 5) or load a camera file (1, 2), then grab or
 * run live video. Type 3 shows live video itself; the others deliver it. */
#pragma once

#include "grx/api/drawing.h"

/* A driver's own failures have codes from 200 to 799, a hundred for each type. */
enum GRX_ACQUISITION_ERROR {
    GRX_UNKNOWN_GRABBER = 100,
    GRX_GRABBER_NOT_INITIALIZED = 101,
    GRX_GRABBER_INITIALIZED = 102,
    GRX_NO_VIDEO_FORMAT = 103,
    GRX_NOT_LIVE = 104,
    GRX_NOT_OFFERED = 105,
    GRX_NO_CAMERA_FILE = 106,
    GRX_LIVE = 107
};

GRX_API int GRX_AcquisitionInitializeFramegrabber(int type);
GRX_API int GRX_AcquisitionIsFramegrabberInitialized(int type, int* error);
GRX_API int GRX_AcquisitionShutdownFramegrabber(int type);
/* Format 0 is 640 by 480 and format 1 is 760 by 570. Not while video is live. */
GRX_API int GRX_AcquisitionSetVideoInputFormatAndChannel(int type, int format, int mode,
                                                         int channel);
GRX_API int GRX_AcquisitionGetVideoInputFormatAndChannel(int type, int* format, int* mode,
                                                         int* channel);
GRX_API int GRX_AcquisitionLoadCamFile(int type, const char* file);
GRX_API GRX_IMAGE* GRX_AcquisitionCreateCompatibleImageBuffer(int type, int* error);
GRX_API int GRX_AcquisitionIsThereAGoodVideoSignal(int type, int* error);
GRX_API int GRX_AcquisitionGetFramegrabberImageWidth(int type, int* error);
GRX_API int GRX_AcquisitionGetFramegrabberImageHeight(int type, int* error);
GRX_API int GRX_AcquisitionGrabSingleImage(GRX_IMAGE* image, int type);

GRX_API int GRX_AcquisitionStartLiveVideo(int type);
GRX_API int GRX_AcquisitionStopLiveVideo(int type);
GRX_API int GRX_AcquisitionGetImageDuringLiveVideo(GRX_IMAGE* image, int type);
/* Another thread writes into `image` until the video is stopped. */
GRX_API int GRX_AcquisitionStartCaptureLiveVideo(GRX_IMAGE* image, int type);
GRX_API int GRX_AcquisitionStopCaptureLiveVideo(int type);
GRX_API int GRX_AcquisitionStartCaptureAndDisplayLiveVideo(GRX_WINDOW window, GRX_IMAGE* image,
                                                           int x, int y, int type);
GRX_API int GRX_AcquisitionStopCaptureAndDisplayLiveVideo(int type);
GRX_API int GRX_AcquisitionStartDisplayLiveVideo(GRX_WINDOW window, int x, int y, int type);
/* Leaves the last frame in `image`. */
GRX_API int GRX_AcquisitionStopDisplayLiveVideo(GRX_IMAGE* image, int type);
