/*
 * Checks a gradient made of timed colour keys: which colour it gives at a position, and what
 * happens to the keys when they are added, moved, stretched with the length, or saved and loaded.
 * Most cases build a manager without default keys, add their own through a helper that sorts after
 * each insertion, and then read back either the colours or the key times in list order. The order
 * of the list matters because lookups depend on it.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    using C = GradientColorManager::ColorValue;

    // Components run red, green, blue, alpha as floats from 0 to 1, so opaque red is { 1, 0, 0, 1
    // }.
    void expectColor (const C& actual, const C& expected, const String& what)
    {
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (actual[i], expected[i], 1e-5) << what << " component " << (int) i;
    }

    // Returns the times as the list holds them, unsorted, so a test can also see the order of the
    // keys.
    std::vector<float> times (GradientColorManager& g)
    {
        std::vector<float> result;
        for (auto* k : g.getItemsArray())
            result.push_back (k->time->floatValue());
        return result;
    }

    // The new key is handed to the manager and not deleted here. Keys may be added in any order,
    // since the list is sorted before returning; the returned pointer stays usable after that.
    GradientColor* key (GradientColorManager& g, float t, Colour c, bool none = false)
    {
        auto* k = new GradientColor (t, c);
        // With "None" the key holds its colour until the next key instead of blending towards it.
        if (none)
            k->interpolation->setValueWithKey ("None");
        g.addItem (k, var(), false);
        g.reorderItems();
        return k;
    }
}

TEST (GradientColorManager, ColorsAtPositions)
{
    GradientColorManager empty (1.0f, false);
    expectColor (empty.getColorForPosition (0.5f), { 0, 0, 0, 0 }, "no keys");
    expectColor (GradientColorManager::toColorValue (empty.currentColor->getValue()), { 0, 0, 0, 0 }, "current without keys");

    GradientColorManager g (1.0f, false);
    key (g, 0.0f, Colours::red);
    key (g, 1.0f, Colours::blue);
    // A quarter of the way from red to blue leaves 0.75 red and 0.25 blue; positions outside the
    // keys take the nearest end key's colour.
    expectColor (g.getColorForPosition (0.25f), { 0.75f, 0, 0.25f, 1 }, "linear");
    expectColor (g.getColorForPosition (-3.0f), { 1, 0, 0, 1 }, "before first");
    expectColor (g.getColorForPosition (8.0f), { 0, 0, 1, 1 }, "after last");

    GradientColorManager held (1.0f, false);
    key (held, 0.0f, Colours::red, true);
    key (held, 1.0f, Colours::blue);
    expectColor (held.getColorForPosition (0.99f), { 1, 0, 0, 1 }, "held");
    expectColor (held.getColorForPosition (1.0f), { 0, 0, 1, 1 }, "at next key");

    GradientColorManager shared (1.0f, false);
    key (shared, 0.0f, Colours::black);
    auto* firstHalf = key (shared, 0.5f, Colours::red);
    key (shared, 0.5f, Colours::lime);
    key (shared, 1.0f, Colours::blue);
    EXPECT_EQ (shared.getKeyForPosition (0.5f), firstHalf);
    expectColor (shared.getColorForPosition (0.5f), { 1, 0, 0, 1 }, "first of equal keys");
    // 0.75 is halfway between the lime key at 0.5 and the blue one at 1, so the red key that
    // shares the time 0.5 has no part in it.
    expectColor (shared.getColorForPosition (0.75f), { 0, 0.5f, 0.5f, 1 }, "from the second equal key");
}

TEST (GradientColorManager, AddColorAtAndDefaults)
{
    GradientColorManager g (4.0f, true);
    // The default keys are at 0 and 1 whatever the length, which is 4 here.
    EXPECT_EQ (times (g), (std::vector<float> { 0, 1 }));
    EXPECT_EQ (g.currentColor->getColor(), Colour (0, 128, 0));

    GradientColorManager empty (1.0f, false);
    // The alpha of 0.2 is dropped: the added key is opaque.
    auto* first = empty.addColorAt (0.3f, Colours::red.withAlpha (0.2f));
    EXPECT_FLOAT_EQ (first->colorParameter->getColor().getFloatAlpha(), 1.0f);
    expectColor (GradientColorManager::toColorValue (empty.currentColor->getValue()), { 0, 0, 0, 0 }, "not refreshed by adding");

    // A key already at this time is recoloured and returned, so no second key appears.
    auto* again = empty.addColorAt (0.3f, Colours::blue);
    EXPECT_EQ (again, first);
    EXPECT_EQ (empty.items.size(), 1);
    EXPECT_EQ (first->colorParameter->getColor(), Colours::blue);
}

TEST (GradientColorManager, SetLength)
{
    struct Case { float from; std::vector<float> keys; float to; bool stretch, stickToEnd; std::vector<float> expected; };
    // Stretching multiplies each time by to / from: 0.5 * 2 / 1 = 1. Sticking to the end shifts
    // the keys by the difference instead: 3 - 1 = 2 turns 0 and 1 into 2 and 3. With neither, the
    // keys stay put.
    const Case cases[] =
    {
        { 1, { 0.5f, 1 }, 2,   true,  false, { 1, 2 } },
        { 1, { 0.5f, 1 }, 0.5f, true, false, { 0.25f, 0.5f } },
        { 1, { 0, 1 },    3,   false, true,  { 2, 3 } },
        { 1, { 0, 1 },    3,   false, false, { 0, 1 } },
        // From a length of 0 there is nothing to scale by: keys stay finite and in place.
        { 0, { 0, 0.5f }, 2,   true,  false, { 0, 0.5f } },
    };

    for (auto& c : cases)
    {
        GradientColorManager g (c.from, false);
        for (float t : c.keys)
            key (g, t, Colours::white);

        g.setLength (c.to, c.stretch, c.stickToEnd);
        EXPECT_FLOAT_EQ (g.length->floatValue(), c.to);
        const auto result = times (g);
        ASSERT_EQ (result.size(), c.expected.size());
        for (size_t i = 0; i < result.size(); ++i)
        {
            EXPECT_TRUE (std::isfinite (result[i]));
            EXPECT_NEAR (result[i], c.expected[i], 1e-6) << "from " << c.from << " to " << c.to;
        }
    }

    // Keys held inside the length still stretch to the new one.
    GradientColorManager bounded (1.0f, false);
    // The key has to go from 1 to 2, beyond the old length, so a limit still set at 1 would hold
    // it back.
    bounded.allowKeysOutside = false;
    key (bounded, 1.0f, Colours::white);
    bounded.setLength (2.0f, true, false);
    EXPECT_FLOAT_EQ (bounded.items[0]->time->floatValue(), 2.0f);
}

TEST (GradientColorManager, TimeChangeSwapsOnce)
{
    GradientColorManager g (1.0f, false);
    for (float t : { 0.0f, 0.2f, 0.4f, 0.6f })
        key (g, t, Colours::white);
    // The pointer follows the key as it changes place, while an index would soon mean another key.
    auto* second = g.items[1];

    second->time->setValue (0.3);
    EXPECT_EQ (g.indexOf (second), 1);
    // 0.5 passes only the neighbour at 0.4, so one swap is enough to keep the list sorted.
    second->time->setValue (0.5);
    EXPECT_EQ (g.indexOf (second), 2);
    second->time->setValue (0.7);
    EXPECT_EQ (g.indexOf (second), 3);

    // 0.9 passes three keys, but a time change swaps with one neighbour only. The list stays out
    // of order until reorderItems is called.
    g.items[0]->time->setValue (0.9);
    EXPECT_EQ (times (g), (std::vector<float> { 0.4f, 0.9f, 0.6f, 0.7f }));
    g.reorderItems();
    EXPECT_EQ (times (g), (std::vector<float> { 0.4f, 0.6f, 0.7f, 0.9f }));
}

TEST (GradientColorManager, SavedFormRoundTrip)
{
    GradientColorManager g (2.0f, false);
    key (g, 1.0f, Colours::blue);
    key (g, 0.0f, Colours::red);
    key (g, 0.5f, Colours::lime, true);

    var saved = g.getJSONData();
    // The array is shared with saved, so swapping entries through this pointer changes what is
    // loaded below.
    auto* list = saved["items"].getArray();
    ASSERT_NE (list, nullptr);
    list->swap (0, 2);  // saved out of order: 0.5, 0, 1... loads sorted anyway

    GradientColorManager loaded (1.0f, false);
    loaded.loadJSONData (saved);
    EXPECT_EQ (times (loaded), (std::vector<float> { 0, 0.5f, 1 }));
    EXPECT_FLOAT_EQ (loaded.length->floatValue(), 2.0f);
    // The positions fall in the blend from red to lime, on the held key, inside its hold, and past
    // the last key.
    for (float p : { 0.1f, 0.5f, 0.7f, 1.5f })
        expectColor (loaded.getColorForPosition (p), g.getColorForPosition (p), "at " + String (p));
}
