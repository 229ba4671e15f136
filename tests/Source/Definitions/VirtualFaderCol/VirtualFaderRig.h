#pragma once

#include "Source/Definitions/Fixture/RigProjectFile.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"

namespace lumivar::test
{

/** Fixture 1, one 8-bit Intensity channel, patched at address 1 of a DMX
    interface sending Art-Net to 127.0.0.1:port, in the console's own lists
    (the Brain keeps running). */
inline Fixture* addArtNetDimmer (int port)
{
    auto* families = ChannelFamilyManager::getInstance();
    if (families->items.isEmpty())
        families->importData (ChannelFamilyManager::getDefaultContent());
    auto* t = FixtureTypeManager::getInstance()->addItem (new FixtureType (juce::var()), juce::var(), false);
    t->setNiceName ("Dimmer");
    auto* c = t->chansManager.addItem (nullptr, juce::var(), false);
    c->resolution->setValueWithData ("8bits");
    c->channelType->setTargetContainer (families->getChannelTypeByNames ("Dimmer", "Intensity"));
    t->chansManager.numberChannels();

    auto* f = FixtureManager::getInstance()->addItem (nullptr, juce::var(), false);
    f->devTypeParam->setTargetContainer (t);
    f->id->setValue (1);
    auto* di = addLoopbackArtNetInterface (port);
    if (di == nullptr)
        return nullptr;
    auto* p = f->patchs.addItem (nullptr, juce::var(), false);
    p->targetInterface->setTargetContainer (di);
    p->address->setValue (1);
    return f;
}

/** The command selects fixture 1 alone and sets its Intensity to level (1 is 255). */
inline void setDimmerLevel (Command& c, float level)
{
    c.selection.clear();
    c.selection.addItem (nullptr, juce::var(), false)->valueFrom->setValue (1);
    c.values.clear();
    auto* v = new CommandValue();
    v->channelType->setTargetContainer (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity"));
    v->valueFrom->setValue (level);
    c.values.addItem (v, juce::var(), false);
}

/** Cuelist id "Main" of one cue putting fixture 1 at 255. */
inline Cuelist* addFullCuelist (int id)
{
    auto* cl = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
    cl->id->setValue (id);
    cl->userName->setValue ("Main");
    setDimmerLevel (*cl->cues.items[0]->commands.items[0], 1.0f);
    return cl;
}

} // namespace lumivar::test
