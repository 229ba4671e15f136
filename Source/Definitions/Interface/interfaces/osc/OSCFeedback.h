#pragma once

#include "../../FeedbackSource.h"

class OSCInterface;

/** Mirrors one console element on an OSC controller: for each report of its
    source it sends one message to "Address", with the value remapped into
    "OSC Output Range" or the text. */
class OSCFeedback : public juce::BaseItem
{
public:
    OSCFeedback();
    ~OSCFeedback() override = default;

    juce::EnumParameter* valueKind = nullptr;
    FeedbackSource source;
    juce::StringParameter* address = nullptr;
    juce::Point2DParameter* outputRange = nullptr;

    /** Shown for the button kinds; kept and saved, not read when sending. */
    juce::IntParameter* onValue = nullptr;
    juce::IntParameter* offValue = nullptr;
    juce::IntParameter* onLoadedValue = nullptr;
    juce::IntParameter* offLoadedValue = nullptr;
    juce::IntParameter* currentCueValue = nullptr;
    juce::IntParameter* loadedCueValue = nullptr;
    juce::IntParameter* genericActionValue = nullptr;

    juce::String getLookupKey()     { return source.getLookupKey(); }

    /** One report; on the reporting thread, under the list's lookup lock. */
    void processFeedback (const juce::String& key, const juce::var& value, const juce::String& origin);

    /** The message a report gives, false when it gives none. */
    bool buildMessage (const juce::String& key, const juce::var& value, juce::OSCMessageData& out);

    void refreshParameterVisibility();
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    juce::String getTypeString() const override     { return "OSCFeedback"; }

private:
    OSCInterface* getInterface();
    std::atomic<OSCInterface*> osc { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCFeedback)
};
