#pragma once

#include "Definitions/Actions/Action.h"

class Cuelist;

/** An action that plays one cuelist, found by "Cuelist ID" on every call.
    Its kind of operation ("actionType") comes from the factory entry that
    made it and never changes. So far the level moves: "HTP Level",
    "LTP Level" and "Flash Level", with the pick-up rule between sources.

    Runs on the thread that delivers the value; the cuelist is used under the
    engine's structure lock, under which cuelists are deleted. */
class CuelistAction : public Action
{
public:
    enum Type
    {
        HTP_LEVEL = 5,
        LTP_LEVEL = 6,
        FLASH_LEVEL = 7
    };

    explicit CuelistAction (juce::var params = {});
    ~CuelistAction() override;

    const int actionType;

    juce::BoolParameter* useMainConductor = nullptr;
    juce::IntParameter* cuelistId = nullptr;

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    /** Adds this kind's entries to the factory's "Cuelist" menu. */
    static void addDefinitions (juce::Factory<Action>& factory);

private:
    /** The target: "Cuelist ID", or the project's "Conductor ID" when asked. */
    int getTargetId();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CuelistAction)
};
