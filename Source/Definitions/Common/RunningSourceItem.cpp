/*
 * Keeps a running state, a layer and a size in step with their parameters. Trigger buttons and
 * moves of the size lead to start or stop, which set the state and "is ON" and then call the
 * subclass hook. Parameter changes refresh the atomic mirrors and raise the Brain's view flags.
 * The parameters must have been added before any of this runs, since start, stop and the size
 * branch use them without a null check.
 */
#include "RunningSourceItem.h"
#include "Brain.h"
#include "Definitions/Common/IdTitle.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;

RunningSourceItem::RunningSourceItem (var params, const ConsoleItemKind& k)
    : ConsolePlaybackItem (params, k), kindName (k.typeName)
{
    userCanRename = false;
    saveAndLoadRecursiveData = true;
    dataType = k.typeName;
}

RunningSourceItem::~RunningSourceItem() = default;

void RunningSourceItem::addLayerParameter()
{
    layerId = ParameterFactory::addInteger (*this, "Layer", "Higher layer, higer priority", 1, 1);
    layer = layerId->intValue();
}

void RunningSourceItem::addRunParameters (float minSize, float maxSize)
{
    const String name (kindName);
    isOnParam = addBoolParameter ("is ON", "Enable or disable this " + name, false, false);
    // The running state is not written to the saved data.
    isOnParam->savable = false;
    startBtn = addTrigger ("Start", "Start this " + name);
    stopBtn = addTrigger ("Stop", "Stop this " + name);
    autoStartAndStop = addBoolParameter ("Auto Start / Stop", "Start and stop the " + name + " when size is modified", true);
    sizeValue = ParameterFactory::addFloat (*this, "Size", "Master of this " + name, 1.0f, minSize, maxSize);
}

//==============================================================================
void RunningSourceItem::start()
{
    // The state and "is ON" are set before the hook, so startRunning finds isRunning() already
    // true.
    running = true;
    isOnParam->setValue (true);
    startRunning();
}

void RunningSourceItem::stop()
{
    running = false;
    isOnParam->setValue (false);
    stopRunning();
}

void RunningSourceItem::autoStartStop (float size)
{
    // A start needs a move off exactly 0: with the item stopped, 0 to 0.3 starts it, but 0.3 to
    // 0.6 does not.
    if (running && size == 0.0f)
        stop();
    else if (! running && size > 0.0f && previousSize.load() == 0.0f)
        start();
}

//==============================================================================
void RunningSourceItem::onOwnParameterChangedInternal (Parameter* p)
{
    auto* brain = Brain::getInstanceWithoutCreating();

    if (p == id && brain != nullptr)
        registerWithBrain (*brain, true);

    if (p == isOnParam && brain != nullptr)
    {
        brain->virtualButtonsChanged = true;
        brain->virtualFaderButtonsChanged = true;
        runningShown (*brain);
    }

    if (p == userName || p == id)
        updateName();

    if (p == layerId)
        layer = layerId->intValue();

    if (p == sizeValue)
    {
        const float size = sizeValue->floatValue();
        sizeMirror = size;
        // Loaded data (a project, a paste, an undo) only sets the size.
        const bool loading = isCurrentlyLoadingData
                          || (! autoStartsWhileBrainLoads && brain != nullptr && brain->isLoading);
        if (autoStartAndStop->boolValue() && ! loading)
            autoStartStop (size);
        // Updated after autoStartStop, which compares the new size with the one before it.
        previousSize = size;
        sizeOrigin.commit();
        if (brain != nullptr)
            brain->virtualFadersChanged = true;
        sizeChanged();
    }
}

void RunningSourceItem::onOwnTriggerFired (Trigger* t)
{
    if (t == startBtn)
        start();
    else if (t == stopBtn)
        stop();
}

void RunningSourceItem::onRenamedInternal()
{
    idtitle::restore (*this);
}
