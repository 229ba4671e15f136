/*
 * Checks that two presses of a tap tempo action set the speed of each cuelist or effect in its ID
 * range. The test moves the clocks of EffectWorld by hand, 500 ms between the presses, and 60000 /
 * 500 gives the expected 120 per minute.
 */
#include "Source/Definitions/Effect/EffectWorld.h"
#include "Definitions/Actions/TapTempoMultiple.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // The caller owns the returned action. The two IDs are stored as given, so first may be the
    // larger.
    std::unique_ptr<Action> makeTap (const String& type, int first, int last)
    {
        std::unique_ptr<Action> a (ActionFactory::getInstance()->createByType (type));
        a->param ("First ID")->setValue (first);
        a->param ("Last ID")->setValue (last);
        return a;
    }
}

// Two presses half a second apart give every object of the range (either way
// round) 120 per minute; objects outside it and other values tap nothing.
TEST (TapTempoMultiple, PressesTapEveryObjectOfTheRange)
{
    EffectWorld w;
    std::vector<Cuelist*> cuelists;
    for (int id = 1; id <= 4; ++id)
    {
        cuelists.push_back (CuelistManager::getInstance()->addItem (nullptr, var(), false));
        cuelists.back()->id->setValue (id);
    }
    std::vector<Effect*> effects { w.addEffect(), w.addEffect() };
    effects[0]->id->setValue (7);
    effects[1]->id->setValue (8);

    auto cuelistTap = makeTap ("Cuelist", 3, 1);
    auto effectTap = makeTap ("FX", 7, 7);
    const float effectSpeed = effects[0]->speed->floatValue();

    for (double t : { 1000000.0, 1000500.0 })
    {
        // Both clocks move together, so the cuelist taps and the effect taps see the same gap of
        // 500 ms.
        w.brain->now = t;
        w.clockMs = t;
        for (auto* tap : { cuelistTap.get(), effectTap.get() })
        {
            tap->setValue (0.5, "", 0, false);
            tap->setValue (0, "", 0, false);
            tap->setValue (1, "", 0, false);
        }
    }

    // The range 3 to 1 covers cuelists 1, 2 and 3; cuelist 4 keeps 60.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (cuelists[(size_t) i]->chaserSpeed->floatValue(), i < 3 ? 120.0f : 60.0f) << "cuelist " << i + 1;
    EXPECT_NE (effects[0]->speed->floatValue(), effectSpeed);
    EXPECT_FLOAT_EQ (effects[1]->speed->floatValue(), effectSpeed);
    EXPECT_TRUE (cuelistTap->getValue().isVoid());

    // The manager is a singleton: cuelists left in it would still be there for the next test in
    // the same process.
    w.brain->now = 0;
    CuelistManager::getInstance()->clear();
}
