/*
 * Covers copying a template of channels to further sub-fixture IDs, and the saved form of a
 * fixture type. The copy tests set a template ID and a last ID, start the copy and then check
 * order, IDs, links to virtual masters and names, or that a refused copy changed nothing. The load
 * tests check that links resolve inside the loaded type and that wrong numbers from a file are
 * replaced. Log lines are captured because a refusal and a broken link are both reported there.
 */
#include "FixtureTypeFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Gives null both when no master is set and when the target is something other than a virtual
    // channel.
    FixtureTypeVirtualChannel* masterOf (FixtureTypeChannel* c)
    {
        return dynamic_cast<FixtureTypeVirtualChannel*> (c->virtualMaster->targetContainer.get());
    }

    FixtureTypeVirtualChannel* masterOf (FixtureTypeLogicalChannel* c)
    {
        return dynamic_cast<FixtureTypeVirtualChannel*> (c->virtualMaster->targetContainer.get());
    }
}

TEST (FixtureType, CopyTemplateAppendsCopiesInIdOrderWithTheirOwnVirtualMasters)
{
    FixtureTypeWorld w;
    auto& ft = w.fixtureType;

    auto* v0 = w.addVirtual ("Dimmer 0", 0);
    auto* v2 = w.addVirtual ("Dimmer 2", 2);
    auto* other = w.addChannel ("8bits", "Intensity", 1);
    auto* first = w.addChannel ("16bits", "Pan", 2);
    auto* second = w.addChannel ("8bits", "Tilt", 2);
    // The two masters are chosen to differ: v2 has the template's ID 2 and will be copied with it,
    // while v0 has ID 0 and will not. The copies of these channels must treat the two differently.
    first->virtualMaster->setTargetContainer (v2);
    second->virtualMaster->setTargetContainer (v0);
    ASSERT_EQ (masterOf (first), v2);
    ASSERT_EQ (masterOf (second), v0);

    // The logical channels of a copy keep the template's masters. A logical
    // channel made in a channel of a type resolves its master there at once.
    second->multipleAttributes->setValue (true);
    auto* logical = second->logicalChannelsManager.addItem (nullptr, var(), false);
    logical->virtualMaster->setTargetContainer (v2);
    ASSERT_EQ (masterOf (logical), v2);
    EXPECT_EQ (logical->virtualMaster->stringValue(), v2->getControlAddress (&ft.virtualChansManager));

    // Capture starts after the setup, so the check for broken links further down covers the copy
    // and not the lines from building the template.
    LogCapture log;
    // Copies ID 2 up to and including 4, which makes two copies, with the IDs 3 and 4.
    ft.templateId->setValue (2);
    ft.copyUntilId->setValue (4);
    ft.copyTemplateBtn->trigger();

    // The copy sets the target back to 0, so pressing the button again does not repeat it.
    EXPECT_EQ (ft.copyUntilId->intValue(), 0);

    const auto virtuals = ft.virtualChansManager.getItemsArray();
    // Two were there, and v2 is copied once for each new ID. The one with ID 0 is not part of the
    // template.
    ASSERT_EQ (virtuals.size(), 4);
    EXPECT_EQ (virtuals[2]->subFixtureId->intValue(), 3);
    EXPECT_EQ (virtuals[3]->subFixtureId->intValue(), 4);
    EXPECT_NE (virtuals[2]->niceName, v2->niceName);   // made unique by the list

    const auto channels = ft.chansManager.getItemsArray();
    // Three were there, and the two template channels are copied twice: 3 + 2 * 2 = 7. The channel
    // with ID 1 stays out of it.
    ASSERT_EQ (channels.size(), 7);
    EXPECT_EQ (channels[0], other);
    EXPECT_EQ (channels[1], first);
    EXPECT_EQ (channels[2], second);

    // ID 3 first, then ID 4, each in template order.
    const int expectedIds[] = { 3, 3, 4, 4 };
    for (int i = 0; i < 4; ++i)
    {
        auto* copy = channels[3 + i];
        // The copies alternate between the two template channels, so even positions come from the
        // first and odd ones from the second.
        const auto* templ = i % 2 == 0 ? first : second;
        EXPECT_EQ (copy->subFixtureId->intValue(), expectedIds[i]) << i;
        EXPECT_EQ (copy->getResolutionData(), const_cast<FixtureTypeChannel*> (templ)->getResolutionData()) << i;
        EXPECT_TRUE (copy->editorIsCollapsed);
    }

    // Each copy points to the virtual channel made for its own ID and not to the template's: ID 3
    // to the third in the list, ID 4 to the fourth.
    EXPECT_EQ (masterOf (channels[3]), virtuals[2]);
    EXPECT_EQ (masterOf (channels[5]), virtuals[3]);
    EXPECT_EQ (masterOf (channels[4]), nullptr);   // its master was not in the template
    EXPECT_EQ (masterOf (channels[6]), nullptr);
    // The stored address has to be empty as well. If it still named the old master, a later load
    // could bring the link back.
    EXPECT_TRUE (channels[4]->virtualMaster->stringValue().isEmpty());

    // Masters are stored below the type's virtual channels, so they survive a reload.
    EXPECT_EQ (channels[3]->virtualMaster->stringValue(), virtuals[2]->getControlAddress (&ft.virtualChansManager));

    auto* copiedLogical = channels[4]->logicalChannelsManager.items[0];
    ASSERT_NE (copiedLogical, nullptr);
    // Unlike the channel around it, the copied logical channel still points to the template's own
    // master.
    EXPECT_EQ (masterOf (copiedLogical), v2);

    // No master was ever looked for outside the type's own list.
    EXPECT_FALSE (log.anyLineContains ("Link is broken")) << joined (log.getLines());

    // Numbered once, right away: the "import n" names are gone.
    EXPECT_EQ (w.channelNames(), (StringArray { "Channel 1 - Intensity", "Channel 2 + 3 - Pan", "Channel 4 - Tilt",
                                                "Channel 5 + 6 - Pan", "Channel 7 - Tilt", "Channel 8 + 9 - Pan", "Channel 10 - Tilt" }));
}

TEST (FixtureType, CopyTemplateRefusalsChangeNothing)
{
    struct Case { const char* label; int templateId; int copyUntil; const char* line; };
    // The last two cases aim at the bound on the number of copies. From ID 0, going up to the
    // bound plus one asks for exactly one copy too many; the case before it uses the largest int,
    // which has to be refused before any copying loop starts.
    const Case cases[] {
        { "equal IDs", 2, 2, "FixtureType::Copy to must be higher than template ID" },
        { "copy until below the template", 5, 3, "FixtureType::Copy to must be higher than template ID" },
        { "copy until at the top of the range", 2, 2147483647, "FixtureType::!!!Copy until ID is too far above Template ID" },
        { "more copies than the bound", 0, FixtureType::maxTemplateCopies + 1, "FixtureType::!!!Copy until ID is too far above Template ID" },
    };

    for (auto& tc : cases)
    {
        // A new world for each case, so nothing left by one refusal can hide or cause the next.
        FixtureTypeWorld w;
        auto& ft = w.fixtureType;
        w.addVirtual ("Dimmer", tc.templateId);
        w.addChannel ("8bits", "Intensity", tc.templateId);
        w.settle();

        LogCapture log;
        ft.templateId->setValue (tc.templateId);
        ft.copyUntilId->setValue (tc.copyUntil);
        ft.copyTemplateBtn->trigger();

        EXPECT_TRUE (log.anyLineContains (tc.line)) << tc.label << ": " << joined (log.getLines());
        EXPECT_EQ (ft.chansManager.items.size(), 1) << tc.label;
        EXPECT_EQ (ft.virtualChansManager.items.size(), 1) << tc.label;
        // A refusal sets the target back to 0 too, just like a copy that went through.
        EXPECT_EQ (ft.copyUntilId->intValue(), 0) << tc.label;
    }
}

TEST (FixtureType, CopyTemplateFromIdZeroAndAtTheItemBound)
{
    FixtureTypeWorld w;
    auto& ft = w.fixtureType;
    w.addChannel ("8bits", "Intensity", 0);
    w.addChannel ("8bits", "Red", 0);
    w.addChannel ("8bits", "Green", 1);

    ft.templateId->setValue (0);
    ft.copyUntilId->setValue (2);
    ft.copyTemplate();
    const auto channels = ft.chansManager.getItemsArray();
    // ID 0 is a valid template. Its two channels are copied to the IDs 1 and 2, giving 3 + 2 * 2 =
    // 7. The Green channel that already has ID 1 neither blocks the copy nor is replaced by it.
    ASSERT_EQ (channels.size(), 7);
    EXPECT_EQ (channels[3]->subFixtureId->intValue(), 1);
    EXPECT_EQ (channels[5]->subFixtureId->intValue(), 2);

    // The item bound counts copies times template items: 61 copies of 17
    // channels stay under the copy bound but not under the item bound.
    FixtureTypeWorld wide;
    for (int i = 0; i < 17; ++i)
        wide.addChannel ("8bits", "", 7);
    wide.fixtureType.templateId->setValue (7);
    // The whole-number division gives the most copies that still fit, and one more goes over. With
    // 17 channels, 60 copies make 1020 items and 61 make 1037, so the bound lies between the two.
    wide.fixtureType.copyUntilId->setValue (7 + FixtureType::maxTemplateCopiedItems / 17 + 1);
    LogCapture log;
    wide.fixtureType.copyTemplate();
    EXPECT_TRUE (log.anyLineContains ("Copy until ID is too far above Template ID")) << joined (log.getLines());
    // The refusal comes before the first item is added, so there is no partial copy to clear away.
    EXPECT_EQ (wide.fixtureType.chansManager.items.size(), 17);
}

TEST (FixtureType, SavedFormAndVirtualMastersAfterLoad)
{
    FixtureTypeWorld w;
    auto& ft = w.fixtureType;
    ft.setNiceName ("Spot");
    auto* v = w.addVirtual ("Dimmer 1", 1);
    auto* c = w.addChannel ("8bits", "Intensity", 1);
    c->virtualMaster->setTargetContainer (v);
    c->multipleAttributes->setValue (true);
    auto* l = c->logicalChannelsManager.addItem (nullptr, var(), false);
    ft.linkVirtualMasters();
    l->virtualMaster->setTargetContainer (v);
    w.settle();

    const var data = ft.getJSONData();
    EXPECT_EQ (data["type"].toString(), "FixtureType");
    auto* containers = data["containers"].getDynamicObject();
    ASSERT_NE (containers, nullptr);
    for (auto key : { "channels", "virtualChannels", "editorHelp", "presets" })
        EXPECT_TRUE (containers->hasProperty (key)) << key;
    EXPECT_EQ (data["containers"]["virtualChannels"]["items"][0]["type"].toString(), "BaseItem");
    EXPECT_EQ (data["containers"]["channels"]["items"][0]["type"].toString(), "BaseItem");
    EXPECT_TRUE (data["containers"]["presets"]["containers"].getDynamicObject()->hasProperty ("presets"));

    LogCapture log;
    // A second type beside the first, in the same engine. The original still exists, so a link
    // that resolved to the wrong type would be found and not merely be empty.
    FixtureType loaded;
    loaded.loadJSONData (data);
    EXPECT_FALSE (log.anyLineContains ("Link is broken")) << joined (log.getLines());
    auto* lc = loaded.chansManager.items[0];
    ASSERT_NE (lc, nullptr);
    auto* lv = loaded.virtualChansManager.items[0];
    // Compared with the loaded type's own virtual channel. A link back to the original's would
    // fail here even though it has the same name.
    EXPECT_EQ (masterOf (lc), lv);
    ASSERT_NE (lc->logicalChannelsManager.items[0], nullptr);
    EXPECT_EQ (masterOf (lc->logicalChannelsManager.items[0]), lv);
    EXPECT_EQ (lc->channelType->targetContainer.get(), FixtureTypeWorld::typeNamed ("Intensity"));
    EXPECT_TRUE (lc->multipleAttributes->boolValue());
    // Loading has to bring the editor's state along with the value: with multiple attributes on,
    // the list of logical channels is shown and the channel's own default is hidden.
    EXPECT_FALSE (lc->logicalChannelsManager.hideInEditor);
    EXPECT_TRUE (lc->defaultValue->hideInEditor);
}

TEST (FixtureType, AMisnumberedTypeLoadsAndSavesWithTheRightNamesAndDMXChannels)
{
    // Needed although its fixture type is not used: it provides the engine and the channel
    // families that the type addresses in the JSON refer to.
    FixtureTypeWorld w;
    auto* manager = FixtureTypeManager::getInstance();

    // As a hand-edited project file may hold it: wrong names, gaps, a wrong 16-bit footprint.
    const var projectList = JSON::parse (R"({
        "items": [ { "niceName": "Mover", "type": "FixtureType", "containers": { "channels": { "items": [
            { "niceName": "Channel 7 - Dimmer", "type": "BaseItem", "parameters": [
                { "value": "/dimmer/channelTypes/intensity", "controlAddress": "/channelType" },
                { "value": 7, "controlAddress": "/dmxChannel" } ] },
            { "niceName": "Channel 3", "type": "BaseItem", "parameters": [
                { "value": "/position/channelTypes/pan", "controlAddress": "/channelType" },
                { "value": "16bits", "controlAddress": "/resolution" },
                { "value": 3, "controlAddress": "/dmxChannel" } ] },
            { "niceName": "Channel 3", "type": "BaseItem", "parameters": [
                { "value": "/position/channelTypes/tilt", "controlAddress": "/channelType" },
                { "value": "Fine channel only", "controlAddress": "/resolution" },
                { "value": 1, "controlAddress": "/dmxChannel" } ] },
            { "niceName": "whatever", "type": "BaseItem", "parameters": [
                { "value": "/dimmer/channelTypes/intensity", "controlAddress": "/channelType" } ] } ] } } } ],
        "viewOffset": [0, 0], "viewZoom": 1.0 })");
    // Text that does not parse gives an empty var, so a slip in the literal above is caught here
    // and not in the comparisons below.
    ASSERT_TRUE (projectList.isObject());

    manager->loadJSONData (projectList);
    // The numbering runs after the load, so the manager must not be saved before it has had its
    // turn.
    w.settle();

    const var saved = manager->getJSONData();
    const var channels = saved["items"][0]["containers"]["channels"]["items"];
    ASSERT_EQ (channels.size(), 4);

    // A 16-bit channel takes two numbers, so Pan has 2 and 3. A channel with the fine part only
    // takes one, which puts Tilt at 4 and the last one at 5, although the file gives that one no
    // number at all.
    const StringArray names { "Channel 1 - Intensity", "Channel 2 + 3 - Pan", "Channel 4 - Tilt", "Channel 5 - Intensity" };
    const int dmx[] { 1, 2, 4, 5 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (channels[i]["niceName"].toString(), names[i]) << i;
        // Stays at -1 if no number was saved, which matches none of the expected values and so
        // fails the check.
        int number = -1;
        for (auto& p : *channels[i]["parameters"].getArray())
            if (p["controlAddress"] == "/dmxChannel")
                number = (int) p["value"];
        EXPECT_EQ (number, dmx[i]) << i;
    }
}
