/*
 * Builds the editable settings of one parameter of an effect row and keeps its owning effect
 * informed. Edits arrive in onOwnParameterChangedInternal: a new mode refreshes the atomic copy
 * and the editor, while a change of distribution marks a running effect for recomputation. The
 * link to that effect is looked up lazily through the parent containers, and the destructor uses
 * it to withdraw the parameter.
 */
#include "EffectParam.h"
#include "Effect.h"
#include "EffectRow.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;
using namespace ParameterFactory;

namespace
{
    // Text that matches no mode gives unknownMode instead of quietly falling back to relative.
    int modeFromData (const String& d)
    {
        if (d == "relative")  return EffectParam::relative;
        if (d == "absolute")  return EffectParam::absolute;
        if (d == "attracted") return EffectParam::attracted;
        return EffectParam::unknownMode;
    }
}

EffectParam::EffectParam (var params)
    : BaseItem (textOr (params, "name", "Param")),
      objectType (textOr (params, "type", "EffectParam")),
      objectData (params)
{
    channelType = new TargetParameter ("Channel type", "Type of data of this channel", "", ChannelFamilyManager::getInstance());
    channelType->targetType = TargetParameter::CONTAINER;
    channelType->searchLevel = 2;
    channelType->allowedTypes.add ("ChannelType");
    addControllable (channelType);

    effectMode = new EnumParameter ("Effect mode",
        "How does effect changes the current output value : \n"
        "- Relative adds the effect value to current output\n\n"
        "- Absolute set the output to the base value (no matter master effect value) and adds the effect, HTP values are modified only if effect is higher \n\n"
        "- Attractive calculate the absolute value of the effect at full and interpolate to this value in function of the master size, HTP values are modified only if effect is higher\n");
    effectMode->addOption ("Relative", "relative")->addOption ("Absolute", "absolute")->addOption ("Attracted", "attracted");
    addControllable (effectMode);

    effectSize = addFloat (*this, "Size", "Size of the effect applied to outputs", 1, -2, 2);
    baseValue = addFloat (*this, "Base Value", "Base value applied to channels", 0, 0, 1);
    elementsStart = addFloat (*this, "First Element position", "Position of the first element, relative to the curve", 0, 0, 1);
    elementsSpread = addFloat (*this, "Elements Spread", "Size of distribution", 1, 0);
    buddying = addInteger (*this, "Buddying", "make groups of X following subfixtures with the same value", 1, 1, INT32_MAX);
    blocks = addInteger (*this, "Blocks", "A block repeat the effect, applies before the wings", 1, 1, INT32_MAX);
    wings = addInteger (*this, "Wings", "A wing repeat the effect but inversed", 1, 1, INT32_MAX);
    invertWingsSelection = addBoolParameter ("Invert wings selection", "Selection are reversed in wings", false);
    invertWingsValue = addBoolParameter ("Invert wings value", "Values on wings are inverted", false);
    disableWingsCenteredSolo = addBoolParameter ("Disable wings centered solo value", "Disable value for fixtures on the symetry axis", false);
    speedShift = addFloat (*this, "Speed shift", "Speed difference of last item, interpolated value", 0, -2147483648.0f, noUpperBound);
    randomizeSpeedShift = addBoolParameter ("Randomize speed shift", "randomize the speed difference of items", false);
    randomizeOffsets = addBoolParameter ("Randomize offsets", "Randomize start position of fixtures", false);

    // Needs effectMode and baseValue to exist, so it comes after both are created.
    updateDisplay();
}

EffectParam::~EffectParam()
{
    // Taken before anything is torn down, so that the effect's entries cannot be in use under this
    // lock while the parameter leaves them.
    holdStructureLock();

    // The link is null when the parameter was never attached, or when the effect went first and
    // reset it; there is then nothing to leave.
    if (auto* effect = parentEffect.load())
        effect->paramDeleted (this);
}

// A link once found is kept, so the walk is repeated only while it is still null.
void EffectParam::checkParentEffect()
{
    if (parentEffect.load() != nullptr)
        return;

    // Four steps up: the row's parameter list, the row, the effect's list of rows, the effect. Any
    // of them can be missing while the item is not yet placed in a project, and the links then
    // stay null for a later call to try again.
    auto* list = parentContainer.get();
    auto* row = list != nullptr ? list->parentContainer.get() : nullptr;
    auto* rowManager = row != nullptr ? row->parentContainer.get() : nullptr;
    auto* effect = rowManager != nullptr ? rowManager->parentContainer.get() : nullptr;
    if (effect == nullptr)
        return;

    // The casts give null if the containers found are of another type.
    parentEffectRow = dynamic_cast<EffectRow*> (row);
    parentEffect = dynamic_cast<Effect*> (effect);
}

void EffectParam::updateDisplay()
{
    // The mode is mirrored as an integer so that the channel phase has no string to compare. The
    // base value is hidden for "relative", which adds to the current output and does not start
    // from a base.
    mode = modeFromData (effectMode->getValueDataAsString());
    baseValue->hideInEditor = effectMode->getValueDataAsString() == "relative";
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void EffectParam::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == effectMode)
    {
        updateDisplay();
    }
    else if (p == elementsSpread || p == elementsStart || p == wings || p == buddying)
    {
        checkParentEffect();
        if (auto* effect = parentEffect.load())
            if (effect->isOn)
            {
                // The results are marked out of date before the effect is queued, so the queued
                // update cannot find the flag still set from the old computation. The Brain is
                // fetched without creating it, so a late edit during shutdown does not bring up a
                // new one.
                effect->computed = false;
                if (auto* brain = Brain::getInstanceWithoutCreating())
                    brain->queueEffectUpdate (effect);
            }
    }
}
