/* VgaGrab: a PCI card that captures an analogue VGA signal. Its settings are kept in VgaGrab.ini,
 * in the installation's Settings folder. */
#pragma once

#include <stdint.h>

/* The functions of a callback run on the capture thread; answering 0 drops the frame there. */
typedef struct VGA_FRAME_INFO {
    int32_t bytes, bits, height, width, reserved;
} VGA_FRAME_INFO;
typedef int (*VGA_CALLBACK)(void* pixels, VGA_FRAME_INFO* info, void* user, int reserved);

/* For a generic settings dialog. Labels are GBK text. */
typedef struct VGA_PARAMETER_GROUP {
    int32_t count;
    int32_t codes[32];
    char labels[32][32];
} VGA_PARAMETER_GROUP;
/* Kind 1 is a list whose index is the value; kind 2 a number within the parameter's range. */
typedef struct VGA_PARAMETER_CHOICES {
    int32_t kind;
    char labels[32][32];
    int32_t count;
} VGA_PARAMETER_CHOICES;

enum VGA_COMMAND { VGA_STOP = 0, VGA_START = 1, VGA_PAUSE = 2, VGA_QUERY = 3 };
enum VGA_FRAME_PATH { VGA_RAW_FRAMES = 0, VGA_DISPLAY_FRAMES = 1 };

/* 60 to 67 are second names of 26 to 33. */
enum VGA_PARAMETER {
    VGA_CARD_MODEL = 0,
    VGA_FRAME_FORMAT = 2, /* set, with the address of a VGA_FRAME_INFO to fill; also 3 */
    VGA_SETTINGS = 5,     /* set saves the file, and get loads it */
    VGA_DISPLAY_ENABLED = 6,
    VGA_WINDOW = 7, /* a kep::ViewWindow */
    VGA_DISPLAY_TOP = 8,
    VGA_DISPLAY_LEFT = 9,
    VGA_DISPLAY_HEIGHT = 10,
    VGA_DISPLAY_WIDTH = 11,
    VGA_FIRST_LEVEL = 20, /* red, green and blue, fine and then coarse */
    VGA_LAST_LEVEL = 25,
    VGA_X_OFFSET = 26,
    VGA_Y_OFFSET = 27,
    VGA_HEIGHT = 28,
    VGA_WIDTH = 29,
    VGA_DEPTH = 32, /* set by choice: 0 is 8 bits, 2 is 24, any other 32 */
    VGA_LINE_TOTAL = 33,
    VGA_UP_DOWN = 34,
    VGA_INTERLACE = 38,
    VGA_OPERATION_MODE = 42
};

#ifdef __cplusplus
/// Camera layers call these by their place in the table of virtual functions: keep the order.
class CVgaGrabDevice {
public:
    virtual int WriteRegister(int number, int value) = 0;
    virtual int ReadRegister(int number, uint8_t* value) = 0;
    virtual int CaptureControl(int command) = 0;
    virtual void SetCallback(int path, VGA_CALLBACK function, void* user) = 0;
    virtual void GetCallback(int path, VGA_CALLBACK* function, void** user) = 0;
    /// The next frame, in `buffer` if it is large enough. Null when none comes within 50 ms.
    virtual void* Snap(int useDisplay, void* buffer, int size, VGA_FRAME_INFO* info) = 0;
    virtual int SetParameter(int code, intptr_t value) = 0;
    virtual intptr_t GetParameter(int code) = 0;
    virtual int Unused8(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
    virtual void Unused9(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) {}
    virtual int Unused10(intptr_t, intptr_t) { return 0; }
    virtual int Unused11(intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
    virtual int Unused12(intptr_t) { return 0; }
    /// Stops capturing, and measures the signal's timing.
    virtual int DetectMode(intptr_t, intptr_t) = 0;
    /// Answers 1 when it wrote `whole`, 2 when `real`, and otherwise 0.
    virtual int GetModeValue(int index, float* real, int* whole) = 0;
    virtual void Unused15() {}
    virtual int SaveDetectedMode() = 0;
    virtual int GetParameterGroup(int page, VGA_PARAMETER_GROUP* group) = 0;
    virtual int GetParameterChoices(int code, VGA_PARAMETER_CHOICES* choices) = 0;
    virtual int GetParameterRange(int code, int* maximum, int* minimum) = 0;
    virtual ~CVgaGrabDevice() = default;
};
extern "C" {
#else
typedef struct CVgaGrabDevice CVgaGrabDevice;
#endif

/* Card `device`, 0 to 9; null when it cannot be opened or is not recognised. */
CVgaGrabDevice* Instance(void* unused, int device);
void UnInstance(CVgaGrabDevice* card);

#ifdef __cplusplus
}
#endif
