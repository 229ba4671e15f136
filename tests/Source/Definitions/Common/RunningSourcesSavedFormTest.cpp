/*
 * Builds one effect, one carousel and one stamp with fixed ids and values, then compares the JSON
 * and control addresses of each kind with golden text on disk. The comparison runs twice: on the
 * items as built, and again after the project has been saved, cleared and loaded. Both passes use
 * the same golden text, so a setting lost on the way or a changed order shows up as a mismatch.
 */
#include "../../LVEngineFixture.h"
#include "helpers/TestPaths.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Stamp/StampManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Every controllable's address below the container, in the inspector's order. */
    void addressesOf (ControllableContainer& cc, StringArray& out)
    {
        // A container's own controllables come before those of its children, depth first. The
        // result is compared as one string, so swapping these two loops would fail the test even
        // with the same addresses.
        for (auto* c : cc.controllables)
            out.add (c->getControlAddress());
        for (auto& child : cc.controllableContainers)
            if (child != nullptr)
                addressesOf (*child, out);
    }

    String addressesOf (ControllableContainer& cc)
    {
        // Line breaks go between the addresses and none after the last, so a golden address file
        // must not end with one.
        StringArray out;
        addressesOf (cc, out);
        return out.joinIntoString ("\n");
    }

    /** A golden file: the saved form and the control addresses, in order, of
        the sources fillRunningSources makes, as projects and remote controls
        know them. The code the kinds share may change, these bytes may not. */
    String golden (const String& name)
    {
        // An unreadable file gives an empty string instead of an error, so a missing golden shows
        // up as a failed comparison.
        return File (sourceDir()).getChildFile ("tests/Source/Definitions/Common/RunningSourcesSavedForm")
                                 .getChildFile (name).loadFileAsString();
    }

    /** The JSON text of a saved form, with the golden's line ends. */
    String savedForm (const var& data)
    {
        return JSON::toString (data).replace ("\r\n", "\n");
    }

    // Returns the item with its concrete type, so the caller can reach settings of that kind, such
    // as videoSize on a stamp.
    template <class M>
    auto* addItem (M* manager, int id, const String& name)
    {
        auto* item = manager->addItem (nullptr, var(), false);
        item->id->setValue (id);
        item->userName->setValue (name);
        return item;
    }

    /** An effect, a carousel and a stamp, each with every saved setting of
        its own off its default, and an item in each list it holds. */
    void fillRunningSources()
    {
        // The fractions are sums of powers of two, such as 0.125 or 0.75, so they are exact as
        // floats and bring no rounding digits into the JSON.
        auto* e = addItem (EffectManager::getInstance(), 9, "Chase");
        e->layerId->setValue (2);
        e->autoStartAndStop->setValue (false);
        e->sizeValue->setValue (0.75f);
        e->flashValue->setValue (0.5f);
        e->speed->setValue (30.0f);
        e->noLoop->setValue (true);
        e->fadeInTime->setValue (1.5f);
        e->fadeOutTime->setValue (2.5f);
        e->beatPerCycle->setValue (4.0f);
        e->soloPool->setValue (3);
        e->sizeMultiplier->setValue (0.5f);
        e->speedMultiplier->setValue (2.0f);
        e->speedMultiplicators.addItem();
        e->sizeMultiplicators.addItem();
        e->rows.addItem();

        auto* c = addItem (CarouselManager::getInstance(), 11, "Wheel");
        c->layerId->setValue (4);
        c->autoStartAndStop->setValue (false);
        c->sizeValue->setValue (0.25f);
        c->flashValue->setValue (0.75f);
        c->speed->setValue (12.0f);
        c->fadeInTime->setValue (0.25f);
        c->fadeOutTime->setValue (3.0f);
        c->beatPerCycle->setValue (2.0f);
        c->soloPool->setValue (3);
        c->sizeMultiplier->setValue (1.5f);
        c->speedMultiplier->setValue (0.5f);
        c->speedMultiplicators.addItem();
        c->sizeMultiplicators.addItem();
        c->rows.addItem();

        auto* s = addItem (StampManager::getInstance(), 10, "Stamp");
        s->layerId->setValue (3);
        s->layoutId->setValue (1);
        s->videoPosition->setPoint (0.5f, -1.0f);
        s->videoSize->setPoint (4.0f, 2.0f);
        s->autoStartAndStop->setValue (false);
        s->sizeValue->setValue (0.5f);
        s->flashValue->setValue (0.125f);
        s->fadeInTime->setValue (0.5f);
        s->fadeOutTime->setValue (1.25f);
        s->soloPool->setValue (2);
        s->selection.addItem();
        s->mappings.addItem();
    }

    struct Saved
    {
        const char* key;
        String json;
        String addresses;
    };
}

TEST_F (ConsoleEngineTest, RunningSourcesKeepTheirSavedFormAddressesAndOrderThroughAProjectRoundTrip)
{
    fillRunningSources();
    pumpMessagesFor (20);

    const Saved cases[] = {
        { "effect", golden ("effect.json"), golden ("effect.addresses.txt") },
        { "carousel", golden ("carousel.json"), golden ("carousel.addresses.txt") },
        { "stamp", golden ("stamp.json"), golden ("stamp.addresses.txt") },
    };
    // Same order as cases, since the loops pair the two arrays by index. The pointers are used
    // again after engine.clear(), so the managers must outlive it.
    ControllableContainer* managers[] = { EffectManager::getInstance(), CarouselManager::getInstance(), StampManager::getInstance() };

    const var before = engine.getJSONData();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (savedForm (before[cases[i].key]), cases[i].json) << cases[i].key;
        EXPECT_EQ (addressesOf (*managers[i]), cases[i].addresses) << cases[i].key;
    }

    const File f = folder.getChildFile ("running.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    // Empties the engine so the second pass sees what the file brought back, not items still in
    // memory.
    engine.clear();
    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    pumpMessagesFor (20);

    const var after = engine.getJSONData();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (savedForm (after[cases[i].key]), cases[i].json) << cases[i].key;
        EXPECT_EQ (addressesOf (*managers[i]), cases[i].addresses) << cases[i].key;
    }
    // Fails on a logged error even when the comparisons above matched.
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}
