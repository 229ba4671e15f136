#include <gtest/gtest.h>
#include "Curve2DFixture.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

// "Position" set by an animation thread while the message thread swaps the
// keys' easings: the reader holds the key list's lock for its whole read, so
// it never meets a deleted easing (the sanitizer stages see it when it does).
TEST (Curve2DConcurrency, PositionReadsWhileEasingsAreReplaced)
{
    Curve2D curve;
    auto* a = addCurveKey (curve, { 0, 0 }, Easing2D::BEZIER);
    auto* b = addCurveKey (curve, { 1, 0 }, Easing2D::LINEAR);
    addCurveKey (curve, { 2, 0 }, Easing2D::BEZIER);

    std::atomic<bool> stop { false }, wrong { false };
    std::atomic<int> reads { 0 };
    std::thread animation ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            curve.position->setValue ((double) (i % 100) / 100.0);
            const auto p = curve.getValueAtPosition ((float) (i % 200) / 100.0f);
            // Every key lies on the x axis between 0 and 2, whatever the easings.
            if (! std::isfinite (p.x) || p.x < -1e-3f || p.x > 2.001f || std::abs (p.y) > 1e-3f)
                wrong = true;
            ++reads;
        }
    });

    int swaps = 0;
    const bool sawReads = pumpUntil ([&]
    {
        for (int i = 0; i < 20; ++i, ++swaps)
        {
            a->easingType->setValueWithData (swaps % 2);
            b->easingType->setValueWithData ((swaps + 1) % 2);
        }
        return swaps >= 400 && reads.load() >= 400;
    }, 120000);

    stop = true;
    animation.join();

    EXPECT_TRUE (sawReads) << reads.load() << " reads, " << swaps << " swaps";
    EXPECT_FALSE (wrong.load());
}
