#include "CueTimecodeManager.h"
#include "CueTimecodeManagerEditor.h"
#include "Cue.h"
#include "Definitions/Cuelist/Cuelist.h"

using namespace juce;

CueTimecodeManager::CueTimecodeManager (const String& name)
    : BaseManager<CueTimecode> (name)
{
    itemTypeName = "CueTimecode";
    selectItemOnAdd = false;

    addCurrentBtn = addTrigger ("Add current.", "");
    addCurrentBtn->hideInEditor = true;
    replaceWithCurrentBtn = addTrigger ("Replace with current.", "");
    replaceWithCurrentBtn->hideInEditor = true;
}

CueTimecodeManager::~CueTimecodeManager() = default;

Cue* CueTimecodeManager::getCue()
{
    return dynamic_cast<Cue*> (parentContainer.get());
}

Cuelist* CueTimecodeManager::getListeningCuelist()
{
    auto* cue = getCue();
    auto* cuelist = cue != nullptr ? cue->getCuelist() : nullptr;
    return cuelist != nullptr && cuelist->getTimecodeInterface() != nullptr ? cuelist : nullptr;
}

void CueTimecodeManager::onMessageThread (std::function<void (CueTimecodeManager&)> f)
{
    if (MessageManager::existsAndIsCurrentThread())
    {
        f (*this);
        return;
    }

    // Never the message-manager lock: an engine thread calling this would
    // stall its cycle until the message thread is free.
    MessageManager::callAsync ([self = selfRef, f = std::move (f)]
    {
        if (auto* m = dynamic_cast<CueTimecodeManager*> (self.get()))
            f (*m);
    });
}

void CueTimecodeManager::addCurrent()
{
    onMessageThread ([] (CueTimecodeManager& m)
    {
        auto* cuelist = m.getListeningCuelist();
        if (cuelist == nullptr)
            return;

        const int frames = cuelist->getTimecodeInterface()->currentTimecode.load();
        auto* trigger = new CueTimecode();
        trigger->setFrameCount (frames);
        m.addItem (trigger);   // undoable; onItemAdded rebuilds the map
        NLOG ("CueTimecodeManager", "add current");
    });
}

void CueTimecodeManager::replaceWithCurrent()
{
    onMessageThread ([] (CueTimecodeManager& m)
    {
        m.removeItems (m.getItemsArray());
        m.addCurrent();
    });
}

void CueTimecodeManager::triggerTriggered (Trigger* t)
{
    if (t == addCurrentBtn)
        addCurrent();
    else if (t == replaceWithCurrentBtn)
        replaceWithCurrent();
}

void CueTimecodeManager::rebuildCuelistMap()
{
    // Also while the cuelist listens to nothing: the map is whole when it
    // starts to. Not while the list empties itself on its cue's destruction.
    if (isClearing)
        return;
    if (auto* cue = getCue())
        if (auto* cuelist = cue->getCuelist(); cuelist != nullptr && ! cuelist->isDeleting)
            cuelist->updateTimecodeMap();
}

void CueTimecodeManager::onItemAdded (CueTimecode*, var)                { rebuildCuelistMap(); }
void CueTimecodeManager::onItemRemoved (CueTimecode*)                   { rebuildCuelistMap(); }
// A paste or a multiple delete changes the map as much as a single edit.
void CueTimecodeManager::onItemsAdded (Array<CueTimecode*>, var)        { rebuildCuelistMap(); }
void CueTimecodeManager::onItemsRemoved (Array<CueTimecode*>)           { rebuildCuelistMap(); }

InspectableEditor* CueTimecodeManager::createEditor (bool isRoot, Array<Inspectable*>)
{
    return new CueTimecodeManagerEditor (this, isRoot);
}
