/* GRXdxVidCap: frames of one video capture device, for a plain C caller. The devices are those
 * that the installation's Camera entry names, or else the computer's cameras.
 *
 * Initialise, ask for the size, start, and in the end shut down. A frame is width x height pixels
 * of blue, green and red, the bottom row first, unpadded. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

enum DIRECTX_RESULT {
    DIRECTX_OK = 0,
    DIRECTX_FAILED = -1,
    DIRECTX_NO_PROPERTY_PAGES = 811,
    DIRECTX_NO_DEVICE = 813,
    DIRECTX_NOT_CONNECTED = 814,
    DIRECTX_NOT_STOPPED = 818
};

/* Asks the operator unless exactly one device has that name. */
int DirectXInitSelectedDeviceGraph(void* owner, void* module, const char* name);
int DirectXInitDefaultDeviceGraph(void);
/* Of the selected device, into at least 255 bytes. */
int DirectXGetCurrentDeviceName(char* name);
int DirectXGetCapBufferWidth(void);
int DirectXGetCapBufferHeight(void);
/* Another thread copies every frame into `frame` until the device is stopped. */
int DirectXStartCaptureLiveVideo(unsigned char* frame);
/* Keeps the latest frame for DirectXGetImageDuringLiveVideo. */
int DirectXStartLiveVideo(void);
int DirectXGetImageDuringLiveVideo(unsigned char* frame);
int DirectXStopDevice(void);
int DirectXShutdownDevice(void);
int DirectXShowDevicePropertyPage(void* owner);

#ifdef __cplusplus
}
#endif
