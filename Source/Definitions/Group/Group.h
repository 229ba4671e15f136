#pragma once

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/Command/CommandSelectionManager.h"

/** A numbered, reusable selection of sub-fixtures: its content is what its
    selection computes. It keeps itself registered under its "ID" in the
    Brain, where selection lines that target groups find it. */
class Group : public ConsoleItem
{
public:
    explicit Group (juce::var params = juce::var());
    ~Group() override;

    static const ConsoleItemKind kind;

    CommandSelectionManager selection;

    /** "ID - Name" as the nice name (the user cannot rename it otherwise),
        and the group's place in its manager's ID order. */
    void updateName();
    juce::String getComputedName();

    void onOwnParameterChangedInternal (juce::Parameter* p) override;
    /** An edit of the selection refreshes the main programmer when it uses the group. */
    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;
    /** Any other name set on the group gives way to "ID - Name". */
    void onRenamedInternal() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Group)
};
