/*
 * Creates the action parameters of a playback button and later turns their current values into a
 * PlaybackButtonTarget. addPlaybackButtonParameters has to run before makeTarget, which uses the
 * parameter pointers without a null check.
 */
#include "PlaybackButtonParameters.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;

void PlaybackButtonParameters::addPlaybackButtonParameters (ControllableContainer& button)
{
    // Fills in the options before the parameter joins the button, so the container never holds it
    // without them.
    auto addAction = [&button] (const char* name, void (*options) (EnumParameter&))
    {
        auto* p = new EnumParameter (name, "");
        options (*p);
        button.addControllable (p);
        return p;
    };
    cuelistAction = addAction ("Cuelist action", PlaybackButtonTarget::addCuelistActionOptions);
    cueId = ParameterFactory::addFloat (button, "Cue ID", "Insert here the id of the cue you want to load, -1 will prompt the cue choose window",
                                        -1, -1, ParameterFactory::noUpperBound);
    effectAction = addAction ("Effect action", PlaybackButtonTarget::addEffectActionOptions);
    // Carousels share the effects' option list, and trackers below share the mappers'.
    carouselAction = addAction ("Carousel Action", PlaybackButtonTarget::addEffectActionOptions);
    mapperAction = addAction ("Mapper Action", PlaybackButtonTarget::addMapperActionOptions);
    trackerAction = addAction ("Tracker Action", PlaybackButtonTarget::addMapperActionOptions);
}

PlaybackButtonTarget PlaybackButtonParameters::makeTarget (const String& type, int id, ActionManager* actions) const
{
    // The words and numbers are a snapshot: later edits don't reach this target, whereas actions
    // stays a pointer to the button's own manager.
    PlaybackButtonTarget t;
    t.type = type;
    t.id = id;
    t.cuelistAction = cuelistAction->getValueDataAsString();
    t.effectAction = effectAction->getValueDataAsString();
    t.carouselAction = carouselAction->getValueDataAsString();
    t.mapperAction = mapperAction->getValueDataAsString();
    t.trackerAction = trackerAction->getValueDataAsString();
    t.cueId = cueId->floatValue();
    t.actions = actions;
    return t;
}
