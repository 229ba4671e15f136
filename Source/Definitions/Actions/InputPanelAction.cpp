/*
 * Runs console-wide commands when a value is delivered. The operation number fixed at construction
 * decides which parameters exist and which branch of setValueInternal() reads them; the pointers
 * of the other operations stay null. Most commands fire only on a value of exactly 1, while the
 * grand master, the temporary blackout and the two direct input operations act on each value.
 * Simple commands go out through the replaceable Console; the input panel, the project file and
 * the objects found by ID are reached directly. Whatever is looked up by ID is used while
 * BrainStructureLock is held.
 */
#include "InputPanelAction.h"
#include "UserInputManager.h"
#include "ActionFactory.h"
#include "Brain.h"
#include "UI/InputPanel.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"

using namespace juce;

namespace
{
    /** The "Button" options: key shown, then the word sent when it differs. */
    const std::pair<const char*, const char*> buttons[] = {
        { "Assistant", nullptr }, { "Fixture", nullptr }, { "Group", nullptr }, { "Sub", nullptr }, { "Cuelist", nullptr },
        { "Cue", nullptr }, { "Preset", nullptr }, { "Effect", nullptr }, { "Carousel", nullptr }, { "1", nullptr },
        { "2", nullptr }, { "3", nullptr }, { "4", nullptr }, { "5", nullptr }, { "6", nullptr }, { "7", nullptr },
        { "8", nullptr }, { "9", nullptr }, { "0", nullptr }, { "Plus", nullptr }, { "Minus", nullptr }, { "Dot", nullptr },
        { "Thru", nullptr }, { "Backspace", nullptr }, { "Enter", nullptr }, { "Clear", nullptr }, { "ClearAll", nullptr },
        { "Record", nullptr }, { "Merge", nullptr }, { "Replace", nullptr }, { "Edit", nullptr },
        { "Load content", "Loadcontent" }, { "Copy", nullptr }, { "Delete", nullptr }, { "Black Out", "Blackout" },
        { "Midi Lock", "MidiLock" }
    };

    constexpr int maxId = std::numeric_limits<int>::max();

    /** The objects of a registry whose "ID" lies in lo..hi, ascending. */
    template <class T>
    Array<ConsoleItem*> existingInRange (const Array<T*>& all, int lo, int hi)
    {
        // Goes through the existing objects instead of counting from lo to hi, so a range of 0 to
        // maxId costs no more than a narrow one. Both ends belong to the range: IDs 12, 7 and 2
        // with lo 2 and hi 7 give 2, 7. The caller has to pass lo <= hi, or the result is empty.
        Array<ConsoleItem*> found;
        for (auto* o : all)
        {
            const int id = o->getID();
            if (id >= lo && id <= hi)
                found.add (o);
        }
        std::sort (found.begin(), found.end(), [] (ConsoleItem* a, ConsoleItem* b) { return a->getID() < b->getID(); });
        return found;
    }
}

//==============================================================================
// The real services.
void InputPanelAction::Console::processInput (const String& word)
{
    // getInstance() may create the manager on first use, whereas the functions below look only for
    // an instance that already exists and drop the command when there is none.
    if (auto* ui = UserInputManager::getInstance())
        ui->processInput (word);
}

void InputPanelAction::Console::killAllCuelists()
{
    if (auto* b = Brain::getInstanceWithoutCreating())
        b->killAllCuelists();
}

void InputPanelAction::Console::offAllCuelists()
{
    if (auto* b = Brain::getInstanceWithoutCreating())
        b->offAllCuelists();
}

void InputPanelAction::Console::stopAllEffects()
{
    if (auto* b = Brain::getInstanceWithoutCreating())
        b->stopAllEffects();
}

void InputPanelAction::Console::stopAllCarousels()
{
    if (auto* b = Brain::getInstanceWithoutCreating())
        b->stopAllCarousels();
}

void InputPanelAction::Console::resetRandomSeed (int seed)
{
    if (auto* b = Brain::getInstanceWithoutCreating())
        b->resetRandomSeed (seed);
}

void InputPanelAction::Console::showWindow (const String& name)
{
    if (auto* b = Brain::getInstanceWithoutCreating())
        b->showWindow (name);
}

void InputPanelAction::Console::loadAllCuelistsInProgrammer()
{
    if (auto* b = Brain::getInstanceWithoutCreating())
        b->loadAllCuelistsInProgrammer();
}

// Takes the same way as a choice in the layout menu: number 3 becomes the id 0x8FFF + 3 = 0x9002,
// the third of the run.
void InputPanelAction::Console::loadWindowLayout (int number)
{
    // The user layouts' menu ids run from 0x9000 (number 1).
    if (auto* shapeShifter = ShapeShifterManager::getInstanceWithoutCreating())
        shapeShifter->handleLayoutMenuResult (0x8FFF + number);
}

//==============================================================================
InputPanelAction::InputPanelAction (var params)
    : Action (params),
      actionType ((int) params.getProperty ("actionType", 0)),
      console (std::make_shared<Console>())
{
    // setValueInternal() and its helpers use these parameters without a null check, so a case here
    // and its branch there have to change together.
    switch (actionType)
    {
        case BUTTON_PRESS:
            button = addParameter<EnumParameter> ("Button", "choose which button you wanna press");
            // The option's data is what goes out on a press, not the key on display: "Black Out"
            // sends "Blackout", while "Enter" has no word of its own and sends its key.
            for (auto& [key, word] : buttons)
                button->addOption (key, word != nullptr ? word : key);
            break;

        case RESET_RANDOM_SEED:
            randomSeed = addParameter<IntParameter> ("Random Seed", "Initialise all random events with this value", 0, 0, maxId);
            break;

        case SELECT_WINDOW:
            window = addParameter<EnumParameter> ("Window", "Wich tab do you want to magically appear ?");
            // The options are taken once, from the panels registered at this moment. Without a
            // factory the list stays empty.
            if (auto* panels = ShapeShifterFactory::getInstanceWithoutCreating())
                for (auto* def : panels->defs)
                    window->addOption (def->contentName, def->contentName);
            break;

        case USE_ANOTHER:
            targetType = addParameter<EnumParameter> ("Target type", "");
            // useAnother() compares these very texts to choose the registry, so a renamed option
            // needs the same change there.
            for (auto* kind : { "Fixture", "Group", "Preset", "Timing Preset" })
                targetType->addOption (kind, kind);
            targetId = addParameter<IntParameter> ("Target ID", "", 0, 0, maxId);
            randomize = addBoolParameter ("Randomize", "", false);
            otherId = addParameter<IntParameter> ("Other ID", "", 0, 0, maxId);
            otherFrom = addParameter<IntParameter> ("Other from", "", 0, 0, maxId);
            otherTo = addParameter<IntParameter> ("Other to", "", 0, 0, maxId);
            break;

        case WINDOW_LAYOUT_CHANGE:
            // The limits 1 and 10 lead to the menu ids 0x9000 and 0x9009 in
            // Console::loadWindowLayout().
            layoutNumber = addParameter<IntParameter> ("Layout Number", "number of the layout", 1, 1, 10);
            break;

        case FIXTURE_DIRECT_INPUT:
            fixtureId = addParameter<IntParameter> ("Fixture ID", "Id of target fixture", 0, 0, maxId);
            subFixtureId = addParameter<IntParameter> ("SubFixtureId", "subFixtureId of the target", 0, 0, maxId);
            break;

        case FIXTURE_DISABLE_DIRECT_INPUT:
            // The ID fields of this operation take the whole int range. disableDirectInput() only
            // compares them with the IDs of existing objects, so a huge span adds no passes.
            fixtureIdFrom = addParameter<IntParameter> ("Fixture ID From", "Id of first fixture", 0, std::numeric_limits<int>::min(), maxId);
            thru = addBoolParameter ("Thru", "Need multiple fixtures ?", false);
            fixtureIdTo = addParameter<IntParameter> ("Fixture ID to", "Id of last fixture", 0, std::numeric_limits<int>::min(), maxId);
            subFixtureIdFrom = addParameter<IntParameter> ("Subfixture ID From", "Id of first fixture", 0, std::numeric_limits<int>::min(), maxId);
            subFixtureThru = addBoolParameter ("Subfixture Thru", "Need multiple fixtures ?", false);
            subFixtureIdTo = addParameter<IntParameter> ("Subfixture ID to", "Id of last fixture", 0, std::numeric_limits<int>::min(), maxId);
            break;

        default:
            break;
    }

    if (actionType == FIXTURE_DIRECT_INPUT || actionType == FIXTURE_DISABLE_DIRECT_INPUT)
    {
        // Shared by both direct input operations, which cast the linked container to ChannelType
        // again when they run; an empty link gives null there and nothing is changed.
        channelType = addParameter<TargetParameter> ("Channel type", "Type of Channel", "");
        channelType->targetType = TargetParameter::CONTAINER;
        channelType->setRootContainer (ChannelFamilyManager::getInstance());
        channelType->searchLevel = 2;
        channelType->allowedTypes.add ("ChannelType");
    }

    // Comes last because it reads the switches created above, so that the fields that do not apply
    // start out hidden.
    refreshParameterVisibility();
}

InputPanelAction::~InputPanelAction() = default;

void InputPanelAction::addDefinitions (Factory<Action>& factory)
{
    ActionFactory::addEntries (factory, "Input Panel", [] (juce::var params) -> Action* { return new InputPanelAction (params); }, {
        { "Button Press", BUTTON_PRESS }, { "Grand Master", GRAND_MASTER }, { "Black out temp", BLACK_OUT_TEMP },
        { "Black out toggle", BLACK_OUT_TOGGLE }, { "Off All cuelists", OFF_ALL_CUELISTS }, { "Kill All Cuelists", KILL_ALL_CUELISTS },
        { "Stop All Effects", STOP_ALL_EFFECTS }, { "Stop All Carousels", STOP_ALL_CAROUSELS }, { "Reset random Seed", RESET_RANDOM_SEED },
        { "Load all cuelists in programmer", LOAD_ALL_CUELISTS_IN_PROGRAMMER }, { "Select Window", SELECT_WINDOW }, { "Save", SAVE },
        { "Use another", USE_ANOTHER }, { "Window layout change", WINDOW_LAYOUT_CHANGE }, { "Fixture direct input", FIXTURE_DIRECT_INPUT },
        { "Fixture disable direct input", FIXTURE_DISABLE_DIRECT_INPUT }
    });
}

//==============================================================================
void InputPanelAction::setValueInternal (const var& value, const String& origin, int, bool isRelative)
{
    const float v = (float) (double) value;
    // An exact comparison: 0, 0.5 or 127 is no press, and the branches that test this flag ignore
    // such values.
    const bool pressed = v == 1.0f;

    switch (actionType)
    {
        case BUTTON_PRESS:
            if (pressed)
                console->processInput (button->getValueDataAsString());
            break;

        case GRAND_MASTER:
            applyGrandMaster (v, origin, isRelative);
            break;

        case KILL_ALL_CUELISTS:   if (pressed) console->killAllCuelists(); break;
        case OFF_ALL_CUELISTS:    if (pressed) console->offAllCuelists(); break;
        case STOP_ALL_EFFECTS:    if (pressed) console->stopAllEffects(); break;
        case STOP_ALL_CAROUSELS:  if (pressed) console->stopAllCarousels(); break;
        case RESET_RANDOM_SEED:   if (pressed) console->resetRandomSeed (randomSeed->intValue()); break;
        case SELECT_WINDOW:       if (pressed) console->showWindow (window->getValueDataAsString()); break;
        case LOAD_ALL_CUELISTS_IN_PROGRAMMER: if (pressed) console->loadAllCuelistsInProgrammer(); break;

        case SAVE:
            if (pressed)
                onMessageThread ([this] { saveProject(); }, true);
            break;

        case BLACK_OUT_TEMP:
            // Follows the value instead of waiting for a press: 1 switches the blackout on and any
            // other value switches it off. Behind a test of pressed it could never be released.
            applyBlackOut (false, pressed);
            break;

        case BLACK_OUT_TOGGLE:
            // Only the press flips the state. If the 0 that may follow counted too, it would flip
            // the blackout straight back.
            if (pressed)
                applyBlackOut (true, false);
            break;

        case USE_ANOTHER:
            if (pressed)
                useAnother();
            break;

        case WINDOW_LAYOUT_CHANGE:
            // "Layout Number" is read when the job runs.
            if (pressed)
                onMessageThread ([this] { console->loadWindowLayout (layoutNumber->intValue()); }, true);
            break;

        case FIXTURE_DIRECT_INPUT:
        {
            // Held from the lookup until setDirectInput() has returned, so the channel cannot be
            // deleted in between. The braces of this case are needed: without them the later case
            // labels would jump past the lock's initialisation, which C++ rejects.
            const BrainStructureLock structure;
            if (auto* channel = findDirectInputChannel())
                channel->setDirectInput ((double) v);
            break;
        }

        case FIXTURE_DISABLE_DIRECT_INPUT:
            disableDirectInput();
            break;

        default:
            break;
    }
}

// The job captures copies and not the action itself, so it needs nothing from the action by the
// time it runs.
void InputPanelAction::applyGrandMaster (float v, const String& origin, bool isRelative)
{
    // The relative move adds to the level current when it applies.
    onMessageThread ([v, origin, isRelative]
    {
        auto* panel = InputPanel::getInstanceWithoutCreating();
        if (panel == nullptr)
            return;

        // Only the relative sum is limited: a move of +0.25 at level 0.9 ends at 1.0, one of -0.25
        // at 0.1 ends at 0.0. An absolute value is handed on as it came.
        const float level = isRelative ? jlimit (0.0f, 1.0f, panel->grandMaster->floatValue() + v) : v;
        panel->setGrandMaster (level, origin);
    });
}

void InputPanelAction::applyBlackOut (bool toggle, bool on)
{
    onMessageThread ([toggle, on]
    {
        // With toggle set, the argument "on" is ignored and the state found when the job runs is
        // inverted, not the one at the time of posting.
        if (auto* panel = InputPanel::getInstanceWithoutCreating())
            panel->blackOut->setValue (toggle ? ! panel->blackOut->boolValue() : on, false, false, true);
    });
}

void InputPanelAction::useAnother()
{
    int lo = otherFrom->intValue(), hi = otherTo->intValue();
    // The ends may be entered in either order: 9 and 4 become 4 to 9. Unswapped, existingInRange()
    // would find nothing.
    if (lo > hi)
        std::swap (lo, hi);

    const String kind = targetType->getValueDataAsString();
    const bool pickRandomly = randomize->boolValue();

    // Looked up and changed under the structure lock: objects die under it.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    if (brain == nullptr)
        return;

    // The target is the object to be changed, the candidates are those a random choice may name. A
    // kind that matches no branch leaves the target null and ends at the check below.
    ConsoleItem* target = nullptr;
    Array<ConsoleItem*> candidates;
    const int id = targetId->intValue();
    if (kind == "Preset")
    {
        target = brain->getPresetById (id);
        if (pickRandomly) candidates = existingInRange (brain->getAllPresets(), lo, hi);
    }
    else if (kind == "Timing Preset")
    {
        target = brain->getTimingPresetById (id);
        // Timing presets are listed by their own manager, not by the brain. If it does not exist,
        // the candidates stay empty and the new ID becomes 0.
        if (pickRandomly)
            if (auto* manager = TimingPresetManager::getInstanceWithoutCreating())
                candidates = existingInRange (manager->getItemsArray(), lo, hi);
    }
    else if (kind == "Fixture")
    {
        target = brain->getFixtureById (id);
        if (pickRandomly) candidates = existingInRange (brain->getAllFixtures(), lo, hi);
    }
    else if (kind == "Group")
    {
        target = brain->getGroupById (id);
        if (pickRandomly) candidates = existingInRange (brain->getAllGroups(), lo, hi);
    }

    // Leaves everything as it is when no object has the "Target ID", or when the one found has no
    // such parameter.
    if (target == nullptr || target->useAnother == nullptr)
        return;

    int newId = otherId->intValue();
    if (pickRandomly)
    {
        Random random;   // seeded afresh from the system's source each time
        // nextInt (n) returns 0 to n - 1 and needs n above 0, hence the test for an empty list
        // first. With the IDs 3, 5 and 8 in range, index 1 gives 5.
        newId = candidates.isEmpty() ? 0 : candidates[random.nextInt (candidates.size())]->getID();
    }

    // What is stored is a number, not a link. With "Randomize" off, "Other ID" is written without
    // checking that such an object exists.
    target->useAnother->setValue (newId, false, false, true);
}

// The callback captures nothing, so it does not depend on this action still existing once the
// question has been answered.
void InputPanelAction::saveProject()
{
    // What the fields show, once a question their commit asks is answered.
    TypedText::commitThen ([]
    {
        auto* engine = Engine::mainEngine;
        const File file = engine != nullptr ? engine->getFile() : File();
        // A missing engine ends here as well, since it yields File(), so the engine is not null
        // below. A project file that has been moved or deleted is not created anew: the user is
        // told to save by hand.
        if (file == File() || ! file.existsAsFile())
        {
            NLOGWARNING ("InputPanelAction", "Please save first manually to use the save session command");
            return;
        }

        const auto result = engine->saveDocument (file);
        if (result.failed())
            NLOGERROR ("InputPanelAction", "Session save error : " << result.getErrorMessage());
        else
            NLOG ("InputPanelAction", "Session saved");
    });
}

//==============================================================================
SubFixtureChannel* InputPanelAction::findDirectInputChannel()
{
    // Each step tests the one before, so a missing brain, type, fixture or subfixture makes
    // everything after it null and a single test at the end is enough.
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* type = dynamic_cast<ChannelType*> (channelType->getLinkedContainer());
    auto* fixture = brain != nullptr && type != nullptr ? brain->getFixtureById (fixtureId->intValue()) : nullptr;
    auto* subFixture = fixture != nullptr ? fixture->getSubFixture (subFixtureId->intValue()) : nullptr;
    if (subFixture == nullptr)
        return nullptr;

    // find() leaves the map alone when the type is absent, where operator[] would insert a null
    // entry into the subfixture's map.
    auto it = subFixture->channelsMap.find (type);
    return it != subFixture->channelsMap.end() ? it->second : nullptr;
}

void InputPanelAction::disableDirectInput()
{
    // Without its switch a range shrinks to the first ID: from 5 to 9 means only 5. With it, 9 to
    // 5 covers the same as 5 to 9, because the ends are ordered by jmin and jmax below.
    const int a = fixtureIdFrom->intValue(), b = thru->boolValue() ? fixtureIdTo->intValue() : a;
    const int c = subFixtureIdFrom->intValue(), d = subFixtureThru->boolValue() ? subFixtureIdTo->intValue() : c;

    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* type = dynamic_cast<ChannelType*> (channelType->getLinkedContainer());
    if (brain == nullptr || type == nullptr)
        return;

    // Over the existing objects in the ranges, never every integer of them.
    for (auto* o : existingInRange (brain->getAllFixtures(), jmin (a, b), jmax (a, b)))
    {
        // The cast holds because the list was filled from getAllFixtures() alone;
        // existingInRange() merely hands the fixtures back as base pointers.
        auto* fixture = static_cast<Fixture*> (o);
        // A local copy, so sorting by subId leaves the order inside the fixture untouched.
        Array<SubFixture*> subFixtures = fixture->getAllSubFixtures();
        std::sort (subFixtures.begin(), subFixtures.end(), [] (SubFixture* x, SubFixture* y) { return x->subId < y->subId; });
        for (auto* sf : subFixtures)
        {
            if (sf->subId < jmin (c, d) || sf->subId > jmax (c, d))
                continue;
            auto it = sf->channelsMap.find (type);
            // An entry can be absent or hold a null channel; either way the loop goes on with the
            // next subfixture.
            if (it != sf->channelsMap.end() && it->second != nullptr)
                it->second->clearDirectInput();
        }
    }
}

// Reports a current value for the grand master and for a direct input channel; the other
// operations have none and return a void var.
var InputPanelAction::getValue()
{
    if (actionType == GRAND_MASTER)
    {
        auto* panel = InputPanel::getInstanceWithoutCreating();
        // A void result keeps "no panel" apart from a master that stands at 0.
        return panel != nullptr ? var ((double) panel->getGrandMasterLevel()) : var();
    }

    if (actionType == FIXTURE_DIRECT_INPUT)
    {
        const BrainStructureLock structure;
        // The number is copied into the result before the lock is released, so no reference to the
        // channel leaves this function.
        if (auto* channel = findDirectInputChannel())
            return channel->directInputValue.load();
    }

    return {};
}

//==============================================================================
void InputPanelAction::onOwnParameterChangedInternal (Parameter* p)
{
    Action::onOwnParameterChangedInternal (p);
    // The null test matters: the switches of other operations are null pointers, so a null p would
    // compare equal to them.
    if (p != nullptr && (p == randomize || p == thru || p == subFixtureThru))
        refreshParameterVisibility();
}

void InputPanelAction::refreshParameterVisibility()
{
    // A switch that exists shows which operation this is, and the fields it governs were created
    // along with it. "Randomize" swaps the single "Other ID" for the two ends of the range.
    if (randomize != nullptr)
    {
        otherId->hideInEditor = randomize->boolValue();
        otherFrom->hideInEditor = ! randomize->boolValue();
        otherTo->hideInEditor = ! randomize->boolValue();
    }
    // Tests one switch for both ranges, as the subfixture fields are created in the same case as
    // "Thru".
    if (thru != nullptr)
    {
        fixtureIdTo->hideInEditor = ! thru->boolValue();
        subFixtureIdTo->hideInEditor = ! subFixtureThru->boolValue();
    }

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}
