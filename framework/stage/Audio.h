#pragma once

#include <SDL.h>

#include "framework/runtime/Debug.h"

// Opens and closes the one audio device. The mixer holds the state; this class only asks it.
class FRAMEWORK_API Audio : public Debug {
public:
    Audio() = delete;

    // Closes any open device completely, then opens it; true when the device opened.
    static bool Open(int chunkSize, int frequency, Uint16 format, int channels);
    // Closes the device as many times as the mixer counts it open.
    static void Close();
    // Whether the mixer has a device; every mixer call that touches channels needs one.
    static bool IsOpen();

    static int GetFrequency();
    static Uint16 GetFormat();
    static int GetChannels();
};
