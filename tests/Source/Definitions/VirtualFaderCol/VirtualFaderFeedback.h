#pragma once

#include <gtest/gtest.h>
#include "Source/Definitions/Interface/OSCTestPeers.h"

namespace lumivar::test
{

/** An OSC interface sending every internal feedback of the console to a sink
    of its own, one line per message ("/address f0.5"). */
struct VirtualFaderFeedback
{
    VirtualFaderFeedback()
    {
        auto* interfaces = InterfaceManager::getInstance();
        osc = dynamic_cast<OSCInterface*> (interfaces->addItem (interfaces->factory.createByType ("OSC"), juce::var(), false));
        osc->localPort->setValue (freePort());
        osc->outputManager->getItemAt (0)->remotePort->setValue (sink.port());
        osc->sendInternalFeedbacks->setValue (true);
    }

    ~VirtualFaderFeedback()     { InterfaceManager::getInstance()->removeItem (osc, false); }

    /** Waits for the marker line, then returns every line before it. */
    juce::StringArray linesUpTo (const juce::String& marker)
    {
        EXPECT_TRUE (waitFor ([&] { return sink.lines().contains (marker); }, 10000)) << sink.lines().joinIntoString ("\n");
        auto lines = sink.lines();
        lines.removeRange (lines.indexOf (marker), lines.size());
        return lines;
    }

    OSCSink sink;
    OSCInterface* osc = nullptr;
};

}
