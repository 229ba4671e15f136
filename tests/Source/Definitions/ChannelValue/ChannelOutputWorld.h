#pragma once

#include "Source/Definitions/Fixture/FixtureFixtures.h"
#include "Definitions/FixtureType/FixtureTypeChannel.h"
#include "UI/InputPanel.h"
#include <map>

namespace lumivar::test
{

/** Fixtures whose sub-fixtures, channels and physical channels the test
    builds by hand, as the fixture builder would, patched on recording DMX
    interfaces and computed by the Brain's real cycle. */
struct ChannelOutputWorld : public FixtureWorld
{
    ~ChannelOutputWorld()
    {
        brain->setMultiThreadJobs (0);
        brain->setMinWorkPerJob (Brain::defaultMinWorkPerJob);
        if (auto* panel = InputPanel::getInstanceWithoutCreating())
        {
            panel->grandMaster->setValue (1.0f);
            panel->blackOut->setValue (false);
        }
    }

    /** A DMX interface that keeps what it receives, without a send thread. */
    DMXInterface* addRecordingInterface (const juce::String& name)
    {
        auto* di = addInterface (name);
        deviceOf (di)->alwaysSend->setValue (false);
        return di;
    }

    /** A patch that holds `footprint` addresses: the fixture gets a type of
        as many untyped channels, which gives the address check its span and
        builds no channel of its own. */
    FixturePatch* patchOn (Fixture* f, DMXInterface* di, int address, int footprint = 16)
    {
        auto*& type = footprintTypes[footprint];
        if (type == nullptr)
        {
            type = addType ("Footprint " + juce::String (footprint));
            for (int i = 0; i < footprint; ++i)
                addChannel (type, "8bits", juce::String(), 0);
        }
        f->devTypeParam->setTargetContainer (type);
        auto* p = patch (f, di, address);
        p->enabled->setValue (true);
        return p;
    }

    /** A type of 512 8-bit channels for the real fixture builder: 16
        sub-fixtures of 32 channel types each, the first of every five
        inverted. */
    FixtureType* addWideType (const juce::String& name)
    {
        auto* families = ChannelFamilyManager::getInstance();
        families->updateChannelTypesList();
        EXPECT_GE (families->channelTypesList.size(), 32);
        auto* type = addType (name);
        type->chansManager.numberingSuspended = true;
        for (int s = 0; s < 16; ++s)
            for (int t = 0; t < 32; ++t)
            {
                auto* c = type->chansManager.addItem (nullptr, juce::var(), false);
                c->resolution->setValueWithData ("8bits");
                c->channelType->setTargetContainer (families->channelTypesList[t]);
                c->subFixtureId->setValue (s + 1);
                c->invertOutput->setValue (t % 5 == 0);
            }
        type->chansManager.numberingSuspended = false;
        type->chansManager.numberChannels();
        return type;
    }

    /** A fixture of type patched at address 1 of di; its channels join channels. */
    Fixture* addPatchedFixture (FixtureType* type, DMXInterface* di, juce::Array<SubFixtureChannel*>& channels)
    {
        auto* f = addFixture (type);
        patch (f, di, 1);
        for (auto* sf : f->subFixtureList)
            for (auto* c : sf->channelsList)
                channels.add (c);
        return f;
    }

    SubFixture* addSubFixture (Fixture* f, int subId = 0)
    {
        auto* sf = f->subFixtureList.add (new SubFixture());
        sf->parentFixture = f;
        sf->subId = subId;
        f->subFixtures.set (subId, sf);
        return sf;
    }

    SubFixturePhysicalChannel* addPhysical (Fixture* f, int dmxChannel, int fineOffset = 0)
    {
        auto* tc = typeChannels.add (new FixtureTypeChannel (juce::var()));
        tc->dmxChannel->setValue (dmxChannel);
        auto* pc = f->physicalChannels.add (new SubFixturePhysicalChannel());
        pc->fixtureTypeChannel = tc;
        pc->parentFixture = f;
        pc->fineOffset = fineOffset;
        return pc;
    }

    /** A single-attribute or logical channel writing pc, in the engine's lists. */
    SubFixtureChannel* addLogical (SubFixture* sf, const juce::String& typeName, SubFixturePhysicalChannel* pc)
    {
        auto* t = channelType (typeName);
        auto* c = sf->channelsList.add (new SubFixtureChannel());
        c->channelType = t;
        sf->channelsMap[t] = c;
        c->isHTP = t->isHTP();
        c->reactsToGrandMaster = t->reactsToGrandMaster();
        c->parentFixture = sf->parentFixture;
        c->parentSubFixture = sf;
        c->subId = sf->subId;
        c->physicalChannel = pc;
        if (pc != nullptr)
            pc->writingChannels.add (c);

        if (pc != nullptr)
            brain->addLogicalTypeChannel (c);
        else
            brain->addVirtualTypeChannel (c);
        if (c->reactsToGrandMaster)
            brain->addGrandMasterChannel (c);
        c->isDirty = true;
        return c;
    }

    /** The bytes the interface last received for channels first..last. */
    static std::vector<int> bytes (DMXInterface* di, int first, int last)
    {
        std::vector<int> result;
        for (int ch = first; ch <= last; ++ch)
            result.push_back (di->getOutputValue (ch));
        return result;
    }

    LogCapture log;
    juce::OwnedArray<FixtureTypeChannel> typeChannels;
    std::map<int, FixtureType*> footprintTypes;
};

} // namespace lumivar::test
