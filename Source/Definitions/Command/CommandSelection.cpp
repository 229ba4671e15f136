/*
 * Holds one selection line of a command: its parameter table, its registration with the Brain and
 * the choice of which parameters the editor shows. Most parameters are lazy: the table says how to
 * build each one, and a slot calls its entry when the member is first needed. A change to one of
 * the deciding parameters, a load or a newly made member leads to applyDisplay, which recomputes
 * every visibility flag from the current values. It changes flags and never values, so a hidden
 * parameter keeps what was typed in it.
 */
#include "CommandSelection.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

namespace
{
    // Upper bound of the ID, count and seed parameters: the largest int, so in practice no limit.
    constexpr int selectionMaxId = std::numeric_limits<int>::max();
}

// Gives a slot its entry by position in the table. The index is not checked, so whoever passes it
// must follow the table's order: inserting or moving an entry shifts all those after it.
const LazyControllableSlot::Spec& CommandSelection::spec (int index)
{
    using Spec = LazyControllableSlot::Spec;
    // Static, so it is built once on the first call and the references handed out stay valid. The
    // entries hold functions and no parameters: each call of one creates a new object.
    static const Spec specs[] = {
        { "Action", [] () -> Controllable*
          {
              auto* p = new EnumParameter ("Action", "Do you wan to add or remove elements to selection ?");
              p->addOption ("+", "add")->addOption ("-", "remove");
              return p;
          }, false },
        { "Target type", [] () -> Controllable*
          {
              auto* p = new EnumParameter ("Target type", "What kinf of element are you targetting ?");
              p->addOption ("Fixture", "fixture")->addOption ("Group", "group");
              return p;
          }, false },
        { "Thru", [] () -> Controllable* { return new BoolParameter ("Thru", "Do you want to add multiple elements ?", false); }, false },
        { "Last ID", [] () -> Controllable* { return new IntParameter ("Last ID", "ID of the last element (only if thru checked)", 0, 0, selectionMaxId); }, false },
        { "SubFixtures", [] () -> Controllable* { return new BoolParameter ("SubFixtures", "select only some subfixtures ?", false); }, false },
        { "SubFixtures From", [] () -> Controllable* { return new IntParameter ("SubFixtures From", "First id of subFixture", 0, 0, selectionMaxId); }, false },
        { "SubFixtures Thru", [] () -> Controllable* { return new BoolParameter ("SubFixtures Thru", "select multiple subfixture ?", false); }, false },
        { "SubFixtures To", [] () -> Controllable* { return new IntParameter ("SubFixtures To", "Last id of subFixture", 0, 0, selectionMaxId); }, false },
        { "Filter", [] () -> Controllable*
          {
              auto* p = new EnumParameter ("Filter", "What kind of filter do you want to apply to selection ?");
              // The second string of each pair is the one applyDisplay compares, "bbw" for "Buddy
              // Block Wing" for example. Changing one here without changing it there leaves that
              // filter's parameters hidden.
              p->addOption ("None", "none")->addOption ("Reverse", "reverse")->addOption ("Divide", "divide")
               ->addOption ("Pattern", "pattern")->addOption ("Shuffle", "shuffle")->addOption ("Pick Random", "random")
               ->addOption ("Pick at begin", "begin")->addOption ("Pick at end", "end")->addOption ("Buddy Block Wing", "bbw")
               ->addOption ("Output Condition", "outcondition")->addOption ("Layout Direction", "layoutdir")
               ->addOption ("Layout Wake", "layoutwake")->addOption ("Layout Circle", "layoutcircle")
               ->addOption ("Layout Droplet wave", "layoutpoint")->addOption ("Layout Perlin", "layoutperlin");
              return p;
          }, false },
        { "Pattern", [] () -> Controllable*
          {
              return new StringParameter ("Pattern", "type 1 to select SubFixtures and 0 to skip them, for example, 100 will select every first SubFixture of three in pattern mode, and the first third of all SubFixtures in divide mode", "");
          }, false },
        { "Symmetry", [] () -> Controllable* { return new BoolParameter ("Symmetry", "Apply this pattern with symmetry", false); }, false },
        { "Seed", [] () -> Controllable*
          {
              return new IntParameter ("Seed", "Seed used to generate random, if 0, selection will change each call, if not, the random selection will alway be the same", 0, 0, selectionMaxId);
          }, false },
        { "Number of subfixtures", [] () -> Controllable* { return new IntParameter ("Number of subfixtures", "Number of subfixtures to take randomly", 1, 1, selectionMaxId); }, false },
        { "Buddying", [] () -> Controllable* { return new IntParameter ("Buddying", "They stay together", 1, 1, selectionMaxId); }, false },
        { "Block", [] () -> Controllable* { return new IntParameter ("Block", "Repetitions", 1, 1, selectionMaxId); }, false },
        { "Wings", [] () -> Controllable* { return new IntParameter ("Wings", "Symmetries", 1, 1, selectionMaxId); }, false },
        { "Channel type", [] () -> Controllable*
          {
              // The target is a container of type ChannelType, searched for below the channel
              // family manager.
              auto* p = new TargetParameter ("Channel type", "Type of Channel", "", ChannelFamilyManager::getInstance());
              p->targetType = TargetParameter::CONTAINER;
              p->searchLevel = 2;
              p->allowedTypes.add ("ChannelType");
              return p;
          }, false },
        { "Test", [] () -> Controllable*
          {
              auto* p = new EnumParameter ("Test", "");
              // The numbers don't follow the order shown: "less than" is 3 and "greater than" is
              // 2. Code that reads the choice must go by the number, not by the position in the
              // list.
              p->addOption ("equal to", 0)->addOption ("different than", 1)->addOption ("less than", 3)
               ->addOption ("greater than", 2)->addOption ("less or equal to", 5)->addOption ("greater or equal to", 4);
              return p;
          }, false },
        { "Value", [] () -> Controllable* { return new FloatParameter ("Value", "", 0, 0, 1); }, false },
        { "Layout ID", [] () -> Controllable* { return new IntParameter ("Layout ID", "Id ot desired layout", 0, 0, selectionMaxId); }, false },
        { "Direction angle", [] () -> Controllable* { return new FloatParameter ("Direction angle", "angle of selection direction", 0, -360, 360); }, false },
        { "Circle Origin", [] () -> Controllable* { return new Point2DParameter ("Circle Origin", ""); }, false },
        { "Start angle", [] () -> Controllable* { return new FloatParameter ("Start angle", "", 0, -360, 360); }, false },
        { "Complete revolution", [] () -> Controllable* { return new BoolParameter ("Complete revolution", "", false); }, false },
        { "Counter Clockwise", [] () -> Controllable* { return new BoolParameter ("Counter Clockwise", "", false); }, false },
        { "Perlin Seed", [] () -> Controllable* { return new IntParameter ("Perlin Seed", "If 0, a new seed will be generated each time", 0, 0, selectionMaxId); }, false },
        { "Perlin scale", [] () -> Controllable* { return new FloatParameter ("Perlin scale", "", 1, 0, 2147483647.0); }, false },
        { "Wake anchor", [] () -> Controllable* { return new Point2DParameter ("Wake anchor", ""); }, false },
        { "Wake angle", [] () -> Controllable* { return new FloatParameter ("Wake angle", "", 45, 1, 179); }, false },
    };
    return specs[index];
}

CommandSelection::CommandSelection (var creationData)
    : BaseItem (creationData.getProperty ("name", "Selection").toString()),
      params (creationData),
      objectType (creationData.getProperty ("type", "CommandSelection").toString())
{
    // The one parameter made at once, which is why moveReference can use it without a check.
    // "Action" and "Target type" are absent from the list below, so they are not moved behind it.
    valueFrom = new IntParameter ("ID", "ID of the first element", 0, 0, selectionMaxId);
    addControllable (valueFrom);

    // Declared after "ID", they stand after it.
    for (LazyControllableSlot* s : std::initializer_list<LazyControllableSlot*> {
             &thru, &valueTo, &subSel, &subFrom, &subThru, &subTo, &filter, &pattern, &symmetry, &randomSeed, &randomNumber,
             &randomBuddy, &randomBlock, &randomWing, &conditionChannel, &conditionTest, &conditionValue, &layoutId,
             &layoutDirection, &layoutCircleOrigin, &layoutCircleStartAngle, &layoutCircleCompleteRevolution, &layoutCircleCCW,
             &layoutPerlinSeed, &layoutPerlinScale, &layoutWakeAnchor, &layoutWakeAngle })
        s->placeAfterLastControllable();

    if (auto* brain = Brain::getInstance())
        brain->addCommandSelection (this);

    updateDisplay();
}

CommandSelection::~CommandSelection()
{
    // Taken before anything is undone, so that a computation holding the structure lock finishes
    // before this item leaves the Brain's list and its picked sub-fixtures are cleared.
    holdStructureLock();
    // Doesn't create a Brain just to unregister from it, as can happen when the program shuts
    // down.
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->removeCommandSelection (this);
    lastPickedSubFixtures.clear();
}

void CommandSelection::updateDisplay()
{
    applyDisplay (true);
}

// Sets all the flags first, then asks the editor for a single rebuild if notify is on.
void CommandSelection::applyDisplay (bool notify)
{
    // The IfMade reads look at a member without making it. With the filter at "none" no test below
    // matches, and every filter parameter is hidden.
    const String f = filter.getValueDataAsStringIfMade();
    const bool isThru = thru.boolValueIfMade(), sub = subSel.boolValueIfMade();
    // Several elements: a range or a group. With filter "random", fixture 5 alone shows none of
    // the random parameters, while 5 thru 8 shows seed, number, buddying, block and wings.
    const bool multi = isThru || targetType.getValueDataAsStringIfMade() == "group";
    const bool random = f == "random" && multi;
    const bool layout = f == "layoutdir" || f == "layoutwake" || f == "layoutcircle" || f == "layoutpoint" || f == "layoutperlin";
    const bool divideOrPattern = f == "divide" || f == "pattern";
    // "bbw" shows these three even for a single fixture; "random" needs several elements.
    const bool buddies = random || f == "bbw";

    // Unmade members get theirs when they are made.
    auto hide = [] (LazyControllableSlot& s, bool hidden)
    {
        if (auto* c = s.getIfMade())
            c->hideInEditor = hidden;
    };

    hide (valueTo, ! isThru);
    hide (subFrom, ! sub);
    hide (subThru, ! sub);
    // Needs both switches: if "SubFixtures Thru" stays on while "SubFixtures" is turned off, the
    // end of the range is hidden too.
    hide (subTo, ! (sub && subThru.boolValueIfMade()));

    hide (pattern, ! divideOrPattern);
    hide (symmetry, ! divideOrPattern);
    hide (randomSeed, ! ((f == "shuffle" || f == "random") && multi));
    // "begin" and "end" share the count with "random", but show it for a single fixture too.
    hide (randomNumber, ! (random || f == "begin" || f == "end"));
    hide (randomBuddy, ! buddies);
    hide (randomBlock, ! buddies);
    hide (randomWing, ! buddies);

    hide (conditionChannel, f != "outcondition");
    hide (conditionTest, f != "outcondition");
    hide (conditionValue, f != "outcondition");

    // Shared by the five layout filters. Direction serves "layoutdir" and "layoutwake", the origin
    // "layoutcircle" and "layoutpoint"; the remaining ones belong to one filter each.
    hide (layoutId, ! layout);
    hide (layoutDirection, ! (f == "layoutdir" || f == "layoutwake"));
    hide (layoutCircleOrigin, ! (f == "layoutcircle" || f == "layoutpoint"));
    hide (layoutCircleStartAngle, f != "layoutcircle");
    hide (layoutCircleCompleteRevolution, f != "layoutcircle");
    hide (layoutCircleCCW, f != "layoutcircle");
    hide (layoutPerlinSeed, f != "layoutperlin");
    hide (layoutPerlinScale, f != "layoutperlin");
    hide (layoutWakeAnchor, f != "layoutwake");
    hide (layoutWakeAngle, f != "layoutwake");

    if (notify)
        postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void CommandSelection::onControllableAdded (Controllable*)
{
    // A member made late starts without its flag, so all are recomputed, but without requesting an
    // editor rebuild.
    applyDisplay (false);
}

// Follows an element whose ID changes, type being "fixture" or "group" as in the "Target type"
// options. When fixture 3 becomes 12, a line with fixture 3 alone now says 12, while 3 thru 8
// stays as it is: its numbers are the bounds of a range.
void CommandSelection::moveReference (const String& type, int oldId, int newId)
{
    if (targetType.getValueDataAsStringIfMade() == type && ! thru.boolValueIfMade() && valueFrom->intValue() == oldId)
        valueFrom->setValue (newId);
}

void CommandSelection::afterLoad()
{
    // Loaded values may select another filter or range, so the flags are worked out again.
    updateDisplay();
}

void CommandSelection::onOwnParameterChangedInternal (Parameter* p)
{
    // Exactly the five parameters applyDisplay reads. A flag made to depend on another one needs
    // it added here, or the editor keeps the old state until the next refresh.
    if (p == thru || p == targetType || p == filter || p == subSel || p == subThru)
        updateDisplay();
}
