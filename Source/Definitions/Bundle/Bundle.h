#pragma once

#include "Definitions/Common/ConsoleItem.h"

class Bundle : public ConsoleItem
{
public:
    explicit Bundle (juce::var params = juce::var());
    ~Bundle() override;

    static const ConsoleItemKind kind;

    /** The "ID"s of the bundle's members per kind, in its selection order. */
    struct Members
    {
        juce::Array<int> cuelists, effects, carousels, mappers, trackers;
    };

    /** Recomputes the member lists when the registries changed since the
        last computation. The selection is not built yet: the lists stay as
        they were set. */
    void refreshTargets()                       {}

    /** A copy of the member lists; any thread. */
    Members getMembers() const;
    void setMembers (const Members& m);

private:
    juce::CriticalSection membersLock;   // a leaf
    Members members;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bundle)
};
