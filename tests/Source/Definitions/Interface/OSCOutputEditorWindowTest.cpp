#include <gtest/gtest.h>

#include "Common/Zeroconf/ZeroconfManager.h"
#include "Definitions/Interface/interfaces/osc/OSCOutput.h"
#include "Definitions/Interface/interfaces/osc/OSCOutputEditor.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"

#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The zeroconf manager with an "OSC" searcher whose discovery is a fixed
        list, and a menu answered by the test; the manager goes afterwards. */
    struct OSCOutputEditorZeroconf
    {
        OSCOutputEditorZeroconf()
        {
            zeroconf = ZeroconfManager::getInstance();
            zeroconf->removeSearcher ("OSC");
            zeroconf->addSearcher (new ZeroconfManager::ZeroconfSearcher ("OSC", "_osc._udp", []
            {
                Array<ZeroconfService::Instance> found;
                found.add ({ "Desk", "desk.local", "127.0.0.1", 12000, {} });
                found.add ({ "Tablet", "tablet.local", "10.0.0.5", 9100, {} });
                return found;
            }));
            const ScopedLock sl (zeroconf->searcherLock);
            zeroconf->getSearcher ("OSC")->search();
        }

        ~OSCOutputEditorZeroconf()
        {
            zeroconf->menuRunner = nullptr;
            ZeroconfManager::deleteInstance();
        }

        /** The menu's entries as "id:text", and whether another thread could
            take the searchers' lock while it was shown. */
        void answerWith (int choice)
        {
            zeroconf->menuRunner = [this, choice] (PopupMenu& menu)
            {
                entries.clear();
                for (PopupMenu::MenuItemIterator it (menu); it.next();)
                    entries.add (String (it.getItem().itemID) + ":" + it.getItem().text);

                // A search pass may hold it a moment; the menu must not hold it at all.
                std::thread other ([this]
                {
                    lockWasFree = waitFor ([this]
                    {
                        if (! zeroconf->searcherLock.tryEnter())
                            return false;
                        zeroconf->searcherLock.exit();
                        return true;
                    });
                });
                other.join();
                ++menusShown;
                return choice;
            };
        }

        ZeroconfManager* zeroconf = nullptr;
        StringArray entries;
        bool lockWasFree = false;
        int menusShown = 0;
    };
}

// "Auto detect": each pick fills the destination, no pick changes nothing,
// and the menu is shown without the searchers' lock held.
TEST (OSCOutputEditorWindow, AutoDetectFillsTheDestinationFromThePickedService)
{
    WidgetCleanup cleanup;
    OSCOutputEditorZeroconf zc;
    OSCOutput output;
    OSCOutputEditor editor (&output, false);

    struct Case { int choice; bool local; const char* host; int port; };
    const Case cases[] {
        { 2, false, "10.0.0.5", 9100 },
        { 1, true, "127.0.0.1", 12000 },
        { 0, true, "127.0.0.1", 12000 },      // dismissed: as it was
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.choice);
        zc.answerWith (c.choice);
        const int shownBefore = zc.menusShown;
        editor.autoDetectBT.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return zc.menusShown > shownBefore; }));

        EXPECT_EQ (zc.entries.joinIntoString (" | "),
                   "1:Desk on desk.local (127.0.0.1:12000) | 2:Tablet on tablet.local (10.0.0.5:9100)");
        EXPECT_TRUE (zc.lockWasFree) << "a search pass would wait for the open menu";
        EXPECT_EQ (output.useLocal->boolValue(), c.local);
        EXPECT_EQ (output.remoteHost->stringValue(), c.host);
        EXPECT_EQ (output.remotePort->intValue(), c.port);
    }
    EXPECT_TRUE (output.isSenderConnected());
}

TEST (OSCOutputEditorWindow, AutoDetectWithoutAnOSCSearcherChangesNothing)
{
    WidgetCleanup cleanup;
    OSCOutputEditorZeroconf zc;
    zc.answerWith (1);
    zc.zeroconf->removeSearcher ("OSC");

    OSCOutput output;
    output.remotePort->setValue (9555);
    OSCOutputEditor editor (&output, false);
    editor.autoDetect();
    EXPECT_EQ (zc.menusShown, 0);
    EXPECT_EQ (output.remotePort->intValue(), 9555);
    EXPECT_TRUE (output.useLocal->boolValue());
}
