/*
 * Checks the JSON nodes that controllables and containers describe themselves with to OSCQuery
 * clients. Expected nodes are written as JSON, parsed and printed again, and compared as text with
 * the real ones, so key order and number types count as well as values. The fixture hangs one
 * container under the main engine, which is why paths start with /params. Single controllables
 * come first, then nested containers, shared short names, trees in the middle of a load or clear,
 * and subclasses that alter their node.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

namespace
{
String compact (const var& v)
{
    // Printing on one line keeps the order of the properties, and keeps 0 apart from 0.0, so an
    // integer bound does not match a floating-point one.
    return JSON::toString (v, true);
}

/** The expected node written as JSON, in the order the keys must have. */
String expected (const String& json)
{
    // The round trip drops the line breaks and indentation of the raw literals, leaving content
    // and key order to compare.
    return compact (JSON::parse (json));
}

// Members are destroyed in reverse, so params goes before the engine. It is a member and not a
// heap object, so the destructor body detaches it first, while both are still alive.
struct OSCQueryTest : public ::testing::Test
{
    lumivar::test::LogCapture logs;
    lumivar::test::ScopedMainEngine root;
    ControllableContainer params { "Params" };

    OSCQueryTest()  { root.engine.addChildContainer (&params); }
    ~OSCQueryTest() override { root.engine.removeChildContainer (&params); }

    // Hands back the pointer with its concrete type, so a test can go on to call setters such as
    // setPoint or setColor. The tests do not delete what they add.
    template <typename T>
    T* add (T* c)
    {
        params.addControllable (c);
        return c;
    }
};
} // namespace

TEST_F (OSCQueryTest, TypeTagsPerCode)
{
    // The index is the type code: code 2 gives "f" and code 7 gives "ff". Codes 5, 6 and 9 share
    // "s", so a tag does not lead back to one code.
    const StringArray tags { "?", "N", "f", "i", "T", "s", "s", "ff", "fff", "s", "r" };
    for (int code = 0; code < tags.size(); ++code)
        EXPECT_EQ (Controllable::getOSCTypeTag (code), tags[code]) << code;

    // One below the first code and one past the last give an empty string, not the "?" of code 0.
    EXPECT_EQ (Controllable::getOSCTypeTag (-1), "");
    EXPECT_EQ (Controllable::getOSCTypeTag (11), "");
}

// Keys appear only where they apply, so each kind is compared as a whole node: a key too many
// fails just like a missing one. The numbers used as values, such as 2.5 and -1.25, are exact in a
// float, so rounding cannot disturb the text.
TEST_F (OSCQueryTest, NodeOfEveryKindFieldForField)
{
    auto* speed = add (new FloatParameter ("Speed", "", 2.5, 0.0, 10.0));
    // Feedback only lowers ACCESS from 3, read and write, to 1, read only.
    speed->setFeedbackOnly (true);
    EXPECT_EQ (compact (speed->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Speed", "FULL_PATH": "/params/speed", "ACCESS": 1, "TYPE": "f",
                             "VALUE": [2.5], "RANGE": [{"MIN": 0.0, "MAX": 10.0}], "EXTENDED_TYPE": ["Float"]})"));

    // Made without bounds, so the node has no RANGE key at all.
    auto* free = add (new FloatParameter ("Free", "", -1.25));
    EXPECT_EQ (compact (free->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Free", "FULL_PATH": "/params/free", "ACCESS": 3, "TYPE": "f",
                             "VALUE": [-1.25], "EXTENDED_TYPE": ["Float"]})"));

    // A trigger carries no value, so VALUE, RANGE and EXTENDED_TYPE are all absent.
    auto* go = add (new Trigger ("Go", ""));
    EXPECT_EQ (compact (go->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Go", "FULL_PATH": "/params/go", "ACCESS": 3, "TYPE": "N"})"));
    // The same trigger gains ATTRIBUTES as its last key once it is disabled; the node above, taken
    // while it was enabled, has none.
    go->canBeDisabled = true;
    go->setEnabled (false);
    EXPECT_EQ (compact (go->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Go", "FULL_PATH": "/params/go", "ACCESS": 3, "TYPE": "N",
                             "ATTRIBUTES": {"enabled": false}})"));

    auto* count = add (new IntParameter ("Count", "", 42, 0, 100));
    EXPECT_EQ (compact (count->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Count", "FULL_PATH": "/params/count", "ACCESS": 3, "TYPE": "i",
                             "VALUE": [42], "RANGE": [{"MIN": 0, "MAX": 100}], "EXTENDED_TYPE": ["Integer"]})"));

    // A boolean is tagged "T" whatever its value; its 0..1 bounds are its range.
    auto* flag = add (new BoolParameter ("Flag", "", false));
    EXPECT_EQ (compact (flag->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Flag", "FULL_PATH": "/params/flag", "ACCESS": 3, "TYPE": "T",
                             "VALUE": [false], "RANGE": [{"MIN": 0, "MAX": 1}], "EXTENDED_TYPE": ["Boolean"]})"));

    auto* label = add (new StringParameter ("Label", "", "hello"));
    EXPECT_EQ (compact (label->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Label", "FULL_PATH": "/params/label", "ACCESS": 3, "TYPE": "s",
                             "VALUE": ["hello"], "EXTENDED_TYPE": ["String"]})"));

    auto* mode = add (new EnumParameter ("Mode", ""));
    // The option values 10, 20 and 30 do not show up in the node: VALUE and VALS both hold the
    // keys.
    mode->addOption ("a", 10)->addOption ("b", 20)->addOption ("c", 30);
    mode->setValueWithKey ("b");
    EXPECT_EQ (compact (mode->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Mode", "FULL_PATH": "/params/mode", "ACCESS": 3, "TYPE": "s",
                             "VALUE": ["b"], "RANGE": [{"VALS": ["a", "b", "c"]}], "EXTENDED_TYPE": ["Enum"]})"));
    // With no options the RANGE entry stays, holding an empty list.
    auto* empty = add (new EnumParameter ("Empty", ""));
    EXPECT_EQ (compact (empty->getOSCQueryData()["RANGE"]), expected (R"([{"VALS": []}])"));

    auto* pos = add (new Point2DParameter ("Pos", ""));
    // RANGE has one entry per component: the first pair of bounds, -1 and 1, is for x, and the
    // second, 0 and 2, for y.
    pos->setRange (Array<var> { -1.0, 0.0 }, Array<var> { 1.0, 2.0 });
    pos->setPoint (0.5f, 1.5f);
    EXPECT_EQ (compact (pos->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Pos", "FULL_PATH": "/params/pos", "ACCESS": 3, "TYPE": "ff",
                             "VALUE": [0.5, 1.5], "RANGE": [{"MIN": -1.0, "MAX": 1.0}, {"MIN": 0.0, "MAX": 2.0}],
                             "EXTENDED_TYPE": ["Point2D"]})"));

    auto* vec = add (new Point3DParameter ("Vec", ""));
    vec->setVector (1.0f, 2.0f, 3.0f);
    EXPECT_EQ (compact (vec->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Vec", "FULL_PATH": "/params/vec", "ACCESS": 3, "TYPE": "fff",
                             "VALUE": [1.0, 2.0, 3.0], "EXTENDED_TYPE": ["Point3D"]})"));

    // Colours go out as "#rrggbbaa", the form OSCQuery clients read for "r".
    auto* tint = add (new ColorParameter ("Tint", "", Colours::red));
    EXPECT_EQ (compact (tint->getOSCQueryData()),
               expected (R"({"DESCRIPTION": "Tint", "FULL_PATH": "/params/tint", "ACCESS": 3, "TYPE": "r",
                             "VALUE": ["#ff0000ff"], "EXTENDED_TYPE": ["Color"]})"));
    tint->setColor (Colours::transparentBlack);
    EXPECT_EQ (compact (tint->getOSCQueryData()["VALUE"]), expected (R"(["#00000000"])"));
    // Each component is scaled to 255 and rounded, alpha last: 0.5 gives 128 (80), 0.25 gives 64
    // (40), 1.0 gives 255 (ff) and 0.2 gives 51 (33).
    tint->setColor (0.5f, 0.25f, 1.0f, 0.2f);
    EXPECT_EQ (compact (tint->getOSCQueryData()["VALUE"]), expected (R"(["#8040ff33"])"));

    // A narrowed colour range is described per component.
    tint->setRange (Array<var> { 0, 0, 0, 0 }, Array<var> { 0.5, 1.0, 1.0, 1.0 });
    // Bounds keep the number type they were set with: the integer zeros print as 0, the
    // floating-point ones as 1.0.
    EXPECT_EQ (compact (tint->getOSCQueryData()["RANGE"]),
               expected (R"([{"MIN": 0, "MAX": 0.5}, {"MIN": 0, "MAX": 1.0}, {"MIN": 0, "MAX": 1.0}, {"MIN": 0, "MAX": 1.0}])"));

    // The network interface is an enum to OSCQuery clients.
    auto* net = add (new NetworkInterfaceParameter());
    // The interfaces differ from one machine to the next, so the node is checked against the
    // parameter's own key and key count, not against fixed text.
    const var netNode = net->getOSCQueryData();
    EXPECT_EQ (netNode["TYPE"].toString(), "s");
    EXPECT_EQ (netNode["EXTENDED_TYPE"][0].toString(), net->getTypeString());
    EXPECT_EQ (netNode["VALUE"][0].toString(), net->getValueKey());
    EXPECT_EQ (netNode["RANGE"][0]["VALS"].size(), net->getAllKeys().size());
}

// The children's nodes are spliced in from their own getOSCQueryData, so this checks nesting,
// order and omission, not their fields. Secret and Hidden must leave no trace in CONTENTS.
TEST_F (OSCQueryTest, ContainerNodeDescribesItsVisibleSubtree)
{
    auto* level = params.addBoolParameter ("Level", "", true);
    params.addTrigger ("Secret", "")->hideInRemoteControl = true;
    // Both are locals that die before the fixture's params, so they are removed again at the end
    // of the test.
    ControllableContainer sub ("Sub"), hidden ("Hidden");
    params.addChildContainer (&sub);
    params.addChildContainer (&hidden);
    hidden.hideInRemoteControl = true;
    auto* inner = sub.addTrigger ("Fire", "");

    const var node = params.getOSCQueryData();
    EXPECT_EQ (compact (node),
               expected ("{\"DESCRIPTION\": \"Params\", \"FULL_PATH\": \"/params\", \"ACCESS\": 0, \"CONTENTS\": {"
                         "\"level\": " + compact (level->getOSCQueryData()) + ", "
                         "\"sub\": {\"DESCRIPTION\": \"Sub\", \"FULL_PATH\": \"/params/sub\", \"ACCESS\": 0, "
                         "\"CONTENTS\": {\"fire\": " + compact (inner->getOSCQueryData()) + "}, \"TYPE\": \"Container\"}"
                         "}, \"TYPE\": \"Container\"}"));

    // The root's path is empty; its node holds the whole tree.
    const var rootNode = root.engine.getOSCQueryData();
    EXPECT_EQ (rootNode["FULL_PATH"].toString(), "");
    EXPECT_EQ (compact (rootNode["CONTENTS"]["params"]), compact (node));

    params.removeChildContainer (&sub);
    params.removeChildContainer (&hidden);
}

// CONTENTS is keyed by short name, so two children with the same one cannot both be listed. The
// container's node takes over the entry, which keeps the place the parameter gave it between first
// and last.
TEST_F (OSCQueryTest, ContainerAndControllableWithOneShortNameShareAnEntry)
{
    params.addBoolParameter ("First", "", false);
    params.addBoolParameter ("Twin", "", false);
    params.addBoolParameter ("Last", "", false);
    ControllableContainer twin ("Twin");
    params.addChildContainer (&twin);
    // Set after the add, so the short name matches the parameter's whatever name the container was
    // left with.
    twin.setCustomShortName ("twin");

    const var contents = params.getOSCQueryData()["CONTENTS"];
    StringArray keys;
    for (auto& p : contents.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    EXPECT_EQ (lumivar::test::joined (keys), "first | twin | last");
    EXPECT_EQ (contents["twin"]["TYPE"].toString(), "Container");

    params.removeChildContainer (&twin);
}

TEST_F (OSCQueryTest, TreesBeingLoadedOrClearedAreNotDescribed)
{
    struct Probe : public ControllableContainer
    {
        Probe() : ControllableContainer ("Probe") {}
        // Runs inside loadJSONData, so the node is asked for while the load is under way. The data
        // is ignored and "On" stays in place.
        void loadJSONDataInternal (var) override { duringLoad = getOSCQueryData(); }
        var duringLoad;
    } probe;
    probe.addBoolParameter ("On", "", false);

    probe.loadJSONData (var (new DynamicObject()));
    // duringLoad starts out void, so an object here proves the override ran and that the answer
    // was an empty object, not nothing.
    ASSERT_NE (probe.duringLoad.getDynamicObject(), nullptr);
    EXPECT_EQ (probe.duringLoad.getDynamicObject()->getProperties().size(), 0);
    EXPECT_TRUE (probe.getOSCQueryData().hasProperty ("CONTENTS"));

    // The flag is set on the engine, yet it empties the node of its child params. It is put back
    // before the fixture detaches params.
    root.engine.isClearing = true;
    EXPECT_EQ (params.getOSCQueryData().getDynamicObject()->getProperties().size(), 0);
    root.engine.isClearing = false;
}

TEST_F (OSCQueryTest, SubclassesReplaceKeysInPlace)
{
    struct Item : public ControllableContainer
    {
        Item() : ControllableContainer ("Cue") {}
        // The var is passed by value but refers to the same DynamicObject, so the change lands in
        // the caller's node. Setting an existing key replaces its value and adds no second TYPE.
        void fillOSCQueryData (var node) override { node.getDynamicObject()->setProperty ("TYPE", "Cue"); }
    } item;

    StringArray keys;
    const var node = item.getOSCQueryData();
    for (auto& p : node.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    // CONTENTS is listed even though the item has no children.
    EXPECT_EQ (lumivar::test::joined (keys), "DESCRIPTION | FULL_PATH | ACCESS | CONTENTS | TYPE");
    EXPECT_EQ (node["TYPE"].toString(), "Cue");
}
