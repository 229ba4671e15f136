#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** What tells one kind of console object from another at construction: its
    type text (also its default name) and, for the kinds that the engine finds
    by number, the descriptions of "ID" and "Name". */
struct ConsoleItemKind
{
    const char* typeName;
    const char* idDescription = nullptr;     // null: the kind has no "ID"
    const char* nameDescription = nullptr;   // null: the kind has no "Name"
    const char* defaultName = "";
    const char* useAnotherDescription = nullptr;   // null: the kind has no "Use another"
    const char* itemName = nullptr;                // the item's name when the data has none; null: typeName
};

/** The common start of a console object: built from its creation data, whose
    "name" gives the item's name and "type" its type text (both default to the
    kind's type name), with the kind's "ID" (from the data's "ID", 1 when
    absent), "Name" and "Use another" parameters, in that order. */
class ConsoleItem : public juce::BaseItem
{
public:
    ConsoleItem (juce::var params, const ConsoleItemKind& kind, bool canBeDisabled = true);
    ~ConsoleItem() override;

    juce::String getTypeString() const override     { return typeString; }

    /** The "ID", "Name" and "Use another" parameters of the kinds that have
        them, else null. "Use another" names another object of the kind that
        lookups which follow it return instead; 0 or less: none. */
    juce::IntParameter* id = nullptr;
    juce::StringParameter* userName = nullptr;
    juce::IntParameter* useAnother = nullptr;

    /** The key under which the Brain's registry holds the item; 0 until registered. */
    int registeredId = 0;

    juce::var params;
    juce::String typeString;

    /** The item's "ID", 0 for a kind without one. */
    int getID();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsoleItem)
};
