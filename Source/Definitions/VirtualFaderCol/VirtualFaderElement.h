#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Actions/ActionManager.h"
#include "Definitions/VirtualButton/PlaybackButtonTarget.h"
#include <array>
#include <functional>

class VirtualFaderCol;

/** What the buttons and sliders of a virtual fader column share: their
    target ("Target type", "Target ID", or "Same as column" taking both from
    the column), their "Custom Text", their "Generic Actions", the column
    they sit in, the hiding of what does not apply, and their feedback
    addresses, each sent as well on the page-0 address while the column's
    page is shown.

    An element rebuilds the column manager's address maps and the grid's page
    when it is made, changed or destroyed; while the Brain loads it skips
    both (the engine rebuilds them once the load is done). */
class VirtualFaderElement : public ConsoleItem
{
public:
    ~VirtualFaderElement() override;

    juce::EnumParameter* targetType = nullptr;
    juce::IntParameter* targetId = nullptr;
    juce::StringParameter* customText = nullptr;

    ActionManager actionManager { "Generic Actions" };

    /** Its column once found; the column sets it for its fader. Not owned. */
    VirtualFaderCol* cachedColumn = nullptr;

    /** Sets cachedColumn from the list's parent when it is a column; false when there is none. */
    bool findParentColumn();

    struct Target
    {
        juce::String type;
        int id = 0;
    };
    /** Own type and ID, or the column's for "Same as column" (type "column" kept without a column). */
    Target getEffectiveTarget();

    /** The mode parameter of a target kind ("cuelist" ... "tracker"), or null. */
    juce::EnumParameter* getModeParameter (const juce::String& kind) const;
    /** Its mode's data word for kind, empty for another kind. */
    juce::String getModeWord (const juce::String& kind) const;

    /** Hides the mode parameters, "Generic Actions" and "Target ID" that do
        not apply, then what the kind adds (refreshOwnVisibleParameters), and
        asks open editors to rebuild. */
    void refreshVisibleParameters();

protected:
    /** Adds "Target type", "Target ID" and "Custom Text" and the generic
        actions; the kind adds its mode parameters and hands them to finishConstruction. */
    VirtualFaderElement (juce::var params, const ConsoleItemKind& kind, const juce::String& customTextDescription);

    /** Cuelist, effect, carousel, mapper and tracker mode parameters, in that order. */
    juce::EnumParameter* modeParameters[5] = {};

    /** The cell's text: "Custom Text", else for "Same as column" in a column
        with a target the mode's word, else the text of the own target (own
        type and ID, set on the target ownTarget () gives). The own target is
        read, never the column's: a "Same as column" cell without a valid
        column target stays empty. */
    juce::String cellText (const juce::String& columnType, const std::function<PlaybackButtonTarget()>& ownTarget);

    /** The end of construction: the cuelist, effect, carousel, mapper and
        tracker mode parameters, in that order, then visibility, the maps and the page. */
    void finishConstruction (std::array<juce::EnumParameter*, 5> modes);
    /** After an own parameter changed: the maps at once, the page posted. */
    void elementChanged();
    /** "this is strange" at information level under the kind's name. */
    void logNoColumn() const;

    /** Sends value on "/word/page/col" (+ "/number" when above 0) and, while
        page is the grid's current page, on the same address with page 0.
        Nothing while the element or the Brain loads. */
    void sendOnAddresses (const juce::String& word, int page, int col, int number,
                          const juce::var& value, const juce::String& origin) const;

    /** The type word that decides visibility: own, or the column's for "column". */
    juce::String getVisibilityType();
    virtual void refreshOwnVisibleParameters (const juce::String& /*effectiveType*/) {}

private:
    const char* kindName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderElement)
};
