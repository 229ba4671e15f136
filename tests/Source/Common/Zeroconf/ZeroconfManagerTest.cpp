/*
 * Checks how the searcher turns successive views of the network into its service list, log lines
 * and a changed flag, and that the manager offers an OSC searcher only. A lambda returning a local
 * array takes the place of real discovery, so no daemon is needed.
 */
#include <gtest/gtest.h>
#include "Common/Zeroconf/ZeroconfManager.h"
#include "helpers/LogCapture.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    ZeroconfService::Instance instance (const char* name, const char* host, const char* ip, int port)
    {
        ZeroconfService::Instance i;
        i.name = name;
        i.host = host;
        i.ip = ip;
        i.port = port;
        return i;
    }
}

TEST (ZeroconfSearcher, PassesAddUpdateAndRemoveWhatTheNetworkShows)
{
    Array<ZeroconfService::Instance> network;
    // The lambda captures network by reference, so each search sees the array as the test last
    // left it.
    ZeroconfManager::ZeroconfSearcher searcher ("OSC", "_osc._udp", [&] { return network; });

    struct Pass { std::vector<ZeroconfService::Instance> shown; bool changed; const char* lines; };
    // Each pass starts from the services the one before it left. A new ip updates the instance in
    // place, while a new port or host counts as a removal followed by a discovery.
    const Pass passes[] = {
        { { instance ("A", "desk", "10.0.0.1", 1000) }, true, "New OSC service discovered : A on desk, 10.0.0.1:1000" },
        { { instance ("A", "desk", "10.0.0.1", 1000) }, false, "" },
        { { instance ("A", "desk", "10.0.0.2", 1000) }, true, "New OSC service updated : A on desk, 10.0.0.2:1000" },
        { { instance ("A", "desk", "10.0.0.2", 1001) }, true,
          "OSC service removed : A|New OSC service discovered : A on desk, 10.0.0.2:1001" },
        { { instance ("A", "other", "10.0.0.2", 1001), instance ("B", "b", "10.0.0.3", 9) }, true,
          "OSC service removed : A|New OSC service discovered : A on other, 10.0.0.2:1001|New OSC service discovered : B on b, 10.0.0.3:9" },
        { {}, false, "OSC service removed : B|OSC service removed : A" },   // only gone: no change reported
    };

    for (auto& p : passes)
    {
        network.clearQuick();
        for (auto& i : p.shown)
            network.add (i);

        LogCapture log;
        EXPECT_EQ (p.changed, searcher.search()) << p.lines;
        StringArray texts;
        // Keeps only the message after the first "::", and the lines are then joined with "|" to
        // match the table.
        for (auto& l : log.getLines())
            texts.add (l.fromFirstOccurrenceOf ("::", false, false));
        EXPECT_EQ (String (p.lines), texts.joinIntoString ("|"));
        EXPECT_EQ ((int) p.shown.size(), searcher.services.size());
    }

    // C is new, so a search that ran to its end would have added it.
    network.add (instance ("C", "c", "10.0.0.4", 5));
    EXPECT_FALSE (searcher.search ([] { return true; })) << "a stopping thread changes nothing";
    EXPECT_TRUE (searcher.services.isEmpty());
}

TEST (ZeroconfManager, HoldsAnOSCSearcherAndShowsNoMenuForAnUnknownOne)
{
    auto* manager = ZeroconfManager::getInstance();
    {
        // Held while the searcher pointer is in use, and released before the menu call below.
        const ScopedLock sl (manager->searcherLock);
        auto* osc = manager->getSearcher ("OSC");
        ASSERT_NE (nullptr, osc);
        EXPECT_EQ (String ("_osc._udp"), osc->serviceType);
        EXPECT_EQ (nullptr, manager->getSearcher ("MIDI"));
    }
    EXPECT_FALSE (manager->showMenuAndGetService ("MIDI").has_value());
    ZeroconfManager::deleteInstance();
}
