/*
 * Carries a fader column button's presses to its playback target and reports its text and status
 * back out. press and release both go through act, which resolves the target anew, so a changed
 * setting applies from the next event. Text and status share sendFeedback, which takes page,
 * column and number from the parent column at the moment of sending. The column grid drives
 * updateStatus and then reads lastStatus to colour the cell.
 */
#include "VirtualFaderButton.h"
#include "VirtualFaderCol.h"

using namespace juce;

const ConsoleItemKind VirtualFaderButton::kind { "VirtualFaderButton" };

VirtualFaderButton::VirtualFaderButton (var params)
    : VirtualFaderElement (params, kind, "Write your own text on your button")
{
    addPlaybackButtonParameters (*this);
    finishConstruction ({ cuelistAction, effectAction, carouselAction, mapperAction, trackerAction });
}

VirtualFaderButton::~VirtualFaderButton() = default;

//==============================================================================
PlaybackButtonTarget VirtualFaderButton::getTarget()
{
    const auto effective = getEffectiveTarget();
    return makeTarget (effective.type, effective.id, &actionManager);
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
    // A button set to "column" has no target to ask without its column; leaving here also keeps
    // lastStatus as it was.
    if (targetType->getValueDataAsString() == "column" && ! findParentColumn())
        return;
    const int status = getTarget().computeStatus();
    if (status != lastStatus || force)
        sendStatusFeedback (status);
    lastStatus = status;
}

String VirtualFaderButton::displayText (const String& columnType)
{
    return cellText (columnType, [this] { return getTarget(); });
}

void VirtualFaderButton::sendTextFeedback (const String& text)     { sendFeedback (text); }
void VirtualFaderButton::sendStatusFeedback (int status)           { sendFeedback ((double) status); }

void VirtualFaderButton::sendFeedback (const var& value)
{
    // findParentColumn has to succeed before cachedColumn is used below. Nothing is sent while
    // data is loading.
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
    // Only a number above 0 counts as found in the above list; otherwise the below list answers.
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
    // cuelistAction matters too, because the cue ID field shows only for a cuelist with "load" or
    // "loadandgo".
    if (p == targetType || p == cuelistAction)
        refreshVisibleParameters();
    elementChanged();
}
