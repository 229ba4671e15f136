#include "Source/LVEngineFixture.h"
#include <thread>
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "UI/InputPanel.h"
#include "helpers/FreePort.h"
#include "helpers/OscSend.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A console engine with one OSC interface listening on a free port and
        a container of parameters whose expressions register callbacks. */
    struct OSCScriptCallbackConcurrencyTest : public ConsoleEngineTest
    {
        void SetUp() override
        {
            ConsoleEngineTest::SetUp();
            auto* manager = InterfaceManager::getInstance();
            osc = dynamic_cast<OSCInterface*> (manager->addItem (manager->factory.createByType ("OSC"), var(), false));
            ASSERT_NE (osc, nullptr);
            for (int attempt = 0; attempt < 20 && ! osc->isReceiving(); ++attempt)
                osc->localPort->setValue (freePort());
            ASSERT_TRUE (osc->isReceiving());
            oscPath = ScriptTarget::toScriptControlAddress (osc->getControlAddress());
            engine.addChildContainer (&scripts);
        }

        void TearDown() override
        {
            scripts.clear();
            engine.removeChildContainer (&scripts);
            InterfaceManager::getInstance()->clear();
            ConsoleEngineTest::TearDown();
        }

        /** A plain parameter for callbacks to set. */
        FloatParameter* addSink (const String& name)
        {
            auto* p = new FloatParameter (name, "", 0.0, -1000.0, 1000.0);
            scripts.addControllable (p);
            return p;
        }

        /** A parameter driven by the text, settled after its first run. */
        Parameter* addExpression (const String& name, const String& text)
        {
            auto* p = new FloatParameter (name, "", 0.0, -1000.0, 1000.0);
            scripts.addControllable (p);
            p->setControlMode (Parameter::EXPRESSION);
            p->setControlExpression (text);
            EXPECT_TRUE (pumpUntil ([p] { return p->getExpression() != nullptr && p->getExpression()->isSettled()
                                                 && p->getExpression()->getState() == ScriptExpression::EXPRESSION_OK; }, 20000))
                << text;
            return p;
        }

        bool oscsend (const StringArray& message)      { return oscSend (osc->localPort->intValue(), message); }

        OSCInterface* osc = nullptr;
        String oscPath;
        ControllableContainer scripts { "Scripts" };
    };
}

// A received message calls the function on its expression's thread: the
// grand master follows what arrives.
TEST_F (OSCScriptCallbackConcurrencyTest, AMatchingMessageCallsTheRegisteredFunction)
{
    addExpression ("Hook", "(function(){ cb = function(a, v) { root.inputPanel.grandMaster.set(v[0]); }; "
                           + oscPath + ".register('/gm', 'cb'); return 0; })()");

    ASSERT_TRUE (oscsend ({ "/gm", "f", "0.25" }));
    EXPECT_TRUE (pumpUntil ([] { return std::abs (InputPanel::getInstance()->grandMaster->floatValue() - 0.25f) < 1e-6f; }, 20000));

    // Patterns match; the address and every argument arrive.
    auto* seen = addSink ("Seen");
    auto* address = addSink ("Address");
    addExpression ("SeenHook", "(function(){ seen = function(a, v) { root.scripts.seen.set(v.length * 100 + v[1]); "
                               "root.scripts.address.set(a == '/fader/7' ? 1 : -1); }; "
                               + oscPath + ".register('/fader/*', 'seen'); return 0; })()");
    // A datagram on a loaded machine may be dropped: sent again until one arrives.
    bool arrived = false;
    for (int attempt = 0; attempt < 4 && ! arrived; ++attempt)
    {
        ASSERT_TRUE (oscsend ({ "/fader/7", "ii", "3", "42" }));
        // The callback sets "Seen" then "Address" on its own thread: wait for both.
        arrived = pumpUntil ([&] { return seen->floatValue() == 242.0f && address->floatValue() != 0.0f; }, 10000);
    }
    EXPECT_TRUE (arrived);
    EXPECT_EQ (seen->floatValue(), 242.0f);
    EXPECT_EQ (address->floatValue(), 1.0f);
    EXPECT_EQ (osc->getScriptCallbacks().size(), 2);
}

// Messages from the receiver's thread reach the callback in arrival order,
// one at a time, and the receiver never waits for the script.
TEST_F (OSCScriptCallbackConcurrencyTest, CallsRunInArrivalOrder)
{
    auto* order = addSink ("Order");
    addExpression ("OrderHook", "(function(){ last = 0; bad = 0; "
                                          "step = function(a, v) { if (v[0] != last + 1) bad = bad + 1; last = v[0]; "
                                          "root.scripts.order.set(bad > 0 ? -1 : last); }; "
                                          + oscPath + ".register('/step', 'step'); return 0; })()");

    const int count = 200;
    std::thread receiver ([this]
    {
        for (int i = 1; i <= count; ++i)
            osc->processMessage (OSCMessageData ("/step", { OSCArg::fromInt (i) }));
    });
    receiver.join();
    EXPECT_TRUE (pumpUntil ([&] { return order->floatValue() == (float) count || order->floatValue() < 0; }, 30000));
    EXPECT_EQ (order->floatValue(), (float) count);
}

// A missing function is reported once per binding; another text unbinds.
TEST_F (OSCScriptCallbackConcurrencyTest, MissingFunctionsAndUnbinding)
{
    auto* hit = addSink ("Hit");
    auto* hook = addExpression ("Hook", "(function(){ " + oscPath + ".register('/nf', 'nothingHere'); "
                                        + oscPath + ".register('/hit', 'hit'); "
                                        "hit = function(a, v) { root.scripts.hit.set(v[0]); }; return 0; })()");
    for (int i = 0; i < 3; ++i)
        osc->processMessage (OSCMessageData ("/nf", { OSCArg::fromInt (i) }));
    osc->processMessage (OSCMessageData ("/hit", { OSCArg::fromInt (5) }));
    ASSERT_TRUE (pumpUntil ([&] { return hit->floatValue() == 5.0f; }, 20000));
    EXPECT_EQ (log.count ("OSC::!!Script callback not found : nothingHere"), 1) << joined (log.getLines());

    // Another text: the pairs stay recorded, bound to nothing.
    hook->setControlExpression ("7");
    ASSERT_TRUE (pumpUntil ([&] { return hook->getExpression()->isSettled() && hook->floatValue() == 7.0f; }, 20000));
    osc->processMessage (OSCMessageData ("/hit", { OSCArg::fromInt (9) }));
    EXPECT_TRUE (pumpUntil ([&] { return hook->getExpression()->isSettled(); }, 20000));
    EXPECT_EQ (hit->floatValue(), 5.0f);
    EXPECT_EQ (osc->getScriptCallbacks().size(), 2);

    // The same registration again binds again, with no second entry.
    hook->setControlExpression ("(function(){ hit = function(a, v) { root.scripts.hit.set(v[0]); }; "
                                + oscPath + ".register('/hit', 'hit'); return 3; })()");
    ASSERT_TRUE (pumpUntil ([&] { return hook->getExpression()->isSettled() && hook->floatValue() == 3.0f; }, 20000));
    osc->processMessage (OSCMessageData ("/hit", { OSCArg::fromInt (11) }));
    EXPECT_TRUE (pumpUntil ([&] { return hit->floatValue() == 11.0f; }, 20000));
    EXPECT_EQ (osc->getScriptCallbacks().size(), 2);

    // Deleted: the receiver queues nowhere.
    scripts.removeControllable (hook);
    osc->processMessage (OSCMessageData ("/hit", { OSCArg::fromInt (12) }));
    EXPECT_EQ (hit->floatValue(), 11.0f);
    for (auto& c : osc->getScriptCallbacks())
        EXPECT_TRUE (c.queue == nullptr || ! c.queue->isOpen()) << c.pattern;
}
