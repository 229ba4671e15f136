#include "CommandSelection.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

namespace
{
    constexpr int selectionMaxId = std::numeric_limits<int>::max();
}

template <class P>
static P* add (ControllableContainer& c, P* p)
{
    c.addControllable (p);
    return p;
}

CommandSelection::CommandSelection (var creationData)
    : BaseItem (creationData.getProperty ("name", "Selection").toString()),
      params (creationData),
      objectType (creationData.getProperty ("type", "CommandSelection").toString())
{
    plusOrMinus = add (*this, new EnumParameter ("Action", "Do you wan to add or remove elements to selection ?"));
    plusOrMinus->addOption ("+", "add")->addOption ("-", "remove");

    targetType = add (*this, new EnumParameter ("Target type", "What kinf of element are you targetting ?"));
    targetType->addOption ("Fixture", "fixture")->addOption ("Group", "group");

    valueFrom = add (*this, new IntParameter ("ID", "ID of the first element", 0, 0, selectionMaxId));
    thru = add (*this, new BoolParameter ("Thru", "Do you want to add multiple elements ?", false));
    valueTo = add (*this, new IntParameter ("Last ID", "ID of the last element (only if thru checked)", 0, 0, selectionMaxId));

    subSel = add (*this, new BoolParameter ("SubFixtures", "select only some subfixtures ?", false));
    subFrom = add (*this, new IntParameter ("SubFixtures From", "First id of subFixture", 0, 0, selectionMaxId));
    subThru = add (*this, new BoolParameter ("SubFixtures Thru", "select multiple subfixture ?", false));
    subTo = add (*this, new IntParameter ("SubFixtures To", "Last id of subFixture", 0, 0, selectionMaxId));

    filter = add (*this, new EnumParameter ("Filter", "What kind of filter do you want to apply to selection ?"));
    filter->addOption ("None", "none")->addOption ("Reverse", "reverse")->addOption ("Divide", "divide")
          ->addOption ("Pattern", "pattern")->addOption ("Shuffle", "shuffle")->addOption ("Pick Random", "random")
          ->addOption ("Pick at begin", "begin")->addOption ("Pick at end", "end")->addOption ("Buddy Block Wing", "bbw")
          ->addOption ("Output Condition", "outcondition")->addOption ("Layout Direction", "layoutdir")
          ->addOption ("Layout Wake", "layoutwake")->addOption ("Layout Circle", "layoutcircle")
          ->addOption ("Layout Droplet wave", "layoutpoint")->addOption ("Layout Perlin", "layoutperlin");

    pattern = add (*this, new StringParameter ("Pattern", "type 1 to select SubFixtures and 0 to skip them, for example, 100 will select every first SubFixture of three in pattern mode, and the first third of all SubFixtures in divide mode", ""));
    symmetry = add (*this, new BoolParameter ("Symmetry", "Apply this pattern with symmetry", false));
    randomSeed = add (*this, new IntParameter ("Seed", "Seed used to generate random, if 0, selection will change each call, if not, the random selection will alway be the same", 0, 0, selectionMaxId));
    randomNumber = add (*this, new IntParameter ("Number of subfixtures", "Number of subfixtures to take randomly", 1, 1, selectionMaxId));
    randomBuddy = add (*this, new IntParameter ("Buddying", "They stay together", 1, 1, selectionMaxId));
    randomBlock = add (*this, new IntParameter ("Block", "Repetitions", 1, 1, selectionMaxId));
    randomWing = add (*this, new IntParameter ("Wings", "Symmetries", 1, 1, selectionMaxId));

    conditionChannel = add (*this, new TargetParameter ("Channel type", "Type of Channel", "", ChannelFamilyManager::getInstance()));
    conditionChannel->targetType = TargetParameter::CONTAINER;
    conditionChannel->searchLevel = 2;
    conditionChannel->allowedTypes.add ("ChannelType");

    conditionTest = add (*this, new EnumParameter ("Test", ""));
    conditionTest->addOption ("equal to", 0)->addOption ("different than", 1)->addOption ("less than", 3)
                 ->addOption ("greater than", 2)->addOption ("less or equal to", 5)->addOption ("greater or equal to", 4);
    conditionValue = add (*this, new FloatParameter ("Value", "", 0, 0, 1));

    layoutId = add (*this, new IntParameter ("Layout ID", "Id ot desired layout", 0, 0, selectionMaxId));
    layoutDirection = add (*this, new FloatParameter ("Direction angle", "angle of selection direction", 0, -360, 360));
    layoutCircleOrigin = add (*this, new Point2DParameter ("Circle Origin", ""));
    layoutCircleStartAngle = add (*this, new FloatParameter ("Start angle", "", 0, -360, 360));
    layoutCircleCompleteRevolution = add (*this, new BoolParameter ("Complete revolution", "", false));
    layoutCircleCCW = add (*this, new BoolParameter ("Counter Clockwise", "", false));
    layoutPerlinSeed = add (*this, new IntParameter ("Perlin Seed", "If 0, a new seed will be generated each time", 0, 0, selectionMaxId));
    layoutPerlinScale = add (*this, new FloatParameter ("Perlin scale", "", 1, 0, 2147483647.0));
    layoutWakeAnchor = add (*this, new Point2DParameter ("Wake anchor", ""));
    layoutWakeAngle = add (*this, new FloatParameter ("Wake angle", "", 45, 1, 179));

    if (auto* brain = Brain::getInstance())
        brain->addCommandSelection (this);

    updateDisplay();
}

CommandSelection::~CommandSelection()
{
    holdStructureLock();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->removeCommandSelection (this);
    lastPickedSubFixtures.clear();
}

void CommandSelection::updateDisplay()
{
    const String f = filter->getValueDataAsString();
    const bool multi = thru->boolValue() || targetType->getValueDataAsString() == "group";
    const bool random = f == "random" && multi;
    const bool layout = f == "layoutdir" || f == "layoutwake" || f == "layoutcircle" || f == "layoutpoint" || f == "layoutperlin";

    valueTo->hideInEditor = ! thru->boolValue();
    subFrom->hideInEditor = ! subSel->boolValue();
    subThru->hideInEditor = ! subSel->boolValue();
    subTo->hideInEditor = ! (subSel->boolValue() && subThru->boolValue());

    pattern->hideInEditor = ! (f == "divide" || f == "pattern");
    symmetry->hideInEditor = pattern->hideInEditor;
    randomSeed->hideInEditor = ! ((f == "shuffle" || f == "random") && multi);
    randomNumber->hideInEditor = ! (random || f == "begin" || f == "end");
    randomBuddy->hideInEditor = ! (random || f == "bbw");
    randomBlock->hideInEditor = randomBuddy->hideInEditor;
    randomWing->hideInEditor = randomBuddy->hideInEditor;

    conditionChannel->hideInEditor = f != "outcondition";
    conditionTest->hideInEditor = f != "outcondition";
    conditionValue->hideInEditor = f != "outcondition";

    layoutId->hideInEditor = ! layout;
    layoutDirection->hideInEditor = ! (f == "layoutdir" || f == "layoutwake");
    layoutCircleOrigin->hideInEditor = ! (f == "layoutcircle" || f == "layoutpoint");
    layoutCircleStartAngle->hideInEditor = f != "layoutcircle";
    layoutCircleCompleteRevolution->hideInEditor = f != "layoutcircle";
    layoutCircleCCW->hideInEditor = f != "layoutcircle";
    layoutPerlinSeed->hideInEditor = f != "layoutperlin";
    layoutPerlinScale->hideInEditor = f != "layoutperlin";
    layoutWakeAnchor->hideInEditor = f != "layoutwake";
    layoutWakeAngle->hideInEditor = f != "layoutwake";

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void CommandSelection::moveReference (const String& type, int oldId, int newId)
{
    if (targetType->getValueDataAsString() == type && ! thru->boolValue() && valueFrom->intValue() == oldId)
        valueFrom->setValue (newId);
}

void CommandSelection::afterLoad()
{
    updateDisplay();
}

void CommandSelection::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == thru || p == targetType || p == filter || p == subSel || p == subThru)
        updateDisplay();
}
