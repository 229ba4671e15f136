#pragma once

#include "Definitions/Actions/ActionKind.h"

class Tracker;

/** An action that starts, stops, toggles or sizes one tracker, found by
    "Tracker ID" on every call, or moves one coordinate of its "Target
    position" across "Range". The size takes the pick-up rule; the feedback
    is the size, or the coordinate's place in "Range". Runs on the thread
    that delivers the value; the tracker is used under the structure lock. */
class TrackerAction : public ActionKind<TrackerAction>
{
public:
    enum Type { START = 0, STOP = 1, SIZE = 2, TOGGLE = 3, AXIS = 4 };

    explicit TrackerAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "Tracker";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;

private:
    /** The chosen coordinate (0 x, 1 y, 2 z) and "Range". */
    int axisIndex();
    std::pair<float, float> range();
    void moveAxis (Tracker& t, float v, bool isRelative);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackerAction)
};
