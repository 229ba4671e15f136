/*
 * Checks the channels of a fixture type, plain, logical and virtual: what the editor shows, their
 * starting values and what survives saving and loading. For a round trip, getJSONData() of one
 * channel is loaded into a second, free-standing one that belongs to no fixture type. The checks
 * follow the sets directly, without waiting for the message loop.
 */
#include "FixtureTypeFixtures.h"

using namespace juce;
using namespace lumivar::test;

TEST (FixtureTypeChannel, MultipleAttributesSwitchesWhatTheEditorShows)
{
    FixtureTypeWorld w;
    auto* c = w.addChannel ("8bits", "Intensity");

    // These describe a single attribute, so they are hidden once the logical channels describe
    // several.
    const Array<Inspectable*> single { c->channelType, c->defaultValue, c->highlightValue, c->killedBySWOP, c->invertOutput,
                                       c->fadeOrSnap, c->virtualMaster, c->physicalRange, &c->curve };
    // These concern the DMX channel as a whole and stay visible in both modes.
    const Array<Inspectable*> always { c->multipleAttributes, c->resolution, c->subFixtureId, c->dmxChannel };

    // The logical channels and the single-attribute parameters are opposites: one side is hidden
    // exactly when the other is shown. The last call below also checks the way back.
    auto expectShown = [&] (bool multiple)
    {
        EXPECT_EQ (c->logicalChannelsManager.hideInEditor, ! multiple);
        for (auto* i : single)
            EXPECT_EQ (i->hideInEditor, multiple) << multiple;
        for (auto* i : always)
            EXPECT_FALSE (i->hideInEditor);
    };

    expectShown (false);
    c->multipleAttributes->setValue (true);
    expectShown (true);
    c->multipleAttributes->setValue (false);
    expectShown (false);
}

TEST (FixtureTypeChannel, LogicalChannelsOfASingleAttributeChannelAreKept)
{
    FixtureTypeWorld w;
    auto* c = w.addChannel ("8bits", "Intensity");
    c->multipleAttributes->setValue (true);
    auto* l = c->logicalChannelsManager.addItem (nullptr, var(), false);
    EXPECT_EQ (l->niceName, "Channel");
    // A value to recognise this logical channel by after loading.
    l->priority->setValue (5);
    // Switching back hides the list but does not empty it, which the saved data has to show.
    c->multipleAttributes->setValue (false);

    const var saved = c->getJSONData();
    const var logicalData = saved["containers"]["logicalChannels"];
    EXPECT_TRUE ((bool) logicalData["hideInEditor"]);
    ASSERT_EQ (logicalData["items"].size(), 1);
    EXPECT_EQ (logicalData["items"][0]["type"].toString(), "BaseItem");

    FixtureTypeChannel reloaded;
    reloaded.loadJSONData (saved);
    // Stops here on a wrong count, since the next line reads the first item.
    ASSERT_EQ (reloaded.logicalChannelsManager.items.size(), 1);
    EXPECT_EQ (reloaded.logicalChannelsManager.items[0]->priority->intValue(), 5);
    EXPECT_TRUE (reloaded.logicalChannelsManager.hideInEditor);

    reloaded.multipleAttributes->setValue (true);
    // The flag is written just while the list is hidden: a visible list has no such key at all,
    // rather than one that says false.
    EXPECT_FALSE (reloaded.getJSONData()["containers"]["logicalChannels"].getDynamicObject()->hasProperty ("hideInEditor"));
}

TEST (FixtureTypeChannel, SettingTheHighlightValueSwitchesItOn)
{
    FixtureTypeWorld w;
    auto* c = w.addChannel ("8bits", "Intensity");
    EXPECT_FALSE (c->highlightValue->enabled);
    c->highlightValue->setValue (0.7);
    EXPECT_TRUE (c->highlightValue->enabled);

    // The saved switch wins over the value when loading.
    c->highlightValue->setEnabled (false);
    FixtureTypeChannel reloaded;
    // Both 0.7 and the off state have to come back, although setting 0.7 by itself switches the
    // parameter on, as seen above.
    reloaded.loadJSONData (c->getJSONData());
    EXPECT_FLOAT_EQ (reloaded.highlightValue->floatValue(), 0.7f);
    EXPECT_FALSE (reloaded.highlightValue->enabled);
}

TEST (FixtureTypeChannel, OutCurveStartsAsAnIdentityThatIsOff)
{
    FixtureTypeWorld w;
    auto* c = w.addChannel ("8bits", "Intensity");
    auto* l = new FixtureTypeLogicalChannel();
    c->logicalChannelsManager.addItem (l, var(), false);

    // The curve of the channel and that of a logical channel start the same way.
    for (auto* curve : { &c->curve, &l->curve })
    {
        ASSERT_NE (curve->enabled, nullptr);
        EXPECT_FALSE (curve->enabled->boolValue());
        EXPECT_FLOAT_EQ (curve->length->floatValue(), 1.0f);
        // Two points over a length of 1 make a straight line, so 0.3 reads as 0.3. The reshaping
        // below relies on the second point being there.
        ASSERT_EQ (curve->items.size(), 2);
        for (double v : { 0.0, 0.3, 1.0 })
            EXPECT_NEAR (curve->getValueAtPosition (v), v, 1e-9);
    }

    // Switched on and reshaped, it is saved and loaded with the channel.
    c->curve.enabled->setValue (true);
    // Lowers the end point from 1 to 0.5, so position 1.0 tells the loaded curve from a fresh
    // identity, which would give 1.
    c->curve.items[1]->value->setValue (0.5);
    FixtureTypeChannel reloaded;
    reloaded.loadJSONData (c->getJSONData());
    EXPECT_TRUE (reloaded.curve.enabled->boolValue());
    EXPECT_NEAR (reloaded.curve.getValueAtPosition (1.0), 0.5, 1e-6);
}

TEST (FixtureTypeVirtualChannel, NewChannelsAndTheirNames)
{
    FixtureTypeWorld w;
    auto& m = w.fixtureType.virtualChansManager;
    // Added without a name, so the numbers 1 to 3 come from the manager.
    for (int i = 0; i < 3; ++i)
        m.addItem (nullptr, var(), false);

    const auto list = m.getItemsArray();
    EXPECT_EQ (list[0]->niceName, "Virt Channel 1");
    EXPECT_EQ (list[1]->niceName, "Virt Channel 2");
    EXPECT_EQ (list[2]->niceName, "Virt Channel 3");

    auto* v = list[0];
    EXPECT_EQ (v->channelType->targetContainer.get(), nullptr);
    EXPECT_EQ (v->subFixtureId->intValue(), 0);
    EXPECT_FLOAT_EQ (v->defaultValue->floatValue(), 0.0f);
    EXPECT_FLOAT_EQ (v->highlightValue->floatValue(), 1.0f);
    EXPECT_FALSE (v->killedBySWOP->boolValue());
    EXPECT_EQ (v->fadeOrSnap->getValueDataAsString(), "fade");
    // No enable toggle, though the switch itself exists.
    EXPECT_FALSE (v->canBeDisabled);
    EXPECT_NE (v->enabled, nullptr);

    // The type is a reference to another object, not a value: after loading it has to lead to the
    // same shared Intensity object, even from a channel outside any list.
    v->channelType->setTargetContainer (FixtureTypeWorld::typeNamed ("Intensity"));
    // Differs from the default 0 checked above, so the loaded 4 can come just from the saved data.
    v->subFixtureId->setValue (4);
    FixtureTypeVirtualChannel reloaded;
    reloaded.loadJSONData (v->getJSONData());
    EXPECT_EQ (v->getJSONData()["type"].toString(), "BaseItem");
    EXPECT_EQ (reloaded.channelType->targetContainer.get(), FixtureTypeWorld::typeNamed ("Intensity"));
    EXPECT_EQ (reloaded.subFixtureId->intValue(), 4);
}
