#include "ResolutionChart.h"
#include <thread>

using namespace juce;
using lumivar::test::joined;
using lumivar::test::ResolutionChart;
using lumivar::test::pumpUntil;

// A set from another thread is checked on the message thread, against the
// chart as it is there: taken where a coarse channel comes before, refused
// with the message elsewhere.
TEST_F (ResolutionChart, ASetFromAnotherThreadMeetsTheSameCheck)
{
    auto [withCoarse, taken] = chart ({ { "8bits", "Pan", 0 }, { "?", "Pan", 0 } });
    auto [withoutCoarse, refused] = chart ({ { "?", "Pan", 0 }, { "8bits", "Pan", 0 } });
    ignoreUnused (withCoarse, withoutCoarse);
    log.clear();

    std::thread setter ([t = taken, r = refused]
    {
        t->resolution->setValue (fineKey);
        r->resolution->setValue (fineKey);
    });
    setter.join();

    EXPECT_TRUE (pumpUntil ([&] { return log.anyLineContains ("is refused for \"Resolution\""); }, 10000)) << joined (log.getLines());
    EXPECT_EQ (taken->resolution->getValueKey(), fineKey);
    EXPECT_EQ (refused->resolution->getValueKey(), "8bits");
}
