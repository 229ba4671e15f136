#pragma once

#include "NDIBackend.h"

/** The built-in source "LUMIVAR (Test Pattern)", for trying NDI input without
    a network source: 25 frames a second of 64 x 32 BGRA pixels, pixel (x, y)
    being B 0, G 8y, R 4x, A 255. Switched on by LUMIVAR_NDI_TEST_SOURCE=1. */
class NDITestPatternBackend : public NDIBackend
{
public:
    static constexpr const char* sourceName = "LUMIVAR (Test Pattern)";
    static constexpr int width = 64;
    static constexpr int height = 32;
    static constexpr int framesPerSecond = 25;

    static bool isEnabledByEnvironment();

    /** The list never changes, so there is nothing to wait for. */
    bool waitForSources (int) override      { return false; }
    std::vector<NDISourceDescription> getCurrentSources() override;
    std::unique_ptr<NDIReceiver> createReceiver (const NDISourceDescription& source) override;
};
