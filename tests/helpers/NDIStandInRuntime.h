#pragma once

// The test controls of the stand-in NDI runtime (NDIStandInRuntime.cpp), a
// small shared library the tests build and load in place of the real one.

#include <cstdint>

extern "C"
{
    struct NDIStandInStats
    {
        int findersCreated;
        int findCreateSettingsWereNull;
        int receiversCreated;
        int receiversAlive;
        int connects;
        int captures;
        int framesOut;          // captured and not yet freed
        int misuse;             // calls on a receiver after its release, or frees of unknown frames
        int lastColourFormat;
        int lastBandwidth;
        int lastAllowVideoFields;
        int lastSourceHadName;  // the create settings named a source
        char lastReceiverName[64];
        char lastConnectedName[128];
        char lastConnectedUrl[128];
    };

    /** Replaces the listed sources ("name" or "name|url" each) and wakes a
        finder waiting for a change. */
    void ndiStandInSetSources (const char* const* sources, int count);
    /** When set, receiver creation fails. */
    void ndiStandInSetFailReceivers (int fail);
    void ndiStandInGetStats (NDIStandInStats* stats);
    /** Forgets the sources, the counters and the failure switch. */
    void ndiStandInReset();
}

/** A 4 x 2 BGRA frame whose pixel (x, y) is B x, G y, R frame number, A 255. */
constexpr int ndiStandInFrameWidth = 4;
constexpr int ndiStandInFrameHeight = 2;
