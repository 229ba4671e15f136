/*
 * Reports feedback through the interface manager from three threads while the test's thread builds
 * and deletes interfaces, feedbacks and outputs. Going through the manager means that its list of
 * interfaces is put under the same strain as the lists inside them. Each round waits for the
 * report counter to move before it deletes anything, and the sink at the end proves that messages
 * really went out.
 */
#include <gtest/gtest.h>
#include "OSCTestPeers.h"

#include <thread>

using namespace juce;
using namespace lumivar::test;

// Reports come from any thread while the message thread deletes interfaces,
// feedbacks and outputs: no report may reach a deleted one.
TEST_F (OSCInterfaceTest, FeedbackFromThreeThreadsWhileItemsAreDeleted)
{
    OSCSink sink;
    std::atomic<bool> stop { false };
    std::atomic<int> reports { 0 };

    std::vector<std::thread> reporters;
    for (int t = 0; t < 3; ++t)
        reporters.emplace_back ([&, t]
        {
            for (int n = 0; ! stop; ++n)
            {
                manager->feedback ("/grandmaster", (double) ((n + t) % 100) / 100.0, {});
                // The growing number makes each text of a thread new, so sending only changes does
                // not silence it.
                manager->feedback ("/virtfader/0/1", "text " + String (n), {});
                ++reports;
            }
        });

    for (int round = 0; round < 30; ++round)
    {
        auto* osc = addOSC (sink.port());
        osc->sendInternalFeedbacks->setValue (true);
        for (int i = 0; i < 4; ++i)
        {
            auto* f = osc->feedbackManager.addItem (nullptr, var(), false);
            f->source.sourceType->setValueWithData (FeedbackSource::grandMaster);
            f->address->setValue ("/gm/" + String (i));
        }
        // A second output to the same sink, so that one can be deleted below while the other keeps
        // sending.
        osc->outputManager->addItem (nullptr, var(), false)->remotePort->setValue (sink.port());

        const int before = reports;
        EXPECT_TRUE (waitFor ([&] { return reports > before + 10; }, 10000)) << "the reports stopped, round " << round;

        osc->feedbackManager.removeItem (osc->feedbackManager.items.getFirst(), false);
        osc->outputManager->removeItem (osc->outputManager->items.getLast(), false);
        // Interfaces of odd rounds stay, so later reports have several to go through.
        if (round % 2 == 0)
            manager->removeItem (osc, false);
    }

    // Cleared before the stop flag is set, so the remaining interfaces are also deleted under
    // running reports.
    manager->clear();
    stop = true;
    for (auto& r : reporters)
        r.join();

    EXPECT_GT (sink.messages().size(), 0u);
}
