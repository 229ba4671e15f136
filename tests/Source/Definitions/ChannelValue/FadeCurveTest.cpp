#include <gtest/gtest.h>
#include "Definitions/ChannelValue/FadeCurve.h"

#include <functional>
#include <vector>

using namespace juce;

namespace
{
    /** The copy's samples, each where the plain copy of the curve has it. */
    void expectSameAsFreshCopy (const FadeCurvePtr& cached, Automation& curve, const String& what)
    {
        ASSERT_NE (cached, nullptr) << what;
        const auto fresh = FadeCurve::copyOf (curve);
        for (int i = 0; i <= 20; ++i)
            EXPECT_DOUBLE_EQ (cached->getValueAtPosition (i / 20.0), fresh->getValueAtPosition (i / 20.0)) << what << " at " << i / 20.0;
    }
}

// A curve's cached copy is the one taken before while the curve stays, and
// a copy of its new shape after any edit that can move a value (keys, their
// values, positions and easings, the length); moving the read position
// keeps it.
TEST (FadeCurveCache, SamplesAgainOnlyAfterAnEdit)
{
    Automation curve ("In curve");
    curve.addKey (0, 0, false)->easingType->setValueWithData ((int) Easing::LINEAR);
    auto* last = curve.addKey (1, 1, false);
    FadeCurve::Cache cache;

    const auto first = cache.of (curve);
    expectSameAsFreshCopy (first, curve, "first");
    EXPECT_EQ (cache.of (curve), first) << "nothing changed";
    curve.position->setValue (0.4);
    EXPECT_EQ (cache.of (curve), first) << "the read position is no edit";

    AutomationKey* mid = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> edits {
        { "a key added", [&] { mid = curve.addKey (0.5f, 0.9f, false); } },
        { "its easing", [&] { mid->easingType->setValueWithData ((int) Easing::HOLD); } },
        { "its value", [&] { mid->value->setValue (0.2); } },
        { "its position", [&] { mid->position->setValue (0.25); } },
        { "the last key's value", [&] { last->value->setValue (0.5); } },
        { "the length", [&] { curve.setLength (2.0f, false); } },
        { "a key removed", [&] { curve.removeItem (mid, false); } },
    };
    auto before = first;
    for (const auto& [what, edit] : edits)
    {
        edit();
        const auto after = cache.of (curve);
        EXPECT_NE (after, before) << what;
        expectSameAsFreshCopy (after, curve, what);
        EXPECT_EQ (cache.of (curve), after) << what << ", then nothing";
        before = after;
    }
}
