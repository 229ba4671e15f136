/*
 * Checks curve presets in process, through the manager singleton and the Brain's lookup by ID. One
 * test follows a single fresh preset from its default curve to its saved JSON; the other loads the
 * built-in content, samples the curves at chosen positions and compares the saved keys with the
 * content they came from. CurveWorld surrounds both, because the presets live in a shared manager
 * and would otherwise leak into the next test.
 */
#include <gtest/gtest.h>
#include "helpers/ObjectModelFixtures.h"
#include "Brain.h"
#include "Definitions/CurvePreset/CurvePresetManager.h"

using namespace juce;
using lumivar::test::joined;

namespace
{
    struct CurveWorld
    {
        CurveWorld()     { Brain::getInstance()->stopEngine(); }
        // Emptying the manager lets the next test count from ID 1 again, which titles such as "1 -
        // New curve" depend on.
        ~CurveWorld()    { CurvePresetManager::getInstance()->clear(); }

        static CurvePreset* add()     { return CurvePresetManager::getInstance()->addItem (nullptr, var(), false); }

        // The result points into the saved tree, so it is valid only while that var lives
        // unchanged. A null pointer means the parameter was not written at all, which differs from
        // one written with an empty value.
        static const var* parameter (const var& saved, const String& address)
        {
            if (auto* list = saved["parameters"].getArray())
                for (auto& p : *list)
                    if (p["controlAddress"] == address)
                        return &p["value"];
            return nullptr;
        }
    };
}

TEST (CurvePreset, ANewPresetIsTheIdentityAndSavesWithoutItsDefaultId)
{
    CurveWorld w;
    auto* p = CurveWorld::add();
    EXPECT_EQ (p->niceName, "1 - New curve");
    EXPECT_EQ (p->getTypeString(), "CurvePreset");
    EXPECT_EQ (p->curve.niceName, "Curve");
    EXPECT_FALSE (p->curve.isSelectable);
    ASSERT_EQ (p->curve.items.size(), 2);
    EXPECT_EQ (p->curve.items[0]->easingType->getValueData().toString(), String ((int) Easing::LINEAR));

    struct At { double position, value; };
    // Positions outside 0 to 1 take the value of the nearer end: -1 gives 0 and 2 gives 1.
    for (auto at : { At { 0.25, 0.25 }, At { -1, 0 }, At { 2, 1 }, At { 0.7, 0.7 } })
        EXPECT_NEAR (p->curve.getValueAtPosition (at.position), at.value, 1.0e-6) << at.position;

    var saved = p->getJSONData();
    EXPECT_EQ (CurveWorld::parameter (saved, "/id"), nullptr) << "ID 1 is left out";
    EXPECT_EQ (saved["niceName"].toString(), "1 - New curve");
    EXPECT_EQ (saved["type"].toString(), "CurvePreset");
    ASSERT_TRUE (saved["containers"]["curve"].isObject());
    EXPECT_NE (CurveWorld::parameter (saved["containers"]["curve"], "/length"), nullptr);

    p->id->setValue (4);
    saved = p->getJSONData();
    ASSERT_NE (CurveWorld::parameter (saved, "/id"), nullptr);
    EXPECT_EQ ((int) *CurveWorld::parameter (saved, "/id"), 4);
}

// The built-in sixteen, loaded as a new project loads them.
TEST (CurvePreset, TheSixteenBuiltInCurves)
{
    CurveWorld w;
    auto* manager = CurvePresetManager::getInstance();
    const var content = CurvePresetManager::getDefaultContent();
    manager->addItemsFromJSON (content, false);

    StringArray titles;
    for (auto* p : manager->getItemsArray())
        titles.add (p->niceName);
    EXPECT_EQ (joined (titles), "1 - Sin | 2 - Cos | 3 - Ramp Up | 4 - Ramp Down | 5 - Sawtooth | 6 - Half Sine - up | "
                                "7 - Half Sine - down | 8 - Ramp Up - half down | 9 - Ramp Up - half up | 10 - Noise | "
                                "11 - Bounce | 12 - Step up | 13 - Step down | 14 - Phase 1 | 15 - Phase 2 | 16 - Phase 3");

    struct At { int id; double position, value; };
    // Each row is preset ID, position and expected value. Ramp Down at 0.25 gives 1 - 0.25 = 0.75,
    // while Sawtooth passes 0.5 on both sides of its middle.
    const At pinned[] = {
        { 3, 0.25, 0.25 }, { 4, 0.25, 0.75 }, { 5, 0.25, 0.5 }, { 5, 0.75, 0.5 }, { 8, 0.75, 0.5 }, { 9, 0.25, 0.5 },
        // Two keys at 0: the first (0) holds at 0 itself, the second (1) from just after.
        { 14, 0, 0 }, { 14, 0.001, 1 }, { 14, 0.249, 0.5 }, { 15, 0.415, 1 }, { 16, 0.747, 0.5 }, { 16, 0.9, 1 },
        { 1, 0, 0.5 }, { 2, 0, 1 }, { 2, 0.5, 0 }, { 2, 1, 1 }, { 6, 0.4851794, 1 },
    };
    for (auto& at : pinned)
    {
        // Looking presets up by ID and not by list index also proves that the loaded IDs are
        // registered with the Brain.
        auto* p = Brain::getInstance()->getCurvePresetById (at.id);
        ASSERT_NE (p, nullptr) << at.id;
        EXPECT_NEAR (p->curve.getValueAtPosition (at.position), at.value, 2.0e-3) << p->niceName << " at " << at.position;
    }

    // Every easing and its settings survive the load: the presets save what they were given.
    for (int i = 0; i < content.size(); ++i)
    {
        // The same index is used for content and items, so this relies on the load keeping the
        // order of the content.
        auto* p = manager->getItemsArray()[i];
        EXPECT_EQ (JSON::toString (p->getJSONData()["containers"]["curve"]["items"], true),
                   JSON::toString (content[i]["containers"]["curve"]["items"], true)) << p->niceName;
    }

    // The sine's settings as the table gives them.
    auto* sine = manager->getItemsArray()[0]->curve.items[0];
    ASSERT_NE (sine->easing, nullptr);
    EXPECT_EQ (sine->easing->type, (int) Easing::SINE);
    // The cast gives null both for a missing parameter and for one of another type, so the assert
    // below covers both.
    auto* freqAmp = dynamic_cast<Point2DParameter*> (sine->easing->getControllableByName ("frequencyAmplitude"));
    ASSERT_NE (freqAmp, nullptr);
    EXPECT_FLOAT_EQ (freqAmp->x, 1.0078003f);
    EXPECT_FLOAT_EQ (freqAmp->y, 0.48333335f);

    EXPECT_EQ (CurveWorld::add()->getID(), 17);
}
