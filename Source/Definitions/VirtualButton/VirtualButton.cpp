/*
 * Holds one button of the virtual button grid: its place, look and target. A press, a release, a
 * status refresh or a default text each builds a new PlaybackButtonTarget from the parameters, so
 * edits count from the next use. Feedback goes to addresses made from page, column and row, which
 * is why a change of place rebuilds the manager's address map. Changed parameters also update the
 * name or the editor's visible fields where they matter, and ask for a new grid page.
 */
#include "VirtualButton.h"
#include "VirtualButtonGrid.h"
#include "VirtualButtonManager.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;

const ConsoleItemKind VirtualButton::kind { "VirtualButton" };

VirtualButton::VirtualButton (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    // "Enabled" stays, without effect on presses; its views show no switch.
    canBeDisabled = false;
    dataType = "VirtualButton";

    using namespace ParameterFactory;
    pageNumber = addInteger (*this, "Page number", "0 means on all pages", 0, 0);
    rowNumber = addInteger (*this, "Row number", "", 0, 0);
    colNumber = addInteger (*this, "Col number", "", 0, 0);
    customText = addString (*this, "Custom Text", "Write your own text on your button");
    useCustomColor = addBoolParameter ("Use custom color", "Do you want to override the button color ?", false);
    customColor = new ColorParameter ("Custom color", "Custom color in VirtualButton grid", Colour (32, 32, 32));
    addControllable (customColor);

    targetType = new EnumParameter ("Target type", "");
    for (auto [key, data] : { std::pair { "Cuelist", "cuelist" }, { "Effect", "effect" }, { "Carousel", "carousel" },
                              { "Mapper", "mapper" }, { "Tracker", "tracker" }, { "Generic Actions", "actions" } })
        targetType->addOption (key, data);
    addControllable (targetType);
    targetId = addInteger (*this, "Target ID", "", 0, 0);
    addPlaybackButtonParameters (*this);

    addChildContainer (&actionManager, false);

    // Needs all the parameters above to exist, since it reads and hides them through their
    // pointers.
    refreshVisibleParameters();
    updateName();
    if (auto* manager = VirtualButtonManager::getInstanceWithoutCreating())
        manager->rebuildAddressMap();
}

// The grid forgets the button first, even while the engine is clearing; the clearing check then
// skips only the rebuilding of the map and page.
VirtualButton::~VirtualButton()
{
    // Whatever happens next, no cell may point at it: a refresh already posted would reach it.
    if (auto* grid = VirtualButtonGrid::getInstanceWithoutCreating())
        grid->forgetButton (this);

    auto* engine = Engine::mainEngine;
    if (engine != nullptr && engine->isClearing)
        return;

    if (auto* manager = VirtualButtonManager::getInstanceWithoutCreating())
        manager->rebuildAddressMap();
    VirtualButtonGrid::postRebuildPage();
}

//==============================================================================
PlaybackButtonTarget VirtualButton::getTarget()
{
    return makeTarget (targetType->getValueDataAsString(), targetId->intValue(), &actionManager);
}

void VirtualButton::press()     { getTarget().press(); }
void VirtualButton::release()   { getTarget().release(); }

String VirtualButton::displayText()
{
    const String custom = customText->stringValue();
    // Custom text replaces the computed text, so the target is not looked up for it.
    return custom.isNotEmpty() ? custom : getTarget().computeText();
}

void VirtualButton::updateStatus (bool forceStatusFeedback)
{
    const int status = getTarget().computeStatus();
    sendTextFeedback (displayText());
    // Text goes out on every call, the status only when it changed or when forced, for instance to
    // bring a receiver up to date.
    if (status != lastStatus || forceStatusFeedback)
        sendStatusFeedback (status);
    lastStatus = status;
}

void VirtualButton::sendTextFeedback (const String& text)     { sendFeedback (text); }
// Sent as a float on the same addresses that carry the text as a string.
void VirtualButton::sendStatusFeedback (int status)           { sendFeedback ((float) status); }

void VirtualButton::sendFeedback (const var& value)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    // Nothing is sent while this button or the whole show is loading.
    if (isCurrentlyLoadingData || (brain != nullptr && brain->isLoading))
        return;
    auto* input = UserInputManager::getInstanceWithoutCreating();
    if (input == nullptr)
        return;

    input->feedback (getOwnAddress(), value, "");
    auto* grid = VirtualButtonGrid::getInstanceWithoutCreating();
    // A button on the page being shown also answers under page 0. With page 2, column 3 and row 1,
    // feedback goes to /virtbutton/2/3/1, and to /virtbutton/0/3/1 as well while page 2 is
    // current.
    if (grid != nullptr && pageNumber->intValue() == grid->getCurrentPage())
        input->feedback (getCurrentPageAddress(), value, "");
}

String VirtualButton::getAddressKey() const
{
    // The order is page, column, row, although the row parameter is created before the column.
    return pageNumber->stringValue() + "/" + colNumber->stringValue() + "/" + rowNumber->stringValue();
}

String VirtualButton::getOwnAddress() const
{
    return "/virtbutton/" + getAddressKey();
}

String VirtualButton::getCurrentPageAddress() const
{
    return "/virtbutton/0/" + colNumber->stringValue() + "/" + rowNumber->stringValue();
}

//==============================================================================
void VirtualButton::refreshVisibleParameters()
{
    const String type = targetType->getValueDataAsString();
    cuelistAction->hideInEditor = type != "cuelist";
    effectAction->hideInEditor = type != "effect";
    carouselAction->hideInEditor = type != "carousel";
    mapperAction->hideInEditor = type != "mapper";
    trackerAction->hideInEditor = type != "tracker";
    actionManager.hideInEditor = type != "actions";
    targetId->hideInEditor = type == "actions";
    const String action = cuelistAction->getValueDataAsString();
    // The cue ID matters only to the two load actions, so it needs both a cuelist target and one
    // of those words.
    cueId->hideInEditor = ! (type == "cuelist" && (action == "load" || action == "loadandgo"));
    customColor->hideInEditor = ! useCustomColor->boolValue();
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void VirtualButton::updateName()
{
    // A name that no longer starts with this prefix was given by hand and is kept. Generated names
    // start with it, such as "VirtualButton p1 c2 r3 Intro", so they go on following the place and
    // text.
    if (! niceName.startsWith ("VirtualButton"))
        return;
    setNiceName ("VirtualButton p" + pageNumber->stringValue() + " c" + colNumber->stringValue() + " r"
                 + rowNumber->stringValue() + " " + customText->stringValue());
}

void VirtualButton::onOwnParameterChangedInternal (Parameter* p)
{
    // A move changes the address, the name and the cell, so it takes all the steps below except
    // the visibility refresh.
    const bool place = p == colNumber || p == pageNumber || p == rowNumber;
    if (p == targetType || p == cuelistAction || p == useCustomColor)
        refreshVisibleParameters();
    if (place)
        if (auto* manager = VirtualButtonManager::getInstanceWithoutCreating())
            manager->rebuildAddressMap();
    if (place || p == customText)
        updateName();
    VirtualButtonGrid::postRebuildPage();
}
