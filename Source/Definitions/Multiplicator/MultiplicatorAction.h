#pragma once

#include "Definitions/Actions/ActionKind.h"

class Multiplicator;

/** An action that sets a multiplicator, chosen by address: "Set Mult
    Value" maps a fader's 0 to 1 onto "Value from" to "Value to" (a new move
    picks the value up within 0.05 of the current position, which is also
    its feedback); "Set Mult Static Value" sets "Value" on a press.

    Runs on the thread that delivers the value; the multiplicator is used
    under the engine's structure lock, under which multiplicators are deleted. */
class MultiplicatorAction : public ActionKind<MultiplicatorAction>
{
public:
    enum Type { SET_STATIC = 0, SET_VALUE = 1 };

    explicit MultiplicatorAction (juce::var params = {});

    static constexpr const char* menu = "Multiplicator";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    juce::TargetParameter* target = nullptr;

    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override;

private:
    Multiplicator* getTargetMultiplicator() const;
    /** Where "Mult value" sits between "Value from" and "Value to"; 0 for equal ends. */
    double positionOfValue (Multiplicator& m);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiplicatorAction)
};
