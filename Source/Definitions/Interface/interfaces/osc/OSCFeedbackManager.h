/*
 * Binds the shared FeedbackManager template to OSCFeedback items and passes it their type name.
 */
#pragma once

#include "OSCFeedback.h"
#include "../../FeedbackManager.h"

/** An OSC interface's "Feedbacks". */
class OSCFeedbackManager : public FeedbackManager<OSCFeedback>
{
public:
    OSCFeedbackManager() : FeedbackManager<OSCFeedback> ("OSCFeedback") {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCFeedbackManager)
};
