#include "FixtureFixtures.h"
#include "helpers/ScreenGrab.h"

#include <atomic>
#include <thread>

using namespace lumivar::test;
using namespace juce;

namespace
{
    /** The refusal's question, while it is open. */
    AlertWindow* fixturePatchRefusal()
    {
        for (int i = 0; i < TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* a = dynamic_cast<AlertWindow*> (TopLevelWindow::getTopLevelWindow (i)); a != nullptr && a->getName() == "Be careful !")
                return a;
        return nullptr;
    }

    struct FixturePatchWindowTest : public ::testing::Test, public FixtureWorld
    {
        FixturePatchWindowTest()    { Engine::mainWindowCheck = [] { return true; }; }
        ~FixturePatchWindowTest() override
        {
            if (auto* a = fixturePatchRefusal())
                a->exitModalState (0);
            drainMessages();
            Engine::mainWindowCheck = nullptr;
        }
    };
}

// The patch helper makes its fixtures on its own thread, holding the message
// thread's lock: a refusal it meets opens its question once that lock is
// let go, so the question is painted as it shows, never a black rectangle
// waiting for the message thread.
TEST_F (FixturePatchWindowTest, AnOverlapRefusedUnderAnotherThreadsLockAsksOnceTheLockGoes)
{
    auto* type = addType ("Par");
    for (int i = 0; i < 3; ++i)
        addChannel (type, "8bits", "Intensity");
    auto* universe = addInterface ("U1");
    patch (addFixture (type), universe, 1);
    ASSERT_TRUE (pumpUntil ([&] { return universe->channelToFixturePatch[1] != nullptr; }));
    auto* second = patch (addFixture (type), universe, 0);

    std::atomic<bool> done { false };
    bool askedUnderTheLock = true;
    std::thread helper ([&]
    {
        const MessageManagerLock mml;
        second->address->setValue (2);
        askedUnderTheLock = fixturePatchRefusal() != nullptr;
        done = true;
    });
    const bool finished = pumpUntil ([&] { return done.load(); }, 20000);
    helper.join();
    ASSERT_TRUE (finished);
    EXPECT_FALSE (askedUnderTheLock) << "the question opened while the message thread could not paint it";

    AlertWindow* alert = nullptr;
    ASSERT_TRUE (pumpUntil ([&] { return (alert = fixturePatchRefusal()) != nullptr && alert->isShowing(); }));
    // Painted: the screen shows the alert's grey over most of it.
    const auto grey = alert->findColour (AlertWindow::backgroundColourId);
    EXPECT_TRUE (pumpUntil ([&]
    {
        const auto shown = grabScreenArea (alert->getScreenBounds().reduced (8));
        int greyPixels = 0;
        for (int y = 0; y < shown.getHeight(); y += 2)
            for (int x = 0; x < shown.getWidth(); x += 2)
                greyPixels += shown.getPixelAt (x, y).withAlpha ((uint8) 255) == grey.withAlpha ((uint8) 255) ? 1 : 0;
        return shown.isValid() && greyPixels * 8 > shown.getWidth() * shown.getHeight();
    }, 10000));
    EXPECT_TRUE (universe->channelToFixturePatch[2] != second) << "refused until answered";
}
