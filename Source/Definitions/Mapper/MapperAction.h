#pragma once

#include "Definitions/Actions/ActionKind.h"

class Mapper;

/** An action that starts, stops, toggles or sizes one mapper, found by
    "Mapper ID" on every call. The size takes the pick-up rule; its feedback
    is the mapper's "Size". Runs on the thread that delivers the value; the
    mapper is used under the engine's structure lock. */
class MapperAction : public ActionKind<MapperAction>
{
public:
    enum Type { START = 0, STOP = 1, SIZE = 2, TOGGLE = 3 };

    explicit MapperAction (juce::var params = {}) : ActionKind (params) {}

    static constexpr const char* menu = "Mapper";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapperAction)
};
