#pragma once

#include "CueWorld.h"
#include "Definitions/Cue/CueTimecodeManager.h"
#include "Definitions/Interface/Interface.h"
#include "Definitions/Interface/InterfaceManager.h"

namespace lumivar::test
{

/** A frame count at 30 frames per second. */
constexpr int tc (int h, int m, int s, int f)     { return ((h * 60 + m) * 60 + s) * 30 + f; }

/** The interface list exists before the cuelist, whose "Timecode interface" looks into it. */
struct InterfacesFirst
{
    InterfacesFirst()   { InterfaceManager::getInstance()->clear(); }
};

/** CueWorld's three cues, the cuelist listening to a bare interface of the
    list whose time code the test hands in itself. */
struct TimecodeWorld : public InterfacesFirst, public CueWorld
{
    TimecodeWorld()
    {
        source = InterfaceManager::getInstance()->addItem (new Interface ("Time code source"), juce::var(), false);
        cuelist->timecodeInterfaceParam->setTargetContainer (source);
        EXPECT_EQ (cuelist->getTimecodeInterface(), source);
    }

    ~TimecodeWorld()
    {
        cuelist->timecodeInterfaceParam->setTargetContainer (nullptr);
        InterfaceManager::getInstance()->clear();
    }

    /** A trigger of cue place at the count, added as the operator does. */
    CueTimecode* trigger (int place, int frames)
    {
        auto* t = new CueTimecode();
        t->setFrameCount (frames);
        return cue (place)->timecodes->addItem (t, juce::var(), false);
    }

    /** The place of the current cue from 1; 0: none. */
    int currentPlace()      { return cuelist->cues.indexOf (cuelist->getCurrentCue()) + 1; }

    Interface* source = nullptr;
};

} // namespace lumivar::test
