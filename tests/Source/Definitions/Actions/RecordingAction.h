/*
 * Gives tests an action that copies the four arguments of each setValueInternal call into a list,
 * in order of arrival. Writing and reading take the same lock, and getCalls returns a copy, so a
 * call from another thread cannot invalidate what a test is looking at.
 */
#pragma once

#include "Definitions/Actions/Action.h"

namespace lumivar::test
{
    /** An action kind that records what reaches it. */
    struct RecordingAction : public Action
    {
        struct Call
        {
            juce::var value;
            juce::String origin;
            int incrementIndex;
            bool isRelative;
        };

        explicit RecordingAction (const juce::String& type = "Recording")
            : Action (juce::JSON::parse ("{ \"type\": \"" + type + "\" }")) {}

        void setValueInternal (const juce::var& v, const juce::String& origin, int index, bool relative) override
        {
            const juce::ScopedLock sl (lock);
            calls.push_back ({ v, origin, index, relative });
        }

        std::vector<Call> getCalls() const
        {
            const juce::ScopedLock sl (lock);
            return calls;
        }

        juce::CriticalSection lock;
        std::vector<Call> calls;
    };
}
