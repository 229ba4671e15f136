#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The parameters that channels, logical channels and virtual channels of a
    fixture type share, made in one place. Each maker takes the nice name the
    caller has made unique. */
namespace FixtureTypeParameters
{
    /** "Channel type": a container target under the channel families, two levels deep. */
    juce::TargetParameter* makeChannelType (const juce::String& name);

    /** "Virtual Master": a container target two levels deep; rooted at the
        engine until its fixture type links it to its virtual channels. */
    juce::TargetParameter* makeVirtualMaster (const juce::String& name);

    /** "Fade or snap": "Fade" (data "fade"), then "Snap" (data "snap"). */
    juce::EnumParameter* makeFadeOrSnap (const juce::String& name);

    juce::BoolParameter* makeKilledBySWOP (const juce::String& name);

    /** "Default value" 0..1; with canBeDisabled it starts switched off (it counts only once switched on). */
    juce::FloatParameter* makeDefaultValue (const juce::String& name, bool canBeDisabled);

    /** "Highlight value" 0..1, switched off until the user turns it on. */
    juce::FloatParameter* makeHighlightValue (const juce::String& name);

    /** What a channel and a logical channel share, in their saved order:
        "Default value", "Highlight value", "Killed By SWOP", "Fade or snap". */
    struct ChannelAttributes
    {
        juce::FloatParameter* defaultValue;
        juce::FloatParameter* highlightValue;
        juce::BoolParameter* killedBySWOP;
        juce::EnumParameter* fadeOrSnap;
    };

    /** Adds the shared attributes to owner; uniqueName makes each nice name
        unique among the owner's members. */
    ChannelAttributes addChannelAttributes (juce::ControllableContainer& owner, bool defaultCanBeDisabled,
                                            const std::function<juce::String (const juce::String&)>& uniqueName);

    /** "Physical range": the physical value at channel value 0 (x) and 1 (y). */
    juce::Point2DParameter* makePhysicalRange (const juce::String& name);

    /** An identity "Out curve" that is off: length 1, keys (0, 0) linear and
        (1, 1), its own enable switch set off, collapsed, keys saved with it. */
    void setupOutCurve (juce::Automation& curve);

    /** Whether the curve shapes output values (its switch is on). */
    bool isOutCurveOn (juce::Automation& curve);
}
