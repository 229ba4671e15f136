#include "TimecodeWorld.h"
#include "Source/Definitions/Interface/InterfaceFixtures.h"
#include "Source/Common/DMX/device/ArtnetBytes.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include <thread>

using namespace juce;
using namespace lumivar::test;

// Off the message thread "Add current." posts itself: the caller (an
// action on an engine or receiver thread) never waits for the message thread.
TEST (CueTimecodeConcurrency, AddCurrentFromAnotherThreadIsPosted)
{
    TimecodeWorld w;
    w.source->setCurrentTimecode (tc (0, 0, 7, 0));
    auto& list = *w.cue (2)->timecodes;

    std::thread caller ([&list] { list.addCurrent(); });
    caller.join();   // returned although the message loop is not running
    EXPECT_TRUE (list.items.isEmpty());
    ASSERT_TRUE (pumpUntil ([&list] { return list.items.size() == 1; }, 5000));
    EXPECT_EQ (list.items[0]->getFrameCount(), tc (0, 0, 7, 0));
}

namespace
{
    struct ArtTimeCodeTest : public InterfaceTest {};

    Bytes artTimeCode (int h, int m, int s, int f)
    {
        // ProtVer 14, two filler bytes, then Frames, Seconds, Minutes, Hours, Type (SMPTE 30).
        return artnetDatagram (0x9700, { 0, 14, 0, 0, (uint8) f, (uint8) s, (uint8) m, (uint8) h, 3 }, 19);
    }

    /** Listens after the cuelist: once it saw a count, the cuelist handled it. */
    struct Seen : public Interface::TimecodeListener
    {
        void timecodeUpdated (int frames) override     { last = frames; }
        std::atomic<int> last { -1 };
    };

    /** Every go posted so far has run. */
    bool settle()
    {
        auto done = std::make_shared<std::atomic<bool>> (false);
        MessageManager::callAsync ([done] { *done = true; });
        return pumpUntil ([done] { return done->load(); }, 5000);
    }
}

// ArtTimeCode from another controller, as datagrams on loopback, to a
// cuelist listening to the Art-Net interface, triggers at 0:00:10:00 (cue 1)
// and 0:00:20:00 (cue 2): 0:00:05:00 does nothing, 0:00:25:00 goes to cue 2,
// 0:00:15:00 back to cue 1. A frame that arrives while the go waits on the
// message thread, or after the operator's GO, does not go again.
TEST_F (ArtTimeCodeTest, ArtTimeCodeFromTheNetworkFiresCues)
{
    InterfacesFirst interfaces;
    CueWorld w;
    auto* di = addDMX (false);
    di->dmxType->setValueWithKey ("Art-Net");
    auto* artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
    ASSERT_NE (artnet, nullptr);
    artnet->inputCC->enabled->setValue (true);
    w.cuelist->timecodeInterfaceParam->setTargetContainer (di);
    ASSERT_EQ (w.cuelist->getTimecodeInterface(), di);

    for (auto [place, seconds] : { std::pair { 1, 10 }, std::pair { 2, 20 } })
    {
        auto* t = new CueTimecode();
        t->second->setValue (seconds);
        w.cue (place)->timecodes->addItem (t, var(), false);
    }

    Seen seen;
    di->addTimecodeListener (&seen);
    LoopbackReceiver controller;
    const auto send = [&] (int h, int m, int s, int f)
    {
        controller.sendTo (artnetPort, artTimeCode (h, m, s, f));
        return waitFor ([&] { return seen.last.load() == tc (h, m, s, f); }, 5000);
    };
    const auto currentPlace = [&] { return w.cuelist->cues.indexOf (w.cuelist->getCurrentCue()) + 1; };

    ASSERT_TRUE (send (0, 0, 5, 0));
    ASSERT_TRUE (settle());
    EXPECT_EQ (currentPlace(), 0) << "before the first trigger";

    ASSERT_TRUE (send (0, 0, 25, 0));
    ASSERT_TRUE (send (0, 0, 25, 1));   // arrives while the go of the first frame waits
    ASSERT_TRUE (settle());
    EXPECT_EQ (currentPlace(), 2);

    ASSERT_TRUE (send (0, 0, 15, 0));
    ASSERT_TRUE (settle());
    EXPECT_EQ (currentPlace(), 1);

    w.cuelist->userGoCue (w.cue (3));   // the operator takes over
    ASSERT_TRUE (send (0, 0, 15, 1));
    ASSERT_TRUE (settle());
    EXPECT_EQ (currentPlace(), 3) << "the next frame does not undo the operator's GO";

    ASSERT_TRUE (send (0, 0, 5, 0));
    ASSERT_TRUE (send (0, 0, 12, 0));
    ASSERT_TRUE (settle());
    EXPECT_EQ (currentPlace(), 1) << "re-armed by a count before the first trigger";

    di->removeTimecodeListener (&seen);
    w.cuelist->timecodeInterfaceParam->setTargetContainer (nullptr);
}
