/*
 * Checks that building a container editor while another thread holds the controllables lock
 * neither blocks nor loses the rows: the editor starts without children and fills in from the
 * message loop once the lock is free.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/MessageLoop.h"

using namespace juce;

TEST (GenericControllableContainerEditor, ABuildKeptOutByABusyLockIsTriedAgain)
{
    struct Cleanup { ~Cleanup() { AssetManager::deleteInstance(); OndrelUITimers::deleteInstance(); } } cleanup;
    ControllableContainer cc ("Busy");
    cc.addBoolParameter ("A", "", false);
    cc.addBoolParameter ("B", "", false);

    std::atomic<bool> held { false }, release { false };
    std::thread holder ([&]
    {
        const ScopedLock sl (cc.controllables.getLock());
        held = true;
        while (! release)
            Thread::yield();
    });
    // The lock has to be taken before the editor is built, or the build could succeed at once and
    // leave nothing to retry.
    while (! held)
        Thread::yield();

    std::unique_ptr<GenericControllableContainerEditor> editor (dynamic_cast<GenericControllableContainerEditor*> (cc.getEditor (true)));
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->childEditors.isEmpty());

    release = true;
    holder.join();
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return editor->childEditors.size() == 2; }));
}
