#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Fixture.h"

/** Every fixture of the project ("fixture"), kept in ID order. */
class FixtureManager : public ConsoleManager<Fixture>
{
public:
    FixtureManager();
    ~FixtureManager() override;

    LUMIVAR_DECLARE_SINGLETON (FixtureManager)

    /** The end of a project load: every enabled patch of every fixture checks
        its address again, fixtures in list order, then patches in list order. */
    void checkAllPatches();

    /** Outside loading and clearing, a removed fixture clears the main programmer. */
    void onItemRemoved (Fixture* item) override;

    /** Tells the open editors of the list to rebuild (after edits of many fixtures). */
    void announceFixturesChanged()      { postContainerEvent (juce::ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED); }

    void requestDuplicateItem (juce::BaseItem*) override {}
    void requestMoveBefore (juce::BaseItem*) override {}
    void requestMoveAfter (juce::BaseItem*) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureManager)
};
