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

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Group)
};
