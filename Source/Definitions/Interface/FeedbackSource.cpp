/*
 * Gives a feedback item its source parameters and turns their values into the text key under which
 * reports are looked up. The source type decides both which values enter the key and which
 * parameters the inspector shows. addParameters has to run before the other methods, since they
 * read the pointers it fills in.
 */
#include "FeedbackSource.h"

using namespace juce;

namespace
{
    IntParameter* addInt (ControllableContainer& cc, const String& name, const String& description, int value)
    {
        return static_cast<IntParameter*> (cc.addControllable (new IntParameter (name, description, value)));
    }
}

void FeedbackSource::addParameters (ControllableContainer& item)
{
    sourceType = static_cast<EnumParameter*> (item.addControllable (new EnumParameter ("Source type", "Source data for this feedback")));
    // Each option carries its Kind as data, which getKind casts back, so the labels can change
    // without affecting the keys.
    sourceType->addOption ("Virtual fader", virtualFader)
        ->addOption ("Virtual rotary", virtualRotary)
        ->addOption ("Virtual fader above button", virtualFaderAbove)
        ->addOption ("Virtual fader below button", virtualFaderBelow)
        ->addOption ("Virtual button", virtualButton)
        ->addOption ("Encoder", encoder)
        ->addOption ("Grand Master", grandMaster)
        ->addOption ("Black out", blackOut)
        ->addOption ("Midi lock", midiLock)
        ->addOption ("Blind", blind)
        ->addOption ("Highlight", highlight);

    sourceId = addInt (item, "Source ID", "ID of the source", 0);
    sourcePage = addInt (item, "Source Page", "Source page, 0 means current page", 0);
    onlyIfCurrentPage = item.addBoolParameter ("Only if current page", "if checked, the feedback will trigger only if the selected page if the current page", false);
    sourceCol = addInt (item, "Source Column", "Source Column", 1);
    sourceRow = addInt (item, "Source Row", "Source Row", 1);
    sourceNumber = addInt (item, "Source Number", "Source number", 1);
}

FeedbackSource::Kind FeedbackSource::getKind()
{
    return (Kind) (int) sourceType->getValueData();
}

String FeedbackSource::getLookupKey()
{
    const String page (sourcePage->intValue());
    const String col (sourceCol->intValue());
    const String row (sourceRow->intValue());
    const String number (sourceNumber->intValue());

    // The order of the parts matters, because the lookup compares whole strings. A virtual button
    // on page 1, column 3, row 2 gives "/virtbutton/1/3/2", column before row. Page 0 is written
    // as 0 and is not turned into the current page here.
    switch (getKind())
    {
        case virtualFader:      return "/virtfader/" + page + "/" + col;
        case virtualRotary:     return "/virtrotary/" + page + "/" + col + "/" + number;
        case virtualFaderAbove: return "/virtabove/" + page + "/" + col + "/" + number;
        case virtualFaderBelow: return "/virtbelow/" + page + "/" + col + "/" + number;
        case virtualButton:     return "/virtbutton/" + page + "/" + col + "/" + row;
        case encoder:           return "/encoder/" + number;
        case grandMaster:       return "/grandmaster";
        case blackOut:          return "/blackout";
        case midiLock:          return "/midilock";
        case blind:             return "/blind";
        case highlight:         return "/highlight";
        default:                return {};
    }
}

void FeedbackSource::refreshVisibility()
{
    const auto k = getKind();
    const bool global = k == encoder || k == grandMaster || k == blackOut;

    // No kind puts the source ID in its key, so it is hidden for all of them.
    sourceId->hideInEditor = true;
    sourcePage->hideInEditor = global;
    sourceCol->hideInEditor = global;
    // This depends on the page as well as the kind: for a virtual fader it shows with page 2 and
    // hides with page 0. That is why changesVisibility also watches sourcePage.
    onlyIfCurrentPage->hideInEditor = global || sourcePage->intValue() == 0;
    // Row and number are shown for just the kinds whose key contains them, so a change in
    // getLookupKey has to be matched here.
    sourceRow->hideInEditor = k != virtualButton;
    sourceNumber->hideInEditor = ! (k == virtualRotary || k == virtualFaderAbove || k == virtualFaderBelow || k == encoder);
}
