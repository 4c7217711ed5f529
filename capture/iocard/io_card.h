/* IoCard: a PCI card that counts the pulses of three linear scales, reached through the driver
 * library CH365DLL. Every function takes the card's index, 0 to 9. Call from one thread.
 *
 * An axis's position is its counter plus its preset plus a recall offset. The card remembers the
 * preset and the last position read, so that PositionRecall can go on from there after a power cut.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* These and CardReady answer non-zero for success. The rest do not check: ask these first. */
int CIOM_OpenDevice(uint32_t card);
int CIOM_ReadIoByte(uint32_t card, uint32_t address, unsigned char* byte);
int CIOM_WriteIoByte(uint32_t card, uint32_t address, unsigned char byte);
int CardReady(uint32_t card);

void CIOM_CloseDevice(uint32_t card);
int32_t CIOM_ReadRam(uint32_t card, uint32_t address);
void CIOM_WriteRam(uint32_t card, uint32_t address, int32_t value);

/* A display value is the count times the factor, rounded, times the resolution. */
void set_disp_resolution(uint32_t card, float resolution);
float disp_resolution(uint32_t card);
void set_mul_factor(uint32_t card, float factor);
float mul_factor(uint32_t card);
float disp_cony(uint32_t card, int32_t count);

/* The CIOM_ three work on the bare counter. ReadOut and Preset take display values, the others
 * counts. The two Ref functions scan for the reference mark; RefRecall keeps the preset. */
#define IOCARD_DECLARE_AXIS(A)                           \
    int32_t CIOM_##A##ReadOut(uint32_t card);            \
    void CIOM_##A##Clr(uint32_t card);                   \
    void CIOM_##A##ScanAbs(uint32_t card);               \
    int32_t A##Position(uint32_t card);                  \
    void A##Zero(uint32_t card);                         \
    void A##MachinePreset(uint32_t card, int32_t count); \
    void A##PositionRecall(uint32_t card);               \
    void A##RefZero(uint32_t card);                      \
    void A##RefRecall(uint32_t card);                    \
    float A##ReadOut(uint32_t card);                     \
    void A##Preset(uint32_t card, float value)
IOCARD_DECLARE_AXIS(X);
IOCARD_DECLARE_AXIS(Y);
IOCARD_DECLARE_AXIS(Z);

#ifdef __cplusplus
}
#endif
