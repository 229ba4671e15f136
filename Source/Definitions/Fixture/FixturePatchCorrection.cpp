/*
 * Alters the value one patch sends for one channel and has that channel sent again when a setting
 * changes. The message thread keeps the linked channel type in an atomic pointer, which the output
 * compares with its channel before it runs the arithmetic. An edit marks the output plans stale
 * and, unless a show is loading, climbs to the fixture to force the channel out.
 */
#include "FixturePatchCorrection.h"
#include "Fixture.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"

using namespace juce;

FixturePatchCorrection::FixturePatchCorrection (var params)
    : BaseItem (params.getProperty ("name", "Correction").toString(), true),
      curve ("Automation")
{
    saveAndLoadRecursiveData = true;

    subFixtureId = new IntParameter ("SubFixture", "ID of the subfixture", 0, 0, INT32_MAX);
    addControllable (subFixtureId);

    channelType = new TargetParameter ("Channel type", "Type of Channel", "", ChannelFamilyManager::getInstance());
    channelType->targetType = TargetParameter::CONTAINER;
    channelType->searchLevel = 2;
    channelType->containerFilter = [] (ControllableContainer* cc) { return dynamic_cast<ChannelType*> (cc) != nullptr; };
    addControllable (channelType);

    invertChannel = new BoolParameter ("Invert Channel", "max is min, min is max", false);
    addControllable (invertChannel);

    offsetValue = new FloatParameter ("Offset", "add an offset to the output", 0, -1, 1);
    addControllable (offsetValue);

    curve.setNiceName ("Out curve");
    // A straight line from (0, 0) to (1, 1), so a new correction passes the value on unchanged
    // until it is edited.
    curve.length->setValue (1);
    curve.addKey (0, 0, false);
    curve.addKey (1, 1, false);
    if (auto* first = curve.items.getFirst())
        first->setEasing (Easing::LINEAR);
    curve.editorIsCollapsed = true;
    curve.editorCanBeCollapsed = true;
    curve.isSelectable = false;
    curve.selectItemOnAdd = false;
    curve.saveAndLoadRecursiveData = true;
    addChildContainer (&curve);

    isReady = true;
}

FixturePatchCorrection::~FixturePatchCorrection()
{
    // Lowered before the wait below, so that a pass reaching this correction from now on skips it.
    isReady = false;

    // An output pass on the engine thread may still be reading this
    // correction: it is gone once the cycle lets go of the structure lock.
    const BrainStructureLock waitForCycle;
    FixtureOutputPlan::markAllStale();
}

bool FixturePatchCorrection::matches (const SubFixtureChannel* channel)
{
    if (channel == nullptr || subFixtureId->intValue() != channel->subId)
        return false;

    return matchedType.load() == channel->channelType;
}

float FixturePatchCorrection::apply (float value)
{
    // Inverted with offset 0.25, an input of 0.5 becomes 0.5, then 0.75; an input of 0.1 becomes
    // 0.9, then 1.15, limited to 1. The limit keeps the curve's position within its length of 1.
    if (invertChannel->boolValue())
        value = 1.0f - value;

    value += offsetValue->floatValue();
    value = jmax (0.0f, jmin (1.0f, value));
    return (float) curve.getValueAtPosition ((double) value);
}

void FixturePatchCorrection::updateChannel()
{
    // The way up is corrections list, patch, patch list, fixture. A link can be missing when the
    // correction is not in a complete tree, and then there is no channel to refresh.
    auto* list = parentContainer.get();
    auto* patch = list != nullptr ? list->parentContainer.get() : nullptr;
    if (patch == nullptr)
        return;

    auto* patchList = patch->parentContainer.get();
    auto* fixture = dynamic_cast<Fixture*> (patchList != nullptr ? patchList->parentContainer.get() : nullptr);
    if (fixture == nullptr)
        return;

    auto* sf = fixture->getSubFixture (subFixtureId->intValue());
    if (sf == nullptr)
        return;

    // A sub-fixture that has no channel of this type ends the call here.
    auto* ch = sf->channelsMap[dynamic_cast<ChannelType*> (channelType->getLinkedContainer())];
    if (ch == nullptr)
        return;

    ch->forceOutput = true;
    if (auto* brain = Brain::getInstance())
        brain->markChannelDirty (ch);
}

void FixturePatchCorrection::afterLoad()
{
    auto* brain = Brain::getInstance();
    if (brain != nullptr && brain->isLoading)
        return;

    // The call runs later from the message queue, and the correction may be deleted before then,
    // hence the weak reference.
    WeakReference<Inspectable> ref (this);
    MessageManager::callAsync ([ref]
    {
        if (auto* c = dynamic_cast<FixturePatchCorrection*> (ref.get()))
            c->updateChannel();
    });
}

void FixturePatchCorrection::onOwnParameterChangedInternal (Parameter* p)
{
    // Refreshed before the plans are marked stale, so that a plan rebuilt afterwards reads the new
    // type.
    if (p == channelType)
        matchedType = dynamic_cast<ChannelType*> (channelType->getLinkedContainer());
    FixtureOutputPlan::markAllStale();

    auto* brain = Brain::getInstance();
    if (brain != nullptr && brain->isLoading)
        return;

    updateChannel();
}
