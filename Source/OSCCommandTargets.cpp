/*
 * Carries OSC commands to the console's live objects. A caller asks ConsoleTargets for a playback
 * object by kind and ID; it looks the object up in the Brain, points a small adapter at it and
 * hands out that adapter, whose calls go straight through to the object. Keypad words, the grand
 * master, the grids and the encoders need no adapter: ConsoleTargets finds their singleton on each
 * call, and a command whose singleton is missing is dropped. Nothing found is kept for later
 * messages, so an object's removal needs no notice here.
 */
#include "OSCCommandTargets.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Bundle/Bundle.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Mapper/Mapper.h"
#include "Definitions/Tracker/Tracker.h"
#include "Definitions/VirtualButton/VirtualButtonGrid.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "UI/InputPanel.h"
#include "Definitions/Encoders/Encoders.h"
#include <map>

using namespace juce;

namespace
{
    // Forwards without testing the pointer: getCuelist hands this adapter out only after it has
    // found a cuelist, so calls are valid only through a pointer that getCuelist returned.
    class ConsoleCuelist : public OSCCommandTargets::CuelistTarget
    {
    public:
        Cuelist* cuelist = nullptr;

        void setNextCueId (float cueId) override            { cuelist->nextCueId->setValue (cueId); }
        void userGo() override                              { cuelist->userGo(); }
        // The two -1 arguments stand for "no time given", which leaves the cues' own times in
        // force.
        void goBack() override                              { cuelist->goBack (-1, -1); }
        void goRandom() override                            { cuelist->goRandom(); }
        void off() override                                 { cuelist->off(); }
        void kill() override                                { cuelist->kill(); }
        void toggle() override                              { cuelist->toggle(); }
        void loadRandom() override                          { cuelist->loadRandom(); }
        void tapTempo() override                            { cuelist->tapTempo(); }
        void flash (bool on, bool useTimings, bool swop) override { cuelist->flash (on, useTimings, swop); }

        void showLoadWindow (bool goAfterLoad) override
        {
            if (goAfterLoad)
                cuelist->showLoadAndGoWindow();
            else
                cuelist->showLoadWindow();
        }

        FloatParameter* getLevel (Level level) override
        {
            // No default case, so a compiler can warn when a Level is added without a parameter
            // here; the null after the switch covers a value outside the enum.
            switch (level)
            {
                case Level::htp:            return cuelist->htpLevel;
                case Level::ltp:            return cuelist->ltpLevel;
                case Level::flash:          return cuelist->flashLevel;
                case Level::chaserSpeed:    return cuelist->chaserSpeed;
            }
            return nullptr;
        }
    };

    /** An effect or a carousel: the two kinds share their verbs. */
    template <class Playback>
    class ConsolePlayback : public OSCCommandTargets::EffectTarget
    {
    public:
        // Set by getEffect before the adapter is handed out. Playback must offer the member names
        // used below, or the template does not compile for it.
        Playback* target = nullptr;

        void userStart() override                   { target->userStart (-1); }
        void stop() override                        { target->stop (-1); }
        void tapTempo() override                    { target->tapTempo(); }
        void flash (bool on, bool swop) override    { target->flash (on, swop); }

        FloatParameter* getLevel (Level level) override
        {
            // Level has just two values, so whatever is not size is speed; a third value would
            // need its own case here.
            return level == Level::size ? target->sizeValue : target->speed;
        }
    };

    // One adapter for two unrelated classes. getMapper sets both pointers on every call and leaves
    // at most one non-null; the methods test mapper first, so a mapper pointer left from an
    // earlier call would take the commands meant for a tracker.
    class ConsoleMapper : public OSCCommandTargets::MapperTarget
    {
    public:
        Mapper* mapper = nullptr;
        Tracker* tracker = nullptr;

        void start() override                       { if (mapper != nullptr) mapper->start(); else tracker->start(); }
        void stop() override                        { if (mapper != nullptr) mapper->stop(); else tracker->stop(); }
        FloatParameter* getSize() override          { return mapper != nullptr ? mapper->sizeValue : tracker->sizeValue; }
        void setTargetPosition (float x, float y, float z) override
        {
            // For a mapper this pointer is null and the position is ignored, as in the base class.
            if (tracker != nullptr)
                tracker->targetPosition->setVector (x, y, z);
        }
    };

    // Like the cuelist adapter, usable only once getBundle has found its object. The -1 in start
    // and stop gives no fade time, so each member keeps its own.
    class ConsoleBundle : public OSCCommandTargets::BundleTarget
    {
    public:
        Bundle* bundle = nullptr;

        void start() override                       { bundle->start (-1); }
        void stop() override                        { bundle->stop (-1); }
        void tapTempo() override                    { bundle->tapTempo(); }
        void setSize (float v, bool size, bool htp, bool ltp, bool flash) override
                                                    { bundle->setSize (v, size, htp, ltp, flash); }
        void setSpeed (float speed) override        { bundle->setSpeed (speed, true); }
        void flash (bool on, bool useTimings, bool swop) override { bundle->flash (on, useTimings, swop); }
        void multiplySpeed (float factor) override  { bundle->multiplySpeed (factor); }
    };

    // Holds one adapter per target type and aims it afresh at each lookup, so a returned pointer
    // is good only until the next call of the same getter. After getCuelist (3) and then
    // getCuelist (5), both results are the same adapter and both act on cuelist 5. The caller must
    // not delete it.
    class ConsoleTargets : public OSCCommandTargets
    {
    public:
        bool exists (Kind kind, int id) override
        {
            // Asking must not bring a Brain into being, for instance during shutdown; without one,
            // no ID exists.
            auto* brain = Brain::getInstanceWithoutCreating();
            if (brain == nullptr)
                return false;

            switch (kind)
            {
                case Kind::cuelist:     return brain->getCuelistById (id) != nullptr;
                case Kind::effect:      return brain->getEffectById (id) != nullptr;
                case Kind::carousel:    return brain->getCarouselById (id) != nullptr;
                case Kind::mapper:      return brain->getMapperById (id) != nullptr;
                case Kind::tracker:     return brain->getTrackerById (id) != nullptr;
                case Kind::bundle:      return brain->getBundleById (id) != nullptr;
            }
            return false;
        }

        CuelistTarget* getCuelist (int id) override
        {
            auto* brain = Brain::getInstanceWithoutCreating();
            cuelist.cuelist = brain != nullptr ? brain->getCuelistById (id) : nullptr;
            return cuelist.cuelist != nullptr ? &cuelist : nullptr;
        }

        EffectTarget* getEffect (Kind kind, int id) override
        {
            auto* brain = Brain::getInstanceWithoutCreating();
            if (brain == nullptr)
                return nullptr;
            // Effects and carousels have separate adapters, so looking up a carousel does not
            // redirect an effect obtained just before.
            if (kind == Kind::carousel)
            {
                carousel.target = brain->getCarouselById (id);
                return carousel.target != nullptr ? &carousel : nullptr;
            }
            // A kind that is neither effect nor carousel ends here as null, even if the ID is in
            // use for that kind.
            effect.target = kind == Kind::effect ? brain->getEffectById (id) : nullptr;
            return effect.target != nullptr ? &effect : nullptr;
        }

        MapperTarget* getMapper (Kind kind, int id) override
        {
            auto* brain = Brain::getInstanceWithoutCreating();
            // The && binds tighter than the ?:, so each line reads "if there is a Brain and the
            // kind fits, look up, else null". For Kind::tracker and ID 4 the mapper pointer is
            // cleared and only tracker 4 is sought.
            mapper.mapper = brain != nullptr && kind == Kind::mapper ? brain->getMapperById (id) : nullptr;
            mapper.tracker = brain != nullptr && kind == Kind::tracker ? brain->getTrackerById (id) : nullptr;
            return mapper.mapper != nullptr || mapper.tracker != nullptr ? &mapper : nullptr;
        }

        BundleTarget* getBundle (int id) override
        {
            auto* brain = Brain::getInstanceWithoutCreating();
            bundle.bundle = brain != nullptr ? brain->getBundleById (id) : nullptr;
            return bundle.bundle != nullptr ? &bundle : nullptr;
        }

        void keyWord (const String& word) override
        {
            if (auto* input = UserInputManager::getInstance())
                input->processInput (word);
        }

        FloatParameter* getGrandMaster() override
        {
            auto* panel = InputPanel::getInstance();
            return panel != nullptr ? panel->grandMaster : nullptr;
        }

        void virtualButton (int page, int column, int row, float value) override
        {
            auto* grid = VirtualButtonGrid::getInstanceWithoutCreating();
            // Page 0 is resolved at the moment of the call: with the grid showing page 3 the value
            // goes to page 3, and with no grid to page 1. Other pages pass unchanged.
            if (page == 0)
                page = grid != nullptr ? grid->getCurrentPage() : 1;
            if (auto* manager = VirtualButtonManager::getInstanceWithoutCreating())
                manager->setButtonValue (page, column, row, value, "");
        }

        void virtualFaderPart (FaderPart part, int page, int column, int number, float value) override
        {
            auto* manager = VirtualFaderColManager::getInstanceWithoutCreating();
            if (manager == nullptr)
                return;
            // The shown page comes from a static function, so no grid instance has to be checked
            // here.
            if (page == 0)
                page = VirtualFaderColGrid::getShownPage();
            if (part == FaderPart::above)
                manager->setAboveButtonValue (page, column, number, value, "");
            else if (part == FaderPart::below)
                manager->setBelowButtonValue (page, column, number, value, "");
            else
                manager->setRotaryValue (page, column, number, value, "", 0, false);
        }

        void virtualFader (int page, int column, float value) override
        {
            // The same rule for page 0 as for the other fader parts.
            if (auto* manager = VirtualFaderColManager::getInstanceWithoutCreating())
                manager->setFaderValue (page == 0 ? VirtualFaderColGrid::getShownPage() : page, column, value, "", 0, false);
        }

        void encoderWord (const String& word) override
        {
            auto* e = Encoders::getInstanceWithoutCreating();
            if (e == nullptr)
                return;
            // These two are switches with a state, not triggers: each arrival flips the button, so
            // sending "hl" twice restores it. They are handled before the table, which can hold
            // only Trigger members.
            if (word == "hl" || word == "blind")
            {
                auto* b = word == "hl" ? e->hlBtn : e->blindBtn;
                b->setValue (! b->boolValue());
                return;
            }
            // Built once, on the first call that gets here. It stores which member to use, not a
            // button's address, so it stays right if the Encoders object is deleted and made
            // again.
            static const std::map<String, Trigger* Encoders::*> triggers {
                { "mode", &Encoders::valThruBtn }, { "encoderrange", &Encoders::rangeBtn },
                { "numbersornames", &Encoders::verboseBtn }, { "littlemoveleft", &Encoders::moveLeftBtn },
                { "littlemoveright", &Encoders::moveRightBtn }, { "bigmoveleft", &Encoders::moveLeftBigBtn },
                { "bigmoveright", &Encoders::moveRightBigBtn }, { "commanddown", &Encoders::cmdDownBtn },
                { "commandup", &Encoders::cmdUpBtn }, { "explodecommand", &Encoders::explodeBtn } };
            // The match is exact and case-sensitive; an unknown word does nothing.
            const auto it = triggers.find (word);
            if (it != triggers.end())
                (e->*(it->second))->trigger();
        }

        // In the slider's own scale; it then takes the road of a turned encoder.
        void encoderValue (int encoderIndex, float value) override
        {
            // The lambda runs later on the message thread, so it captures just the two values and
            // looks up Encoders itself: the bank may have gone, or its sliders changed, since the
            // call. An index outside the current sliders is ignored for the same reason.
            MessageManager::callAsync ([encoderIndex, value]
            {
                auto* e = Encoders::getInstanceWithoutCreating();
                if (e != nullptr && encoderIndex >= 0 && encoderIndex < e->sliders.size())
                    e->sliders[encoderIndex]->setValue (value, sendNotificationAsync);
            });
        }
        void turnGridPage (bool buttons, int delta) override
        {
            if (buttons)
            {
                // The new page is relative to the one shown: page 3 with delta -1 asks for page 2.
                // The sum is handed to goToPage as it is, with no limit applied here.
                if (auto* grid = VirtualButtonGrid::getInstanceWithoutCreating())
                    grid->goToPage (grid->getCurrentPage() + delta);
            }
            else if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
            {
                grid->goToPage (grid->getCurrentPage() + delta);
            }
        }

    private:
        // The adapters start out aimed at nothing and live as long as this object, so no pointer
        // from a getter may outlast it.
        ConsoleCuelist cuelist;
        ConsolePlayback<Effect> effect;
        ConsolePlayback<Carousel> carousel;
        ConsoleMapper mapper;
        ConsoleBundle bundle;
    };
}

// The one way to get a ConsoleTargets from outside, its class being local to this file. The caller
// owns the result. Creating it touches no singleton, so it may be made before the Brain or the
// panels exist.
std::unique_ptr<OSCCommandTargets> OSCCommandTargets::createForConsole()
{
    return std::make_unique<ConsoleTargets>();
}
