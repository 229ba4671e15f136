#pragma once

#include "ActionKind.h"

/** A tap for every cuelist, effect or carousel whose ID lies between "First
    ID" and "Last ID" (either way round), on a press: each object measures its
    own interval. No feedback. */
class TapTempoMultiple : public ActionKind<TapTempoMultiple>
{
public:
    enum Type { CUELISTS = 0, EFFECTS = 1, CAROUSELS = 2 };

    explicit TapTempoMultiple (juce::var params = {});
    ~TapTempoMultiple() override;

    static constexpr const char* menu = "Tap tempo multiple";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapTempoMultiple)
};
