#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "BaseManagerButton.h"
#include "BaseManagerSlider.h"
#include <functional>

class Brain;

/** One column of the paged fader surface: where it is shown ("Page number",
    0 on every page, and "Col number"), its default target, which elements
    set to "Same as column" take, and its elements in this order: "Rotaries",
    "Above Buttons", the fader, "Below Buttons", saved under "containers".
    The column plays nothing itself; it keeps the column manager's address
    maps and the grid's page in step with its place.

    Threads: made, edited and destroyed on the message thread; a remote
    change of a parameter runs its reaction on the remote's thread. */
class VirtualFaderCol : public ConsoleItem
{
public:
    explicit VirtualFaderCol (juce::var params = juce::var());
    ~VirtualFaderCol() override;

    static const ConsoleItemKind kind;

    BaseManagerSlider rotaries { "Rotaries" };
    BaseManagerButton aboveButtons { "Above Buttons" };
    VirtualFaderSlider fader { juce::var ("Fader") };
    BaseManagerButton belowButtons { "Below Buttons" };

    juce::IntParameter* pageNumber = nullptr;
    juce::IntParameter* colNumber = nullptr;
    juce::EnumParameter* targetType = nullptr;
    juce::IntParameter* targetId = nullptr;

    /** "cuelist", "effect" or "carousel" while the default target exists, else empty. */
    juce::String getTargetType();
    /** The default target's "Name", empty while it does not exist. */
    juce::String getTargetName();

    /** Every element hides what does not apply to it. */
    void refreshVisibleParameters();
    /** "VirtualFaderCol p<page> c<col>" while the name starts with "VirtualFaderCol". */
    void updateName();

    void loadJSONDataInternal (juce::var data) override;
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    /** read (brain, "Target type"'s word, "Target ID") under the structure lock; empty without an ID or an engine. */
    juce::String readTarget (const std::function<juce::String (Brain&, const juce::String&, int)>& read);
    static juce::String targetNameIn (Brain& brain, const juce::String& type, int id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderCol)
};
