/*
 * Turns a button's press or release into an operation on one playback object, and derives the
 * button's status code and text from that object. Each entry point asks a World for the object by
 * type and ID and works on it inside a callback, as a Playable. The console's World wraps the
 * Brain's objects in small adapters and holds the structure lock until the callback returns. The
 * type "actions" never reaches a World: its presses go straight to the ActionManager.
 */
#include "PlaybackButtonTarget.h"
#include "Brain.h"
#include "Definitions/Actions/ActionManager.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Tracker/Tracker.h"

using namespace juce;

/** The Brain's objects behind the table's operations. */
class PlaybackButtonConsoleWorld : public PlaybackButtonTarget::World
{
public:
    // Calls use exactly once on every path, with null when the kind is unknown or the object is
    // not found. The adapter lives on this function's stack, so use must not keep the pointer
    // after it returns.
    void with (const String& kind, int id, const std::function<void (PlaybackButtonTarget::Playable*)>& use) override
    {
        // Held while the object is used: playback objects are deleted under it.
        const BrainStructureLock structure;
        auto* brain = Brain::getInstanceWithoutCreating();
        // ID 0 means that no target is chosen, so it is never looked up.
        if (brain == nullptr || id == 0)
            return use (nullptr);

        if (kind == "cuelist")
        {
            CuelistPlayable p;
            p.c = brain->getCuelistById (id);
            return use (p.c != nullptr ? &p : nullptr);
        }
        if (kind == "effect")
        {
            EffectPlayable p;
            p.e = brain->getEffectById (id);
            return use (p.e != nullptr ? &p : nullptr);
        }
        if (kind == "carousel")
        {
            CarouselPlayable p;
            p.c = brain->getCarouselById (id);
            return use (p.c != nullptr ? &p : nullptr);
        }
        if (kind == "mapper")
        {
            StartStopPlayable<Mapper> p;
            p.o = brain->getMapperById (id);
            return use (p.o != nullptr ? &p : nullptr);
        }
        if (kind == "tracker")
        {
            StartStopPlayable<Tracker> p;
            p.o = brain->getTrackerById (id);
            return use (p.o != nullptr ? &p : nullptr);
        }
        use (nullptr);
    }

private:
    // Goes through the parameter's setValue, so a factor of 2 turns a speed of 30 into 60 and 0.5
    // brings it back. An object without a speed parameter is left alone.
    static void multiply (FloatParameter* speed, float factor)
    {
        if (speed != nullptr)
            speed->setValue (speed->floatValue() * factor);
    }

    // The adapters hold a bare pointer that with() fills in and checks before use runs; their
    // methods therefore use it without a null check.
    struct CuelistPlayable : public PlaybackButtonTarget::Playable
    {
        Cuelist* c = nullptr;

        void userGo() override                              { c->userGo(); }
        void goBack (float d, float f) override             { c->goBack (d, f); }
        void userGoTimed (float d, float f) override        { c->userGoTimed (d, f); }
        // The flag is raised before the go, so that it is already set when go runs; -1 keeps the
        // cuelist's own times.
        void switchOff() override                           { c->wannaOff = true; c->go (nullptr, -1, -1); }
        void toggle() override                              { c->toggle(); }
        void goRandom() override                            { c->goRandom(); }
        void showLoadWindow (bool go) override              { if (go) c->showLoadAndGoWindow(); else c->showLoadWindow(); }
        void setNextCueId (float id) override               { c->nextCueId->setValue (id); }
        void flash (bool on, bool timed, bool swop) override { c->flash (on, timed, swop); }
        String getName() override                           { return c->userName->stringValue(); }

        CuelistState getCuelistState() override
        {
            CuelistState s;
            s.isOn = c->isOn->boolValue();
            s.isChaser = c->isChaser->boolValue();
            {
                // The cue list's lock is held just for the count.
                const ScopedLock sl (c->cues.items.getLock());
                s.cueCount = c->cues.items.size();
            }
            // An ID above 0 in "Next cue ID" wins over the cue chosen by name. With neither,
            // nextCueId stays empty, which cuelistStatus reads as nothing loaded.
            if (c->nextCueId->floatValue() > 0)
                s.nextCueId = c->nextCueId->floatValue();
            else if (auto* next = c->getChosenNextCue())
                s.nextCueId = next->cueId->floatValue();
            // Without a current cue the ID stays empty and the name blank, so computeText adds no
            // second line.
            if (auto* current = c->getCurrentCue())
            {
                s.currentCueId = current->cueId->floatValue();
                s.currentCueName = current->niceName;
            }
            return s;
        }

        std::optional<String> getNameOfCueAfter (float id) override
        {
            if (auto* cue = c->getCueAfterId (id))
                return cue->niceName;
            return std::nullopt;
        }
    };

    struct EffectPlayable : public PlaybackButtonTarget::Playable
    {
        Effect* e = nullptr;

        void start() override                               { e->userStart (-1); }
        void stop() override                                { e->stop (-1); }
        void flash (bool on, bool, bool swop) override      { e->flash (on, swop); }
        void tapTempo() override                            { e->tapTempo(); }
        void multiplySpeed (float factor) override          { multiply (e->speed, factor); }
        bool isRunning() override                           { return e->isOn.load(); }
        String getName() override                           { return e->userName->stringValue(); }
    };

    struct CarouselPlayable : public PlaybackButtonTarget::Playable
    {
        Carousel* c = nullptr;

        void start() override                               { c->start (-1); }
        void stop() override                                { c->stop (-1); }
        void flash (bool on, bool, bool swop) override      { c->flash (on, swop); }
        void tapTempo() override                            { c->tapTempo(); }
        void multiplySpeed (float factor) override          { multiply (c->speed, factor); }
        bool isRunning() override                           { return c->isOn.load(); }
        String getName() override                           { return c->userName->stringValue(); }
    };

    /** Mappers and trackers: start, stop and their running state. */
    template <class T>
    struct StartStopPlayable : public PlaybackButtonTarget::Playable
    {
        T* o = nullptr;

        void start() override                               { o->start(); }
        void stop() override                                { o->stop(); }
        bool isRunning() override                           { return o->isRunning(); }
        String getName() override                           { return o->userName->stringValue(); }
    };
};

PlaybackButtonTarget::World& PlaybackButtonTarget::console()
{
    // Built on the first call and shared by all buttons; it has no data members, so calls share no
    // state through it.
    static PlaybackButtonConsoleWorld world;
    return world;
}

//==============================================================================
void PlaybackButtonTarget::press (World& world) const      { act (world, true); }
void PlaybackButtonTarget::release (World& world) const    { act (world, false); }

void PlaybackButtonTarget::act (World& world, bool down) const
{
    if (type == "actions")
    {
        // Generic actions get 1 on the press and 0 on the release, whatever the ID is.
        if (actions != nullptr)
            actions->setValueAllNoOrigin (down ? 1 : 0);
        return;
    }

    world.with (type, id, [this, down] (Playable* p)
    {
        // With no object behind the ID, the press or release is dropped.
        if (p == nullptr)
            return;
        if (type == "cuelist")
            actOnCuelist (*p, down);
        else
            actOnRunning (*p, actionFor (type), down);
    });
}

void PlaybackButtonTarget::actOnCuelist (Playable& p, bool down) const
{
    // The word is the data of the "Cuelist action" option, not its display key; a word without a
    // branch here does nothing.
    const String& a = cuelistAction;

    // Flashes and swops follow the button; everything else happens on the press.
    if (a == "flash")           return p.flash (down, false, false);
    if (a == "swop")            return p.flash (down, false, true);
    if (a == "flashtimed")      return p.flash (down, true, false);
    if (a == "swoptimed")       return p.flash (down, true, true);
    // From here on a release is ignored; otherwise "go" would fire twice for each click and
    // "toggle" would undo itself.
    if (! down)
        return;

    if (a == "go")                  p.userGo();
    else if (a == "goback")         p.goBack (-1, -1);
    else if (a == "goinstant")      p.userGoTimed (0, 0);
    else if (a == "gobackinstant")  p.goBack (0, 0);
    else if (a == "off")            p.switchOff();
    else if (a == "toggle")         p.toggle();
    else if (a == "gorandom")       p.goRandom();
    else if (a == "load" || a == "loadandgo")
    {
        const bool andGo = a == "loadandgo";
        // -1 asks the user for the cue instead of loading one. The exact comparison works because
        // a float holds -1 exactly.
        if (cueId == -1.0f)
            return p.showLoadWindow (andGo);
        // The next cue is set before the go, which is meant to run to it: with cue ID 12.5,
        // "loadandgo" sets 12.5 and then calls userGo, while "load" stops after the first step.
        p.setNextCueId (cueId);
        if (andGo)
            p.userGo();
    }
}

// Serves effects, carousels, mappers and trackers. The two flash words need the release as well,
// to end what the press began.
void PlaybackButtonTarget::actOnRunning (Playable& p, const String& a, bool down) const
{
    if (a == "flash")   return p.flash (down, false, false);
    if (a == "swop")    return p.flash (down, false, true);
    if (! down)
        return;

    // An empty word, as actionFor returns for an action the kind lacks, matches no branch and does
    // nothing.
    if (a == "start")               p.start();
    else if (a == "stop")           p.stop();
    else if (a == "toggle")         { if (p.isRunning()) p.stop(); else p.start(); }
    else if (a == "taptempo")       p.tapTempo();
    else if (a == "doublespeed")    p.multiplySpeed (2.0f);
    else if (a == "halfspeed")      p.multiplySpeed (0.5f);
}

String PlaybackButtonTarget::actionFor (const String& kind) const
{
    if (kind == "effect")       return effectAction;
    if (kind == "carousel")     return carouselAction;
    // Mappers and trackers know start, stop and toggle only.
    const String& a = kind == "mapper" ? mapperAction : trackerAction;
    // Words outside these three become empty, so flash, tempo and speed operations never reach a
    // mapper or tracker.
    return a == "start" || a == "stop" || a == "toggle" ? a : String();
}

//==============================================================================
// Status codes:
//   0 no target          1 running (cuelist on, nothing loaded)     2 stopped (cuelist off, nothing loaded)
//   3 cuelist on, a next cue loaded          4 cuelist off, a next cue loaded
//   5 generic actions    6 load button whose cue is current         7 load button whose cue is loaded next
int PlaybackButtonTarget::computeStatus (World& world) const
{
    // Answered before the lookup, since generic actions have no object to find.
    if (type == "actions")
        return 5;

    // Stays 0 when the callback gets null. Capturing it by reference relies on with() running the
    // callback before it returns.
    int status = 0;
    world.with (type, id, [this, &status] (Playable* p)
    {
        if (p == nullptr)
            return;
        if (type == "cuelist")
            status = cuelistStatus (p->getCuelistState(), isLoadAction(), cueId);
        else
            status = p->isRunning() ? 1 : 2;
    });
    return status;
}

// Checks the loaded cue before the current one, so 7 wins over 6. For a load button with cue ID 5
// on a running cuelist: next 5 gives 7 even if 5 is also current; next 6 and current 5 gives 6;
// next 6 and current 3 gives 3. A button with another action gets only 1 to 4.
int PlaybackButtonTarget::cuelistStatus (Playable::CuelistState s, bool loadAction, float cueId)
{
    const bool hasNext = s.nextCueId.has_value();
    // The IDs must be equal as floats; a nearby cue does not count.
    if (loadAction && hasNext && *s.nextCueId == cueId)
        return 7;
    if (s.isOn)
    {
        if (loadAction && s.currentCueId.has_value() && *s.currentCueId == cueId)
            return 6;
        return hasNext ? 3 : 1;
    }
    return hasNext ? 4 : 2;
}

String PlaybackButtonTarget::computeText (World& world) const
{
    // Generic actions and an unset ID give no text, without taking the lock.
    if (type == "actions" || id == 0)
        return {};

    String text;
    world.with (type, id, [this, &text] (Playable* p)
    {
        if (p == nullptr)
            return;
        text = p->getName();
        if (type != "cuelist")
            return;

        const auto s = p->getCuelistState();
        // A chaser, or a cuelist with at most one cue, shows its name alone.
        if (s.isChaser || s.cueCount <= 1)
            return;
        if (isLoadAction())
        {
            // The prompt value -1 names no cue. Otherwise the line shows the first cue at or after
            // the ID: with cues 4 and 5, a cue ID of 4.5 shows the name of cue 5.
            if (cueId >= 0)
                if (auto name = p->getNameOfCueAfter (cueId))
                    text << "\n" << *name;
        }
        else if (s.currentCueId.has_value())
        {
            text << "\n" << s.currentCueName;
        }
    });
    return text;
}

//==============================================================================
void PlaybackButtonTarget::addCuelistActionOptions (EnumParameter& p)
{
    // The first element spells out std::pair so that the list's element type can be deduced. The
    // second word of each pair is what actOnCuelist compares, so a new option needs a branch there
    // too.
    for (auto [key, data] : { std::pair { "Go", "go" }, { "Go back", "goback" }, { "Go instant", "goinstant" },
                              { "Go back instant", "gobackinstant" }, { "Off", "off" }, { "Toggle", "toggle" },
                              { "Flash", "flash" }, { "Swop", "swop" }, { "Timed flash", "flashtimed" },
                              { "Timed swop", "swoptimed" }, { "Load", "load" }, { "Load and Go", "loadandgo" },
                              { "Go random", "gorandom" } })
        p.addOption (key, data);
}

void PlaybackButtonTarget::addEffectActionOptions (EnumParameter& p)
{
    // The data words have to match the branches of actOnRunning.
    for (auto [key, data] : { std::pair { "Start", "start" }, { "Stop", "stop" }, { "Toggle", "toggle" },
                              { "Flash", "flash" }, { "Swop", "swop" }, { "Tap tempo", "taptempo" },
                              { "Double Speed", "doublespeed" }, { "Half Speed", "halfspeed" } })
        p.addOption (key, data);
}

void PlaybackButtonTarget::addMapperActionOptions (EnumParameter& p)
{
    // actionFor lets only these three words through, so a new option has to be added there as
    // well.
    for (auto [key, data] : { std::pair { "Start", "start" }, { "Stop", "stop" }, { "Toggle", "toggle" } })
        p.addOption (key, data);
}
