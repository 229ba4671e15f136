/*
 * Holds what the elements of a virtual fader column share: choosing a target, working out the text
 * and visible parameters, and sending feedback. An element's own target type either names a kind
 * or defers to its column, and the other results follow from that choice. finishConstruction has
 * to follow the constructor, as it stores the mode parameters that the text and visibility code
 * read. Outside a load, creating, changing or destroying an element refreshes the address maps and
 * the grid page.
 */
#include "VirtualFaderElement.h"
#include "VirtualFaderCol.h"
#include "VirtualFaderColGrid.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;

namespace
{
    // The order is a contract: entry i belongs to modeParameters[i], so the array given to
    // finishConstruction must follow it.
    const char* const vfElementKinds[5] = { "cuelist", "effect", "carousel", "mapper", "tracker" };

    bool vfElementBrainIsLoading()
    {
        auto* brain = Brain::getInstanceWithoutCreating();
        return brain != nullptr && brain->isLoading;
    }
}

VirtualFaderElement::VirtualFaderElement (var params, const ConsoleItemKind& kind, const String& customTextDescription)
    : ConsoleItem (params, kind), kindName (kind.typeName)
{
    saveAndLoadRecursiveData = true;
    userCanRename = false;
    // "Enabled" stays, without effect; its views show no switch.
    canBeDisabled = false;
    dataType = kind.typeName;

    targetType = new EnumParameter ("Target type", "");
    // The second word of each pair is the data compared throughout the code, such as "column" for
    // "Same as column"; changing one means changing those comparisons too.
    for (auto [key, data] : { std::pair { "disabled", "disabled" }, { "Same as column", "column" }, { "Cuelist", "cuelist" },
                              { "Effect", "effect" }, { "Carousel", "carousel" }, { "Mapper", "mapper" },
                              { "Tracker", "tracker" }, { "Generic Actions", "actions" } })
        targetType->addOption (key, data);
    addControllable (targetType);
    targetId = ParameterFactory::addInteger (*this, "Target ID", "", 0, 0);
    customText = ParameterFactory::addString (*this, "Custom Text", customTextDescription);

    addChildContainer (&actionManager, false);
}

VirtualFaderElement::~VirtualFaderElement()
{
    // Always, also while clearing: no widget may keep a deleted element.
    if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
        grid->forget (this);
    auto* engine = Engine::mainEngine;
    // Mass deletions skip the rebuilds, which would otherwise run once per element.
    if ((engine != nullptr && engine->isClearing) || vfElementBrainIsLoading())
        return;
    rebuildVirtualFaderElementMap();
    if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
        grid->rebuildPage();
}

// Custom text wins. Next, an element set to "column" shows its own mode word for the column's
// type, which is empty for a type without modes such as "actions". In the remaining cases,
// including an empty columnType, the text is computed from ownTarget's result with this element's
// type and id put in.
String VirtualFaderElement::cellText (const String& columnType, const std::function<PlaybackButtonTarget()>& ownTarget)
{
    const String custom = customText->stringValue();
    if (custom.isNotEmpty())
        return custom;

    const String own = targetType->getValueDataAsString();
    if (own == "column" && columnType.isNotEmpty())
        return getModeWord (columnType);

    auto t = ownTarget();
    t.type = own;
    t.id = targetId->intValue();
    return t.computeText();
}

void VirtualFaderElement::finishConstruction (std::array<EnumParameter*, 5> modes)
{
    // Stored first, because refreshVisibleParameters goes through these pointers to show or hide
    // each mode.
    std::copy (modes.begin(), modes.end(), modeParameters);
    refreshVisibleParameters();
    if (vfElementBrainIsLoading())
        return;
    rebuildVirtualFaderElementMap();
    if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
        grid->rebuildPage();
}

void VirtualFaderElement::elementChanged()
{
    if (vfElementBrainIsLoading())
        return;
    rebuildVirtualFaderElementMap();
    VirtualFaderColGrid::postRebuildPage();
}

void VirtualFaderElement::logNoColumn() const
{
    NLOG (kindName, "this is strange");
}

//==============================================================================
bool VirtualFaderElement::findParentColumn()
{
    // Only a success is remembered; after a failure the next call searches again, so an element
    // asked too early can still find its column later.
    if (cachedColumn != nullptr)
        return true;
    ControllableContainer* list = parentContainer.get();
    // The column is expected two levels up, past the direct parent; any other kind of container
    // there gives null.
    auto* column = list != nullptr ? dynamic_cast<VirtualFaderCol*> (list->parentContainer.get()) : nullptr;
    cachedColumn = column;
    return column != nullptr;
}

// Follows "column" one step, taking both type and id from the column: under a column set to effect
// 12, the result is effect 12 whatever the element's own id. Without a column the type stays
// "column".
VirtualFaderElement::Target VirtualFaderElement::getEffectiveTarget()
{
    Target t { targetType->getValueDataAsString(), targetId->intValue() };
    if (t.type == "column" && findParentColumn())
    {
        t.type = cachedColumn->targetType->getValueDataAsString();
        t.id = cachedColumn->targetId->intValue();
    }
    return t;
}

EnumParameter* VirtualFaderElement::getModeParameter (const String& kind) const
{
    for (int i = 0; i < 5; ++i)
        if (kind == vfElementKinds[i])
            return modeParameters[i];
    return nullptr;
}

String VirtualFaderElement::getModeWord (const String& kind) const
{
    auto* p = getModeParameter (kind);
    return p != nullptr ? p->getValueDataAsString() : String();
}

//==============================================================================
String VirtualFaderElement::getVisibilityType()
{
    // With no column found the answer stays "column", which matches none of the five kinds, so
    // refreshVisibleParameters hides every mode.
    const String own = targetType->getValueDataAsString();
    if (own == "column" && findParentColumn())
        return cachedColumn->targetType->getValueDataAsString();
    return own;
}

void VirtualFaderElement::refreshVisibleParameters()
{
    const String own = targetType->getValueDataAsString();
    const String type = getVisibilityType();
    for (int i = 0; i < 5; ++i)
        if (modeParameters[i] != nullptr)
            modeParameters[i]->hideInEditor = type != vfElementKinds[i];
    actionManager.hideInEditor = type != "actions";
    // An element that defers to its column hides its id even when the type needs one, because
    // getEffectiveTarget then reads the column's id.
    targetId->hideInEditor = own == "column" || type == "disabled" || type == "actions";
    refreshOwnVisibleParameters (type);
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

//==============================================================================
void VirtualFaderElement::sendOnAddresses (const String& word, int page, int col, int number,
                                           const var& value, const String& origin) const
{
    if (isCurrentlyLoadingData || vfElementBrainIsLoading())
        return;
    auto* input = UserInputManager::getInstanceWithoutCreating();
    if (input == nullptr)
        return;

    // For "rotary", page 2, column 3 and number 4 the address is "/rotary/2/3/4"; a number of 0
    // ends it at the column.
    const String place = "/" + String (col) + (number > 0 ? "/" + String (number) : String());
    input->feedback ("/" + word + "/" + String (page) + place, value, origin);
    // Page 0 in an address also stands for the page now shown, so the same value goes to
    // "/rotary/0/3/4" while page 2 is up. Shown pages start at 1, so an element on page 0 is not
    // sent twice.
    if (page == VirtualFaderColGrid::getShownPage())
        input->feedback ("/" + word + "/0" + place, value, origin);
}
