#pragma once

#include <SDL.h>

#include "framework/runtime/Debug.h"

// Opens and closes the one audio device. The mixer holds the state; this class only asks it.
class FRAMEWORK_API Audio : public Debug {
public:
    Audio() = delete;

    // Closes any open device completely, then opens it with DeviceChunkSize(chunkSize); true
    // when the device opened.
    static bool Open(int chunkSize, int frequency, Uint16 format, int channels);
    // Closes the device as many times as the mixer counts it open, then stops SDL's audio, so
    // the next Open chooses the audio driver afresh.
    static void Close();
    // The largest power of two not above chunkSize: SDL takes no other size, and the SDL 1.2
    // layer over SDL2 writes past its buffer when given one. Sizes below 1 pass unchanged.
    static int DeviceChunkSize(int chunkSize);
    // Whether the mixer has a device; every mixer call that touches channels needs one.
    static bool IsOpen();

    static int GetFrequency();
    static Uint16 GetFormat();
    static int GetChannels();
};
