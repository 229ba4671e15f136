#pragma once

#include "CommandSelection.h"
#include <unordered_set>

class Brain;
class Fixture;
class ChannelType;
class Command;

/** The ordered lines of one selection ("Selections") and what they compute:
    the ordered sub-fixtures, their distinct fixtures and the positions that
    groups and the position filters gave them. Owned by commands, groups and
    the other objects that act on a selection; each user computes it before
    reading it.

    Threads: every computation, from its outermost call to its end (nested
    group selections included), and every read of the results, holds the one
    re-entrant selection lock (docs/concurrency.md): two threads walking a
    chain of groups from opposite ends therefore never wait on each other
    halfway. */
class CommandSelectionManager : public juce::BaseManager<CommandSelection>
{
public:
    CommandSelectionManager();
    ~CommandSelectionManager() override;

    /** Held for a whole outermost computation. A user off the message
        thread holds it from its computation to the end of its read: a group's
        results are rewritten by every computation that nests it. */
    static juce::CriticalSection& getSelectionLock();

    juce::Array<SubFixture*> computedSelectedSubFixtures;
    juce::Array<Fixture*> computedSelectedFixtures;
    // One slot to start with: most selections place nothing (a table of
    // JUCE's default 101 slots costs about 1 KB each), and the maps grow.
    juce::HashMap<SubFixture*, float> subFixtureToPosition { 1 };
    juce::HashMap<SubFixture*, float> subFixtureToNormalizedPosition { 1 };

    /** Shown as the editor's header buttons, which make them. */
    juce::LazyParameter<juce::Trigger> getFromProgBtn { *this, getFromProgSpec };
    juce::LazyParameter<juce::Trigger> setInProgBtn { *this, setInProgSpec };

    void computeSelection();
    /** history: the group IDs being expanded on the way here. A group on its
        own expansion path is skipped; a group already computed in the same
        outermost computation is reused, not computed again. */
    void computeSelectionWithHistory (juce::Array<int> history);

    /** Every channel type a selected sub-fixture has a channel of, once each,
        in sub-fixture order. */
    juce::Array<ChannelType*> getChannelTypes();

    /** "Get from prog." and "Set in prog.": this selection's lines from or to the
        main programmer's current command (created when missing). Message thread. */
    void getFromProgrammer();
    void setInProgrammer();

    /** A CommandSelectionManagerEditor, with the hidden triggers as header buttons. */
    juce::InspectableEditor* createEditor (bool isRoot, juce::Array<juce::Inspectable*> inspectables = {}) override;

protected:
    void onOwnTriggerFired (juce::Trigger* t) override;

private:
    static const juce::LazyControllableSlot::Spec getFromProgSpec, setInProgSpec;

    /** The main programmer's current command, after making sure there is one. */
    static Command* mainCurrentCommand();

    /** A line's sub-fixtures, in its order: each step walks the IDs that
        exist in the typed range, never every number of it. */
    void addLineTo (CommandSelection* line, juce::Array<SubFixture*>& working, const juce::Array<int>& history);
    void addFixtures (Brain& brain, int first, int last, bool sub, int subFirst, int subLast,
                      juce::Array<SubFixture*>& working);
    void addGroups (Brain& brain, int first, int last, bool sub, int subFirst, int subLast,
                    juce::Array<SubFixture*>& working, const juce::Array<int>& history);

    /** The state of one outermost computation (under the selection lock). */
    static int passDepth;
    static std::unordered_set<CommandSelectionManager*> computedInPass, onPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandSelectionManager)
};
