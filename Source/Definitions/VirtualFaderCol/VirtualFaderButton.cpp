#include "VirtualFaderButton.h"
#include "VirtualFaderCol.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;

const ConsoleItemKind VirtualFaderButton::kind { "VirtualFaderButton" };

VirtualFaderButton::VirtualFaderButton (var params)
    : VirtualFaderElement (params, kind, "Write your own text on your button")
{
    auto addAction = [this] (const char* name, void (*options) (EnumParameter&))
    {
        auto* p = new EnumParameter (name, "");
        options (*p);
        addControllable (p);
        return p;
    };
    cuelistAction = addAction ("Cuelist action", PlaybackButtonTarget::addCuelistActionOptions);
    cueId = ParameterFactory::addFloat (*this, "Cue ID", "Insert here the id of the cue you want to load, -1 will prompt the cue choose window",
                                        -1, -1, ParameterFactory::noUpperBound);
    effectAction = addAction ("Effect action", PlaybackButtonTarget::addEffectActionOptions);
    carouselAction = addAction ("Carousel Action", PlaybackButtonTarget::addEffectActionOptions);
    mapperAction = addAction ("Mapper Action", PlaybackButtonTarget::addMapperActionOptions);
    trackerAction = addAction ("Tracker Action", PlaybackButtonTarget::addMapperActionOptions);

    modeParameters[0] = cuelistAction;
    modeParameters[1] = effectAction;
    modeParameters[2] = carouselAction;
    modeParameters[3] = mapperAction;
    modeParameters[4] = trackerAction;
    finishConstruction();
}

VirtualFaderButton::~VirtualFaderButton() = default;

//==============================================================================
PlaybackButtonTarget VirtualFaderButton::getTarget()
{
    const auto effective = getEffectiveTarget();
    PlaybackButtonTarget t;
    t.type = effective.type;
    t.id = effective.id;
    t.cuelistAction = cuelistAction->getValueDataAsString();
    t.effectAction = effectAction->getValueDataAsString();
    t.carouselAction = carouselAction->getValueDataAsString();
    t.mapperAction = mapperAction->getValueDataAsString();
    t.trackerAction = trackerAction->getValueDataAsString();
    t.cueId = cueId->floatValue();
    t.actions = &actionManager;
    return t;
}

void VirtualFaderButton::press()     { act (true); }
void VirtualFaderButton::release()   { act (false); }

void VirtualFaderButton::act (bool down)
{
    if (! findParentColumn())
        return logNoColumn();
    const auto t = getTarget();
    if (down)
        t.press();
    else
        t.release();
}

void VirtualFaderButton::updateStatus (bool force)
{
    if (targetType->getValueDataAsString() == "column" && ! findParentColumn())
        return;
    const int status = getTarget().computeStatus();
    if (status != lastStatus || force)
        sendStatusFeedback (status);
    lastStatus = status;
}

String VirtualFaderButton::displayText (const String& columnType)
{
    const String custom = customText->stringValue();
    if (custom.isNotEmpty())
        return custom;

    const String own = targetType->getValueDataAsString();
    if (own == "column" && columnType.isNotEmpty())
        return getModeWord (columnType);

    // The own target, never the column's: a "Same as column" cell without a valid column target stays empty.
    auto t = getTarget();
    t.type = own;
    t.id = targetId->intValue();
    return t.computeText();
}

void VirtualFaderButton::sendTextFeedback (const String& text)     { sendFeedback (text); }
void VirtualFaderButton::sendStatusFeedback (int status)           { sendFeedback ((double) status); }

void VirtualFaderButton::sendFeedback (const var& value)
{
    if (isCurrentlyLoadingData || ! findParentColumn())
        return;
    const bool above = isAbove();
    sendOnAddresses (above ? "virtabove" : "virtbelow", cachedColumn->pageNumber->intValue(),
                     cachedColumn->colNumber->intValue(), getNumber(), value, "");
}

bool VirtualFaderButton::isAbove()
{
    return findParentColumn() && cachedColumn->aboveButtons.numberOf (this) > 0;
}

int VirtualFaderButton::getNumber()
{
    if (! findParentColumn())
        return 0;
    const int above = cachedColumn->aboveButtons.numberOf (this);
    return above > 0 ? above : cachedColumn->belowButtons.numberOf (this);
}

//==============================================================================
void VirtualFaderButton::refreshOwnVisibleParameters (const String& effectiveType)
{
    const String action = cuelistAction->getValueDataAsString();
    cueId->hideInEditor = ! (effectiveType == "cuelist" && (action == "load" || action == "loadandgo"));
}

void VirtualFaderButton::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == targetType || p == cuelistAction)
        refreshVisibleParameters();
    elementChanged();
}
