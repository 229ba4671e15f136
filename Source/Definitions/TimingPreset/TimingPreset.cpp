#include "TimingPreset.h"
#include "TimingPresetManager.h"
#include "Definitions/Common/IdTitle.h"
#include "Brain.h"

using namespace juce;

const ConsoleItemKind TimingPreset::kind { "TimingPreset", "ID of this timing preset", "Name of this timing preset", "New timing preset",
                                           "id of another preset to use instead of this one" };

TimingPreset::TimingPreset (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    userCanRename = false;
    // Built with the hidden "Enabled" parameter, which no view shows and nothing reads.
    canBeDisabled = false;
    dataType = "TimingPreset";

    updateName();

    fields.addParameters (*this);
    fields.fade->description = "fade of th first element (in seconds)";

    for (auto* c : { &fields.curve, &fields.delayRepartition, &fields.fadeRepartition })
    {
        c->editorIsCollapsed = false;
        c->editorCanBeCollapsed = true;
    }
    fields.addChildren (*this);

    if (auto* brain = Brain::getInstance())
        brain->registerTimingPreset (this, id->intValue());

    updateDisplay();
}

TimingPreset::~TimingPreset()
{
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterTimingPreset (this);
}

void TimingPreset::updateName()
{
    idtitle::apply<TimingPresetManager> (*this);
}

void TimingPreset::onRenamedInternal()
{
    idtitle::restore (*this);
}

void TimingPreset::updateDisplay()
{
    fields.refreshVisibility (true);
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void TimingPreset::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == userName || p == id)
    {
        // Registered first: a swap renames the former holder before this
        // title takes the number, so two titles never meet.
        if (p == id)
            if (auto* brain = Brain::getInstance())
                brain->registerTimingPreset (this, id->intValue(), true);
        updateName();
    }
    else if (fields.isVisibilityParameter (p))
    {
        updateDisplay();
    }
    else if (p == fields.delay || p == fields.delayTo || p == fields.fade || p == fields.fadeTo)
    {
        // Faders bound to these times follow at the Brain's next cycle.
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->virtualFadersChanged = true;
    }
}
