#pragma once

#include "Definitions/Actions/ActionKind.h"

class Cuelist;

/** An action that plays one cuelist, found by "Cuelist ID" on every call.
    Its kind of operation ("actionType") comes from the factory entry that
    made it and never changes; it decides which parameters exist.

    Runs on the thread that delivers the value; the cuelist is used under the
    engine's structure lock, under which cuelists are deleted. Programmer
    transfers and cue edits run as message-thread jobs that hold the cuelist
    weakly. */
class CuelistAction : public ActionKind<CuelistAction>
{
public:
    enum Type
    {
        GO = 0, GO_BACK, GO_INSTANT, GO_BACK_INSTANT, OFF,
        HTP_LEVEL, LTP_LEVEL, FLASH_LEVEL,
        FLASH, TIMED_FLASH, SWOP, TIMED_SWOP,
        LOAD, LOAD_AND_GO, GO_RANDOM, TOGGLE, GO_ALL_LOADED,
        CHASER_SPEED, CHASER_TAP_TEMPO,
        CROSS_FADE, UP_FADE, DOWN_FADE,
        OFF_INSTANT, LOAD_CONTENT, INSERT_BEFORE, INSERT_AFTER, TAKE_SELECTION,
        GO_ADD_TIMECODE, GO_REPLACE_TIMECODE,
        OFF_TIME, OFF_TIME_FIXED, LOAD_CONTENT_TRACKING,
        FLASH_PRESS, FLASH_RELEASE, SWOP_PRESS, SWOP_RELEASE,
        CHASER_FIXED_SPEED,
        SPEED_MULT, SIZE_MULT, SPEED_MULT_FIXED, SIZE_MULT_FIXED
    };

    explicit CuelistAction (juce::var params = {});
    ~CuelistAction() override;

    static constexpr const char* menu = "Cuelist";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    /** Null for "Go All Loaded", which has no target. */
    juce::BoolParameter* useMainConductor = nullptr;
    juce::IntParameter* cuelistId = nullptr;

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    /** The target: "Cuelist ID", or the project's "Conductor ID" when asked. */
    int getTargetId();
    void apply (Cuelist& c, float v, const juce::String& origin, int incrementIndex, bool isRelative);
    void goAllLoaded();
    /** Runs the job on the message thread if the cuelist still lives then. */
    void postJob (Cuelist& c, int type);
    static void runJob (Cuelist& c, int type);
    void updateConductorVisibility();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CuelistAction)
};
