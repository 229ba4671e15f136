/*
 * Runs the life of a fading playback: its parameter groups, starts, stops, flashes and reactions
 * to edits. A fade is stored as a window of clock times, from which fadeFrom works out the level;
 * killAtFadeOutEnd switches the item off after a fade-out. A kind must add its parameter groups
 * before anything starts, stops or edits it, because those paths use the pointers unchecked.
 */
#include "FadingPlaybackItem.h"
#include "Brain.h"
#include "Definitions/Common/ParameterFactory.h"
#include "Definitions/Common/IdTitle.h"

using namespace juce;
using namespace ParameterFactory;

FadingPlaybackItem::FadingPlaybackItem (var params, const ConsoleItemKind& k)
    : ConsolePlaybackItem (params, k)
{
    // Built with the enabled parameter, then without the toggle in views;
    // the title is derived from "ID" and "Name".
    canBeDisabled = false;
    userCanRename = false;
    saveAndLoadRecursiveData = true;
    dataType = k.typeName;
}

FadingPlaybackItem::~FadingPlaybackItem() = default;

void FadingPlaybackItem::addLayerParameter()
{
    layerId = addInteger (*this, "Layer", "Higher layer, higer priority", 1, 1);
    // Copied into the atomic that getLayer reads; later edits are copied by
    // onOwnParameterChangedInternal.
    layer = layerId->intValue();
}

void FadingPlaybackItem::addSwitchParameters (const char* isOnText, const char* startText, const char* stopText)
{
    isOnParam = addBoolParameter ("is ON", isOnText, false, false);
    // The running state is not saved with the item.
    isOnParam->savable = false;
    startBtn = addTrigger ("Start", startText);
    stopBtn = addTrigger ("Stop", stopText);
}

void FadingPlaybackItem::addMasterParameters (const char* autoStartText, const char* sizeText, const char* flashText)
{
    autoStartAndStop = addBoolParameter ("Auto Start / Stop", autoStartText, true);
    sizeValue = addFloat (*this, "Size", sizeText, 1, 0, 1);
    flashValue = addFloat (*this, "Flash", flashText, 1, 0, 1);
}

void FadingPlaybackItem::addFadeParameters()
{
    fadeInTime = addFloat (*this, "Fade in", "Fade in time in seconds", 0, 0);
    fadeOutTime = addFloat (*this, "Fade out", "Fade out time in seconds", 0, 0);
}

void FadingPlaybackItem::addSoloPoolParameter()
{
    soloPool = addInteger (*this, "Solo pool", "If greater than zero, only one element can be activated at a time with this number", 0, 0);
}

//==============================================================================
void FadingPlaybackItem::userStart (float fadeTime)
{
    // Set before the start, so that a flash release from then on finds it and leaves the playback
    // running.
    userStarted = true;
    start (fadeTime);
}

void FadingPlaybackItem::start (float fadeTime)
{
    const BrainStructureLock structure;
    if (isDeleting)
        return;
    const double now = clock();
    // Read before the fade times are overwritten, since the level is derived from them.
    const float level = getFadeLevel (now);

    lastUpdateTime = now;
    fadeOutEnd = 0;
    fadeOutStart = 0;

    // Exactly -1 asks for the item's own "Fade in"; an explicit 0 starts at full level.
    if (fadeTime == -1.0f)
        fadeTime = fadeInTime->floatValue();

    // The window is shifted back to match the current level. At clock 10000, a 4 s fade resumed at
    // 0.25 runs from 9000 to 13000, leaving 3 s. At level 1 it ends now, so the level stays full.
    if (fadeTime > 0)
    {
        // Resumes from the level reached, an interrupted fade-out's for instance.
        const double begin = now - (double) (fadeTime * level * 1000.0f);
        fadeInStart = begin;
        fadeInEnd = begin + (double) (fadeTime * 1000.0f);
    }
    else
    {
        fadeInStart = 0;
        fadeInEnd = 0;
    }

    // isOn stays true during a fade-out, so a start then takes the startedAgain path.
    if (! isOn)
    {
        isOn = true;
        isOnParam->setValue (true);
        switchedOn();
    }
    else
    {
        startedAgain();
    }

    if (soloPool->intValue() > 0)
        if (auto* brain = Brain::getInstanceWithoutCreating())
            soloPoolStarted (*brain);
}

void FadingPlaybackItem::stop (float fadeTime)
{
    const BrainStructureLock structure;
    const double now = clock();
    const float level = getFadeLevel (now);

    fadeInEnd = 0;
    fadeInStart = 0;
    lastUpdateTime = now;

    if (fadeTime == -1.0f)
        fadeTime = fadeOutTime->floatValue();

    // The mirror of start: at clock 10000, a 4 s fade from level 0.75 runs from 9000 to 13000. The
    // item stays on meanwhile; without a fade it is killed at once.
    if (fadeTime > 0)
    {
        const double begin = now - (double) ((1.0f - level) * fadeTime * 1000.0f);
        fadeOutStart = begin;
        fadeOutEnd = begin + (double) (fadeTime * 1000.0f);
    }
    else
    {
        kill();
    }
}

// stop calls this while holding the structure lock, so the lock must allow the same thread to take
// it again. Zeroing fadeOutEnd also keeps killAtFadeOutEnd from firing again.
void FadingPlaybackItem::kill()
{
    const BrainStructureLock structure;
    userStarted = false;
    isOn = false;
    isOnParam->setValue (false);
    detachFromChannels();
    fadeInStart = 0;
    fadeOutStart = 0;
    fadeInEnd = 0;
    fadeOutEnd = 0;
}

void FadingPlaybackItem::flash (bool on, bool swop)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    if (on)
    {
        // Uses start rather than userStart: userStarted stays false, so the release knows that
        // only the flash started the item and calls flashEnded.
        if (! isOn)
            start (0);
        flashing = true;
        if (swop)
        {
            swopping = true;
            if (brain != nullptr)
                setSwoppedInBrain (*brain, true);
        }
        return;
    }

    flashing = false;
    // The exchange lets one release alone undo the swop, and a flash without swop leaves the
    // Brain's swop state untouched.
    if (swopping.exchange (false) && brain != nullptr)
        setSwoppedInBrain (*brain, false);
    if (! userStarted)
        flashEnded();
}

void FadingPlaybackItem::mirrorLevels()
{
    // masterLevel reads these atomics instead of the parameters, so a changed master takes effect
    // there only after this call.
    sizeLevel.store (sizeWithMultipliers(), std::memory_order_relaxed);
    flashLevel.store (flashValue->floatValue(), std::memory_order_relaxed);
}

//==============================================================================
void FadingPlaybackItem::updateNiceName()
{
    reorderList();
    setNiceName (String (id->intValue()) + " - " + userName->stringValue());
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualPagesChanged = true;
}

void FadingPlaybackItem::onRenamedInternal()
{
    // The list may make a title unique while two items swap IDs: it gives way to "ID - Name".
    idtitle::restore (*this);
}

void FadingPlaybackItem::onOwnParameterChangedInternal (Parameter* p)
{
    auto* brain = Brain::getInstanceWithoutCreating();

    if (p == id && brain != nullptr)
    {
        // Titled first: the holder the swap renames then never meets this item's old title.
        updateNiceName();
        registerWithBrain (*brain, true);
    }

    if (p == isOnParam && brain != nullptr)
    {
        brain->virtualFaderButtonsChanged = true;
        brain->virtualButtonsChanged = true;
        markGridChanged (*brain);
    }

    // Also covers an "ID" edited while there is no Brain, when the branch above is skipped.
    if (p == userName || p == id)
        updateNiceName();

    // Bundles take their pool members anew.
    if (p == soloPool && brain != nullptr)
        brain->registryChangeTime = Time::getMillisecondCounterHiRes();

    if (p == layerId)
        layer = layerId->intValue();

    if (p == flashValue)
        mirrorLevels();

    if (p == sizeValue)
    {
        const float size = sizeValue->floatValue();
        // Only leaving 0 starts the item: 0 to 0.5 does, but 0.5 to 0.8 after a manual stop does
        // not. Reaching 0 kills it without a fade.
        if (autoStartAndStop->boolValue())
        {
            // Data loaded into the item (a paste, an import, an undo) never starts it.
            const bool loading = isCurrentlyLoadingData || (brain != nullptr && brain->isLoading);
            if (isOn && size == 0)
                kill();
            else if (! isOn && size > 0 && lastSize == 0 && ! loading)
                userStart (0);
        }
        // Updated even when nothing was started, as during loading, so the next edit is compared
        // with the real previous size.
        lastSize = size;
        sizeOrigin.commit();
        mirrorLevels();
        if (brain != nullptr)
            brain->virtualFadersChanged = true;
    }
}

void FadingPlaybackItem::onOwnTriggerFired (Trigger* t)
{
    // -1 makes both buttons use the item's own fade times.
    if (t == startBtn)
        userStart (-1);
    else if (t == stopBtn)
        stop (-1);
}
