#pragma once

#include "MIDIFeedback.h"
#include "../../FeedbackManager.h"

/** A MIDI interface's "Feedbacks"; reports carry the interface's "Log Outgoing". */
class MIDIFeedbackManager : public FeedbackManager<MIDIFeedback>
{
public:
    MIDIFeedbackManager() : FeedbackManager<MIDIFeedback> ("MIDIFeedback") {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIFeedbackManager)
};
