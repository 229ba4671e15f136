/*
 * Checks what dashboard items save, what they describe to web clients and which messages they send
 * when something changes. Each test builds a DashboardWorld, puts items on its dashboard and
 * compares getJSONData(), getServerData() or the recorded messages with literal expectations.
 * Messages pile up in the recorder until take() empties it, so a section that counts them drains
 * it just before the action it measures. Several tests also delete a target, bring it back by undo
 * and look at the item's pointer and ghostAddress in between. Containers that a test declares
 * itself are detached before it ends, because the world is declared earlier and outlives them.
 */
#include "DashboardFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    StringArray styleLabelsOf (DashboardParameterItem& item)
    {
        return item.style->getAllKeys();
    }

    // Uses one line and 15 decimals, so two saved forms can be compared as whole strings.
    String dashboardItemJSON (DashboardItem& item)
    {
        return JSON::toString (item.getJSONData(), true, 15);
    }
}

TEST (DashboardItems, EveryKindRoundTripsThroughItsSavedForm)
{
    DashboardWorld w;
    auto& list = w.dashboard->itemManager;

    // The positions matter: the lines below reach the items by index, with the trigger at 0, the
    // level at 1, the box at 4, then group, comment, link and frame from 5 to 8.
    Array<DashboardItem*> made {
        w.put (w.go), w.put (w.level), w.put (w.mode), w.put (w.link), w.put (&w.box),
        list.addItem (new DashboardGroupItem(), var(), false), list.addItem (new DashboardCommentItem(), var(), false),
        list.addItem (new DashboardLinkItem(), var(), false), list.addItem (new DashboardIFrameItem(), var(), false)
    };

    // Values are moved away from their defaults, because a field that was left out of the saved
    // form would otherwise come back with the same default and go unnoticed.
    made[0]->viewUIPosition->setPoint (30, 40);
    dynamic_cast<DashboardParameterItem*> (made[1])->style->setValueWithData (DashboardParameterItem::rotarySlider);
    dynamic_cast<DashboardGroupItem*> (made[5])->itemManager.addItem (new DashboardCommentItem(), var(), false);
    dynamic_cast<DashboardCommentItem*> (made[6])->text->setValue ("Front of house");
    dynamic_cast<DashboardLinkItem*> (made[7])->dashboardTarget->setTargetContainer (w.dashboard);
    dynamic_cast<DashboardIFrameItem*> (made[8])->url->setValue ("http://127.0.0.1/");

    // The loop runs over the separate array, not over the list, since the list grows by one copy
    // in each pass.
    for (auto* item : made)
    {
        ASSERT_NE (item, nullptr);
        const String before = dashboardItemJSON (*item);
        const var data = item->getJSONData();
        auto* copy = list.addItemFromJSON (data, false);
        ASSERT_NE (copy, nullptr) << item->getTypeString();
        EXPECT_EQ (copy->getTypeString(), item->getTypeString());
        // The copy's name was made unique; the rest is the same.
        const String after = dashboardItemJSON (*copy).replace ("\"" + copy->niceName + "\"", "\"" + item->niceName + "\"")
                                                       .replace ("/" + copy->shortName + "/", "/" + item->shortName + "/");
        // The quotes and slashes around the replaced names limit the swap to whole names and whole
        // address segments, so a longer word that merely contains the name is left alone.
        EXPECT_EQ (after, before) << item->getTypeString();
    }

    // A bound item saves the address of its target, under "controllable" for a trigger and under
    // "container" for a container. A group saves its children as an array inside its own item
    // manager.
    EXPECT_EQ (made[0]->getJSONData()["controllable"].toString(), "/box/go");
    EXPECT_EQ (made[4]->getJSONData()["container"].toString(), "/box");
    EXPECT_TRUE (made[5]->getJSONData()["itemManager"]["items"].isArray());
}

TEST (DashboardItems, CommonWebDataAndTheItemsOwnFeedback)
{
    DashboardWorld w;
    auto* comment = w.dashboard->itemManager.addItem (new DashboardCommentItem(), var(), false);
    // Adding the item may have sent messages of its own, which must not count towards the check of
    // the single message further down.
    w.clients.take();

    const var data = comment->getServerData();
    // The comment's text "size" takes the place of the item's own "size".
    EXPECT_EQ (dashboardKeysOf (data), (StringArray { "name", "itemControlAddress", "type", "position", "size", "isVisible",
                                             "text", "color", "backgroundAlpha" }));
    EXPECT_EQ (data["itemControlAddress"].toString(), "/dashboard/dashboard/comment");
    // This is the text a new comment starts with, so a change of that default shows up here.
    EXPECT_EQ (data["text"].toString(), "I Love Lumivar !");
    EXPECT_TRUE (comment->viewUIPosition->hideInEditor == false && comment->viewUISize->hideInEditor == false);
    EXPECT_TRUE (comment->hideInEditor);

    // Both coordinates change in one call and must arrive as one message whose value is the array
    // [10, 20], not as one message per axis.
    comment->viewUIPosition->setPoint (10, 20);
    const auto messages = w.clients.take();
    ASSERT_EQ (messages.size(), 1) << joined (messages);
    const var sent = JSON::parse (messages[0]);
    EXPECT_EQ (dashboardKeysOf (sent), (StringArray { "feedbackType", "controlAddress", "type", "value", "targetType", "dataType" }));
    EXPECT_EQ (sent["controlAddress"].toString(), "/dashboard/dashboard/comment/viewUIPosition");
    EXPECT_EQ ((double) sent["value"][0], 10.0);
    EXPECT_EQ ((double) sent["value"][1], 20.0);
    EXPECT_EQ (sent["targetType"].toString(), "DashboardCommentItem");
    // The "dataType" tells clients where a message belongs: "feedback" for a setting of the item
    // itself, "dashboardFeedback" for the canvas settings tested next.
    EXPECT_EQ (sent["dataType"].toString(), "feedback");

    // The canvas settings go as dashboard feedback, "enabled" only where the user may disable.
    auto& im = w.dashboard->itemManager;
    // The size is enabled first, as a disabled parameter may report no value. Enabling can send a
    // message too, so the recorder is emptied after it and before the change.
    im.canvasSize->setEnabled (true);
    w.clients.take();
    im.canvasSize->setPoint (1000, 600);
    im.bgImageAlpha->setValue (0.5);
    const auto canvas = w.clients.take();
    // Messages keep the order of the calls, so index 0 is the size and index 1 the image's alpha.
    ASSERT_EQ (canvas.size(), 2) << joined (canvas);
    const var size = JSON::parse (canvas[0]), alpha = JSON::parse (canvas[1]);
    EXPECT_EQ (size["dataType"].toString(), "dashboardFeedback");
    EXPECT_EQ ((double) size["value"][0], 1000.0);
    EXPECT_EQ ((double) size["value"][1], 600.0);
    EXPECT_TRUE ((bool) size["enabled"]);
    EXPECT_EQ ((double) alpha["value"], 0.5);
    EXPECT_FALSE (alpha.hasProperty ("enabled"));
}

TEST (DashboardItems, FeedbackObjectOfParameters)
{
    DashboardWorld w;
    // The broadcaster is asked directly, without an item or a client in between, so this covers
    // just the object it builds for a parameter.
    DashboardFeedbackBroadcaster b;

    // 0.25 has an exact binary form, so it can be compared for equality without a tolerance.
    w.level->setValue (0.25);
    const var enabledFloat = b.getFeedbackData (w.level);
    EXPECT_EQ (dashboardKeysOf (enabledFloat), (StringArray { "feedbackType", "controlAddress", "type", "value" }));
    EXPECT_EQ (enabledFloat["value"], var (0.25));

    w.level->setEnabled (false);
    const var disabledFloat = b.getFeedbackData (w.level);
    // A disabled parameter keeps the "value" slot but with nothing in it. The "enabled" key is
    // missing because the level was not marked canBeDisabled, whereas the enumeration below is
    // marked and gets the key.
    EXPECT_TRUE (disabledFloat["value"].isVoid());
    EXPECT_FALSE (disabledFloat.hasProperty ("enabled"));

    w.mode->setValueWithData (2);
    // An enumeration sends the key of the selected option and not its data: data 2 goes out as
    // "Two".
    EXPECT_EQ (b.getFeedbackData (w.mode)["value"].toString(), "Two");
    w.mode->canBeDisabled = true;
    w.mode->setEnabled (false);
    const var disabledEnum = b.getFeedbackData (w.mode);
    // Unlike the float, a disabled enumeration sends an empty string rather than a void value.
    EXPECT_EQ (disabledEnum["value"], var (String()));
    EXPECT_FALSE ((bool) disabledEnum["enabled"]);
}

TEST (DashboardItems, StyleOptionsByKindAndProjectDefaults)
{
    DashboardWorld w;
    // The labels are compared as a list, so their order counts as well as their presence. A new
    // style for one kind of parameter has to be added to its row.
    struct Case { Parameter* p; StringArray labels; };
    const Case cases[] = {
        { w.level, { "Default", "Horizontal Slider", "Vertical Slider", "Rotary Slider", "Text", "Time", "Color Circle", "Color Rectangle" } },
        { w.flag, { "Default", "Toggle Checkbox", "Toggle Button", "Momentary Checkbox", "Momentary Button", "Color Circle", "Color Rectangle" } },
        { w.mode, { "Default", "Horizontal Bar", "Vertical Bar", "Color Circle", "Color Rectangle" } },
        { w.point, { "Default", "2D Canvas" } },
        { w.label, { "Default" } },
        { w.link, { "Default" } },
    };
    for (auto& c : cases)
    {
        auto* item = w.put<DashboardParameterItem> (c.p);
        ASSERT_NE (item, nullptr) << c.p->niceName;
        EXPECT_EQ (styleLabelsOf (*item), c.labels) << c.p->niceName;
        // While no project style is enabled, a new item starts on the entry with data -1.
        EXPECT_EQ ((int) item->style->getValueData(), -1);
    }

    // "Float Style" set in the project: new items start with it, loaded ones keep theirs.
    auto* settings = ProjectSettings::getInstance();
    // The project style counts once it is enabled; the cases above ran before that and got -1.
    settings->floatStyle->setEnabled (true);
    settings->floatStyle->setValueWithData (5);
    auto* styled = w.put<DashboardParameterItem> (w.level);
    EXPECT_EQ ((int) styled->style->getValueData(), 5);
    // 2 differs both from the project's 5 and from the usual -1, so a loaded item that shows 2 can
    // have taken it from nowhere but its saved data.
    styled->style->setValueWithData (2);
    auto* loaded = dynamic_cast<DashboardParameterItem*> (w.dashboard->itemManager.addItemFromJSON (styled->getJSONData(), false));
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ ((int) loaded->style->getValueData(), 2);

    // The swapped pair: "Enum Size" holds the enumeration's style.
    settings->enumStyle->setEnabled (true);
    settings->enumStyle->setValueWithData (21);
    EXPECT_EQ ((int) w.put<DashboardParameterItem> (w.mode)->style->getValueData(), 21);
    // The settings come from a shared instance, so the switches are turned off again instead of
    // being left on for its next user.
    settings->floatStyle->setEnabled (false);
    settings->enumStyle->setEnabled (false);
}

TEST (DashboardItems, CustomRangeSeedsFromTheParametersBounds)
{
    struct Case { double lo, hi; double expectedLo, expectedHi; };
    const double none = Parameter::noMinimum, top = Parameter::noMaximum;
    // An open end is filled in from the other one. With neither bound the seed is 0 to 1. With
    // just a maximum of 20 the low end is 0, but with a maximum of -10 a zero would lie above it,
    // so the low end becomes one less, -11. With just a minimum of 5 the high end becomes one
    // more, 6.
    const Case cases[] = {
        { none, top, 0, 1 }, { 10, 20, 10, 20 }, { none, 20, 0, 20 }, { none, -10, -11, -10 }, { 5, top, 5, 6 },
    };

    DashboardWorld w;
    for (auto& c : cases)
    {
        auto* p = w.add (new FloatParameter ("Seed", "", 0, c.lo, c.hi));
        auto* item = w.put<DashboardParameterItem> (p);
        ASSERT_NE (item, nullptr);
        // The range is an array value, so its JSON text compares both ends at once and a failure
        // prints them.
        EXPECT_EQ (JSON::toString (item->customRange->getValue(), true),
                   JSON::toString (Array<var> { c.expectedLo, c.expectedHi }, true)) << c.lo << " " << c.hi;
        // The switch is visible from the start, while the range it controls stays hidden until the
        // switch is on.
        EXPECT_FALSE (item->useCustomRange->hideInEditor);
        EXPECT_TRUE (item->customRange->hideInEditor);
        EXPECT_TRUE (item->customYRange->hideInEditor);
    }

    // Bounds only with a range of its own or a custom one; backwards ranges still work.
    auto* open = w.put<DashboardParameterItem> (w.count);
    EXPECT_FALSE (open->getServerData().hasProperty ("minVal"));
    w.clients.take();
    open->useCustomRange->setValue (true);
    // Turning the range on changes which keys the item sends, so clients are told once to fetch
    // the dashboard again.
    EXPECT_EQ (w.clients.count ("\"refresh\": \"dashboard\""), 1) << joined (w.clients.messages);
    // Entered backwards as 10 to 2, the range is sent in order: "minVal" 2 and "maxVal" 10. The
    // parameter is an integer, so the bounds must arrive as integers too.
    open->customRange->setPoint (10, 2);
    const var data = open->getServerData();
    EXPECT_EQ (data["minVal"], var (2));
    EXPECT_EQ (data["maxVal"], var (10));
    EXPECT_TRUE (data["minVal"].isInt());

    w.clients.take();
    // This setting also changes the item, but must not cost a refresh of the whole dashboard.
    open->showValue->setValue (false);
    EXPECT_EQ (w.clients.count ("refresh"), 0);

    // A point has a range per axis: switching the custom range on reveals the one for Y, the one
    // for Z stays hidden with two dimensions, and the bounds become arrays.
    auto* pad = w.put<DashboardParameterItem> (w.point);
    pad->useCustomRange->setValue (true);
    EXPECT_FALSE (pad->customYRange->hideInEditor);
    EXPECT_TRUE (pad->customZRange->hideInEditor);
    EXPECT_TRUE (pad->getServerData()["minVal"].isArray());
}

TEST (DashboardItems, ParameterWebDataByStyle)
{
    DashboardWorld w;
    auto* toggle = w.put<DashboardParameterItem> (w.flag);
    struct Case { int style; bool hasButtonKeys, momentary, button; };
    // Styles 22 to 25 combine two flags: 24 and 25 are momentary, 23 and 25 are drawn as buttons.
    // The last two rows make sure that neither key is sent for other styles.
    const Case cases[] = { { 22, true, false, false }, { 23, true, false, true }, { 24, true, true, false },
                           { 25, true, true, true }, { 10, false, false, false }, { -1, false, false, false } };
    for (auto& c : cases)
    {
        toggle->style->setValueWithData (c.style);
        const var data = toggle->getServerData();
        EXPECT_EQ ((int) data["style"], c.style);
        EXPECT_EQ (data.hasProperty ("momentaryMode"), c.hasButtonKeys) << c.style;
        if (c.hasButtonKeys)
        {
            EXPECT_EQ ((bool) data["momentaryMode"], c.momentary) << c.style;
            EXPECT_EQ ((bool) data["buttonUI"], c.button) << c.style;
        }
        // Within this table just style 10 carries the colours; style 11, used below, sends them as
        // well.
        EXPECT_EQ (data.hasProperty ("colorMap"), c.style == 10);
    }

    // Colours in 0..255, clamped and rounded.
    w.flag->getColorStatusMap().set (var (true), { 1.2f, 0.5f, -0.1f, 1.0f });
    toggle->style->setValueWithData (11);
    // The map is keyed by the parameter's value as text, and true reads as "1".
    const var bytes = toggle->getServerData()["colorMap"]["1"];
    ASSERT_EQ (bytes.size(), 4);
    EXPECT_EQ (Array<int> ({ (int) bytes[0], (int) bytes[1], (int) bytes[2], (int) bytes[3] }), (Array<int> { 255, 128, 0, 255 }));

    // Enumerations carry their options and their key.
    w.mode->setValueWithData (2);
    const var menu = w.put<DashboardParameterItem> (w.mode)->getServerData();
    // The current value is given as a key, so a client can match it against the "key" entries of
    // the options.
    EXPECT_EQ (menu["value"].toString(), "Two");
    ASSERT_EQ (menu["options"].size(), 2);
    EXPECT_EQ (dashboardKeysOf (menu["options"][1]), (StringArray { "key", "id" }));
    EXPECT_EQ (menu["options"][1]["key"].toString(), "Two");
    EXPECT_EQ ((int) menu["options"][1]["id"], 2);

    // A float in the default style tells its own widget kind.
    EXPECT_EQ ((int) w.put<DashboardParameterItem> (w.level)->getServerData()["defaultUI"], 0);
}

TEST (DashboardItems, TargetFeedbackOfParametersTriggersAndOptions)
{
    DashboardWorld w;
    // The items have to exist before the changes, because the feedback on a target comes through
    // an item that is bound to it.
    w.put (w.level);
    auto* triggerItem = w.put<DashboardTriggerItem> (w.go);
    w.put (w.mode);
    w.clients.take();

    w.level->setValue (0.75);
    w.go->trigger();
    w.mode->setValueWithData (2);
    w.mode->addOption ("Three", 3);

    const auto messages = w.clients.take();
    // Four actions, four messages, in the order of the calls: the level's value, the trigger, the
    // selected option and the added option.
    ASSERT_EQ (messages.size(), 4) << joined (messages);
    const var level = JSON::parse (messages[0]), fired = JSON::parse (messages[1]);
    EXPECT_EQ (dashboardKeysOf (level), (StringArray { "feedbackType", "controlAddress", "type", "value", "dataType" }));
    EXPECT_EQ (level["feedbackType"].toString(), "targetFeedback");
    EXPECT_EQ (level["controlAddress"].toString(), "/box/level");
    // A trigger has no value to report, so its message lacks the "value" key that the level's
    // message has.
    EXPECT_EQ (dashboardKeysOf (fired), (StringArray { "feedbackType", "controlAddress", "type", "dataType" }));
    EXPECT_EQ (fired["type"].toString(), "Trigger");
    EXPECT_EQ (JSON::parse (messages[2])["value"].toString(), "Two");
    // Adding an option changes what the widget offers and not its value, hence a different
    // feedback type, with "targetType" naming the kind of widget to update.
    EXPECT_EQ (JSON::parse (messages[3])["feedbackType"].toString(), "uiFeedback");
    EXPECT_EQ (JSON::parse (messages[3])["targetType"].toString(), "Enum");

    // A trigger item's look keys only while enabled.
    const var plain = triggerItem->getServerData();
    EXPECT_EQ (plain["type"].toString(), "Trigger");
    EXPECT_FALSE (plain.hasProperty ("bgColor") || plain.hasProperty ("customImage") || plain.hasProperty ("keepSaturation"));
    EXPECT_FALSE (plain.hasProperty ("textColor"));
    EXPECT_TRUE (plain.hasProperty ("borderColor") && plain.hasProperty ("customDescription"));
    // Enabling the image adds two keys at once. What is sent for the image is the control address
    // of its parameter, not the contents of that parameter.
    triggerItem->customImage->setEnabled (true);
    const var withImage = triggerItem->getServerData();
    EXPECT_EQ (withImage["customImage"].toString(), triggerItem->customImage->getControlAddress());
    EXPECT_TRUE (withImage.hasProperty ("keepSaturation"));

    // The flag is set on the target and not on the item, yet it has to show in the item's data as
    // "readOnly".
    w.go->setFeedbackOnly (true);
    EXPECT_TRUE ((bool) triggerItem->getServerData()["readOnly"]);
}

TEST (DashboardItems, UnboundItemsKeepTheirGhostAndBindAgainAfterUndo)
{
    DashboardWorld w;
    auto* thing = w.things.addItem (nullptr, var(), false);
    auto* item = w.put<DashboardParameterItem> (thing->level);
    const String address = thing->level->getControlAddress();
    // The address is remembered as soon as the item is bound, not when the target goes away; by
    // then it might be too late to ask for it.
    EXPECT_EQ (item->ghostAddress, address);

    // Removed with undo, so that it can be brought back below. From here on the test must not
    // touch thing, which is why the restored object is fetched from the list.
    w.things.removeItem (thing, true);
    EXPECT_EQ (item->parameter.get(), nullptr);
    EXPECT_EQ (item->ghostAddress, address);
    const var unbound = item->getServerData();
    EXPECT_EQ (unbound["ghostAddress"].toString(), address);
    // With no parameter to describe, the item reports its own type name and offers the remembered
    // address in place of "controlAddress".
    EXPECT_EQ (unbound["type"].toString(), "DashboardParameterItem");
    EXPECT_FALSE (unbound.hasProperty ("controlAddress"));

    ASSERT_TRUE (w.undo().undo());
    auto* back = w.things.getItemAt (0);
    ASSERT_NE (back, nullptr);
    // Nobody assigns the parameter again: the item finds it by itself once something appears at
    // the address it remembers.
    EXPECT_EQ (item->parameter.get(), back->level);

    // Bound again, it follows the parameter again.
    w.clients.take();
    // Exactly one message shows that the new parameter is being listened to, and that it was not
    // subscribed to twice.
    back->level->setValue (0.9);
    EXPECT_EQ (w.clients.count ("targetFeedback"), 1);

    // An item loaded before its target binds when the target appears.
    w.things.clear();
    auto* waiting = dynamic_cast<DashboardParameterItem*> (w.dashboard->itemManager.addItemFromJSON (item->getJSONData(), false));
    ASSERT_NE (waiting, nullptr);
    EXPECT_EQ (waiting->parameter.get(), nullptr);
    // In the empty list a new thing gets the same name as the first one, and so the same address
    // that the waiting item looks for.
    auto* again = w.things.addItem (nullptr, var(), false);
    EXPECT_EQ (waiting->parameter.get(), again->level);
}

TEST (DashboardItems, ContainerItemDescribesItsTreeAndReportsDeepChanges)
{
    DashboardWorld w;
    // These containers live on the stack and are added by address, so the box must let go of the
    // panel before the test returns.
    ControllableContainer panel ("Panel"), inner ("Inner"), hidden ("Hidden");
    auto* fader = new FloatParameter ("Fader", "", 0.5, 0, 1);
    panel.addControllable (fader);
    auto* fire = panel.addTrigger ("Fire", "");
    auto* choice = new EnumParameter ("Choice", "");
    choice->addOption ("A", 0)->addOption ("B", 1);
    panel.addControllable (choice);
    // Made without bounds, to check that no "minVal" is sent for it, in contrast to the fader.
    auto* open = new FloatParameter ("Open", "", 0);
    panel.addControllable (open);
    auto* secret = new FloatParameter ("Secret", "", 0);
    // One control and one whole container carry this flag, and both must be missing from the list
    // of children.
    secret->hideInRemoteControl = true;
    panel.addControllable (secret);
    auto* depth = new FloatParameter ("Depth", "", 0);
    inner.addControllable (depth);
    hidden.hideInRemoteControl = true;
    panel.addChildContainer (&inner);
    panel.addChildContainer (&hidden);
    w.box.addChildContainer (&panel);

    auto* item = w.put<DashboardCCItem> (&panel);
    ASSERT_NE (item, nullptr);
    const var tree = item->getServerData()["container"];
    EXPECT_EQ (tree["controlAddress"].toString(), "/box/panel");
    EXPECT_EQ (tree["type"].toString(), "container");
    StringArray children = dashboardKeysOf (tree["children"]);
    // Dropped if present, so that the comparison covers just the controls and containers made in
    // this test.
    children.removeString ("enabled");
    EXPECT_EQ (children, (StringArray { "fader", "fire", "choice", "open", "inner" }));
    // The trigger's entry has no "value" key, as in its feedback.
    EXPECT_EQ (dashboardKeysOf (tree["children"]["fire"]), (StringArray { "name", "id", "controlAddress", "type", "readOnly" }));
    EXPECT_FALSE (tree["children"]["open"].hasProperty ("minVal"));
    EXPECT_EQ ((double) tree["children"]["fader"]["maxVal"], 1.0);
    EXPECT_EQ (tree["children"]["choice"]["options"].size(), 2);
    EXPECT_TRUE (tree["children"]["inner"]["children"].hasProperty ("depth"));

    w.clients.take();
    // The depth sits in a container inside the bound one, so the item has to listen to the whole
    // tree and not just to its direct children.
    depth->setValue (0.3);
    fire->trigger();
    const auto messages = w.clients.take();
    ASSERT_EQ (messages.size(), 2) << joined (messages);
    // Container feedback is shorter than that of a parameter item: it has no type keys, and the
    // full address tells the client which control changed. For the trigger the value is left out
    // too.
    EXPECT_EQ (dashboardKeysOf (JSON::parse (messages[0])), (StringArray { "controlAddress", "value", "dataType" }));
    EXPECT_EQ (JSON::parse (messages[0])["controlAddress"].toString(), "/box/panel/inner/depth");
    EXPECT_EQ (dashboardKeysOf (JSON::parse (messages[1])), (StringArray { "controlAddress", "dataType" }));

    // The item goes first, while the panel it is bound to is still in the tree.
    w.dashboard->itemManager.clear();
    w.box.removeChildContainer (&panel);
}

TEST (DashboardItems, GroupsPassTheirItemsFeedbackAndChangesOn)
{
    DashboardWorld w;
    auto* group = dynamic_cast<DashboardGroupItem*> (w.dashboard->itemManager.addItem (new DashboardGroupItem(), var(), false));
    ASSERT_NE (group, nullptr);
    // An empty group sends no array at all, so a reader must expect the "items" key to be missing
    // or void.
    EXPECT_TRUE (group->getServerData()["items"].isVoid());
    EXPECT_TRUE (group->getServerData().hasProperty ("backgroundColor"));
    // As with the look of a trigger item, the colour is sent just while its parameter is enabled.
    group->bgColor->setEnabled (false);
    EXPECT_FALSE (group->getServerData().hasProperty ("backgroundColor"));

    w.clients.take();
    auto* nested = group->itemManager.addItem (w.level->makeDashboardItem(), var(), false);
    // A change inside a group alters the whole dashboard's layout data, so it must cause one
    // refresh, the same as a change at the top level.
    EXPECT_EQ (w.clients.count ("\"refresh\": \"dashboard\""), 1) << joined (w.clients.messages);
    EXPECT_EQ (group->getServerData()["items"].size(), 1);

    w.clients.take();
    w.level->setValue (0.4);
    // The message passes from the nested item through the group, and must come out once rather
    // than once per level.
    EXPECT_EQ (w.clients.count ("targetFeedback"), 1);

    group->itemManager.removeItem (nested, false);
    EXPECT_EQ (w.clients.count ("refresh"), 1);
}

TEST (DashboardItems, LinksSwitchThePanelAndFramesShowNothingNatively)
{
    DashboardWorld w;
    auto* other = w.dashboards->addItem (nullptr, var(), false);
    auto* linkItem = dynamic_cast<DashboardLinkItem*> (w.dashboard->itemManager.addItem (new DashboardLinkItem(), var(), false));
    ASSERT_NE (linkItem, nullptr);
    // A link is bound to a trigger of its own, so there is no outside target to choose and the
    // target field is hidden.
    EXPECT_EQ (linkItem->trigger.get(), linkItem->go);
    EXPECT_TRUE (linkItem->target->hideInEditor);
    // Without a chosen dashboard the key is still there, with an empty string.
    EXPECT_EQ (linkItem->getServerData()["target"].toString(), "");

    Dashboard* shown = nullptr;
    // The callback refers to a local variable, so it has to be taken off the manager again before
    // this test returns.
    w.dashboards->showDashboardInPanel = [&shown] (Dashboard* d) { shown = d; };
    linkItem->dashboardTarget->setTargetContainer (other);
    w.clients.take();
    linkItem->go->trigger();
    // The panel may be switched after trigger() has returned, so the test waits for it instead of
    // reading the variable at once.
    EXPECT_TRUE (pumpUntil ([&] { return shown != nullptr; }));
    EXPECT_EQ (shown, other);
    // Clients are left alone until setInClients is turned on below.
    EXPECT_EQ (w.clients.count ("setDashboard"), 0);

    linkItem->setInClients->setValue (true);
    linkItem->go->trigger();
    // Clients get the short name of the dashboard, the same text as the "target" in the link's
    // data.
    EXPECT_EQ (w.clients.count ("\"setDashboard\": \"" + other->shortName + "\""), 1) << joined (w.clients.messages);
    const var data = linkItem->getServerData();
    EXPECT_EQ (data["type"].toString(), "DashboardLinkItem");
    EXPECT_EQ (data["target"].toString(), other->shortName);
    w.dashboards->showDashboardInPanel = nullptr;

    auto* frame = dynamic_cast<DashboardIFrameItem*> (w.dashboard->itemManager.addItem (new DashboardIFrameItem(), var(), false));
    EXPECT_EQ (frame->url->stringValue(), "about:blank");
    w.clients.take();
    frame->url->setValue ("http://127.0.0.1/");
    // The new address goes out as a message for the "IFrame" widget, so clients can change the
    // frame in place.
    EXPECT_EQ (w.clients.count ("\"targetType\": \"IFrame\""), 1);
    EXPECT_EQ (frame->getServerData()["url"].toString(), "http://127.0.0.1/");
}

TEST (DashboardItems, OneRefreshForAPasteOfFiveAndNoneWhileClearing)
{
    DashboardWorld w;
    Array<var> entries;
    // The entries come from temporary items that are gone after each pass; the saved data stands
    // on its own.
    for (int i = 0; i < 5; ++i)
        entries.add (DashboardCommentItem().getJSONData());
    var clipboard (new DynamicObject());
    // Pasted data names the item type next to the array of saved items.
    clipboard.getDynamicObject()->setProperty ("itemType", "DashboardCommentItem");
    clipboard.getDynamicObject()->setProperty ("items", entries);

    w.clients.take();
    EXPECT_EQ (w.dashboard->itemManager.pasteItemsFromData (clipboard, true).size(), 5);
    // The five additions are reported together, as one refresh and not five.
    EXPECT_EQ (w.clients.count ("\"refresh\": \"dashboard\""), 1) << joined (w.clients.messages);

    w.clients.take();
    // Clearing removes items as well, but clients must not be asked to fetch a dashboard that is
    // being taken down.
    w.main.engine.clear();
    EXPECT_EQ (w.clients.count ("\"refresh\": \"dashboard\""), 0) << joined (w.clients.messages);
    // The old pointer is stale after clearing, so the world gets a new dashboard in its place.
    w.dashboard = w.dashboards->addItem (nullptr, var(), false);
}

namespace
{
    /** A deletable item with a trigger of its own. */
    struct DashboardFlashThing : public BaseItem
    {
        DashboardFlashThing() : BaseItem ("Flasher")    { flash = addTrigger ("Flash", ""); }
        Trigger* flash = nullptr;
    };
}

TEST (DashboardItems, TriggerItemOutlivesItsTriggerAndBindsToItsReturn)
{
    DashboardWorld w;
    // A second list next to the world's own. With the names given here the trigger's address is
    // "/flashers/flasher/flash".
    BaseManager<DashboardFlashThing> flashers ("Flashers");
    w.main.engine.addChildContainer (&flashers, false);
    auto* flasher = flashers.addItem (nullptr, var(), false);
    auto* item = w.put<DashboardTriggerItem> (flasher->flash);
    ASSERT_NE (item, nullptr);

    // The trigger dies first: the item holds nothing of it any more.
    flashers.removeItem (flasher, true);
    EXPECT_EQ (item->trigger.get(), nullptr);
    EXPECT_EQ (item->ghostAddress, "/flashers/flasher/flash");

    ASSERT_TRUE (w.undo().undo());
    auto* back = flashers.getItemAt (0);
    ASSERT_NE (back, nullptr);
    // The restored item is asked for its trigger again, as the pointers taken before the removal
    // are no longer valid.
    EXPECT_EQ (item->trigger.get(), back->flash);
    w.clients.take();
    back->flash->trigger();
    // One message, not two, shows that binding again left a single subscription.
    EXPECT_EQ (w.clients.count ("\"controlAddress\": \"/flashers/flasher/flash\""), 1) << joined (w.clients.messages);

    // Removed while its trigger is gone again, the item leaves nothing behind.
    flashers.clear();
    w.dashboard->itemManager.removeItem (item, false);
    w.main.engine.removeChildContainer (&flashers);
}

TEST (DashboardItems, ARetargetedItemKeepsItsNewTargetsAddressAndBindsOnlyToItsReturn)
{
    DashboardWorld w;
    BaseManager<DashboardFlashThing> flashers ("Flashers");
    w.main.engine.addChildContainer (&flashers, false);
    // Each list gets two entries: index 0 is the first target and stays alive throughout, index 1
    // is the one that is chosen later, deleted and restored.
    auto* first = w.things.addItem (nullptr, var(), false);
    w.things.addItem (nullptr, var(), false);
    auto* firstFlasher = flashers.addItem (nullptr, var(), false);
    flashers.addItem (nullptr, var(), false);

    // For each kind: the item made on the first object, re-targeted by the
    // user to the second, which is then deleted and brought back by undo.
    struct Case
    {
        const char* kind;
        std::function<DashboardInspectableItem* ()> put;
        std::function<void (DashboardInspectableItem*)> retarget;
        // Looks the object up by its index at every call, because a pointer kept from before the
        // removal would be stale after undo. It gives null while the object is gone.
        std::function<Inspectable* ()> second;
        std::function<void (bool)> removeSecond;
    };
    const std::vector<Case> cases {
        { "parameter", [&] { return w.put<DashboardInspectableItem> (first->level); },
          [&] (DashboardInspectableItem* i) { i->target->setTargetControllable (w.things.getItemAt (1)->level, true); },
          [&] { return w.things.getItemAt (1) != nullptr ? w.things.getItemAt (1)->level : nullptr; },
          [&] (bool undo) { w.things.removeItem (w.things.getItemAt (1), undo); } },
        { "trigger", [&] { return w.put<DashboardInspectableItem> (firstFlasher->flash); },
          [&] (DashboardInspectableItem* i) { i->target->setTargetControllable (flashers.getItemAt (1)->flash, true); },
          [&] { return flashers.getItemAt (1) != nullptr ? flashers.getItemAt (1)->flash : nullptr; },
          [&] (bool undo) { flashers.removeItem (flashers.getItemAt (1), undo); } },
        { "container", [&] { return w.put<DashboardInspectableItem> (first); },
          [&] (DashboardInspectableItem* i) { i->target->setTargetContainer (w.things.getItemAt (1), true); },
          [&] { return w.things.getItemAt (1); },
          [&] (bool undo) { w.things.removeItem (w.things.getItemAt (1), undo); } },
    };

    for (auto& c : cases)
    {
        auto* item = c.put();
        ASSERT_NE (item, nullptr) << c.kind;
        c.retarget (item);
        auto* second = c.second();
        ASSERT_EQ (item->inspectable.get(), second) << c.kind;
        // Controls and containers each have their own getControlAddress(), so the cast decides
        // which one supplies the expected address.
        const String address = dynamic_cast<Controllable*> (second) != nullptr
                                   ? dynamic_cast<Controllable*> (second)->getControlAddress()
                                   : dynamic_cast<ControllableContainer*> (second)->getControlAddress();
        // The remembered address moves on with the new target at once; if it kept the first one,
        // the item would fall back to that when the second is deleted.
        EXPECT_EQ (item->ghostAddress, address) << c.kind;

        // Deleted, it leaves the item unbound on its address, not back on the first.
        c.removeSecond (true);
        EXPECT_EQ (item->inspectable.get(), nullptr) << c.kind;
        EXPECT_EQ (item->ghostAddress, address) << c.kind;
        // The saved form must agree, otherwise an item saved while unbound would look for the
        // wrong object after loading.
        EXPECT_EQ (item->getJSONData()["ghostAddress"].toString(), address) << c.kind;

        // A single undo step takes back the deletion but not the change of target before it, so
        // the item must end up on the second object.
        ASSERT_TRUE (w.undo().undo()) << c.kind;
        ASSERT_NE (c.second(), nullptr) << c.kind;
        EXPECT_EQ (item->inspectable.get(), c.second()) << c.kind;
        // Removed before the next case, since the parameter and the container case both delete and
        // restore the second thing.
        w.dashboard->itemManager.removeItem (dynamic_cast<DashboardItem*> (item), false);
    }

    flashers.clear();
    w.main.engine.removeChildContainer (&flashers);
}

namespace
{
    /** A list item with a level, a trigger and a part of its own. */
    struct DashboardDeepThing : public BaseItem
    {
        DashboardDeepThing() : BaseItem ("Deep")
        {
            level = new FloatParameter ("Level", "", 0.5, 0.0, 1.0);
            addControllable (level);
            go = addTrigger ("Go", "");
            // The part is a member and already constructed when the constructor's body runs, so it
            // can be added by address here.
            addChildContainer (&part);
        }

        FloatParameter* level = nullptr;
        Trigger* go = nullptr;
        ControllableContainer part { "Part" };
    };
}

// A rename of the list item above the bound objects carries every address the
// items hold: "/target", the ghost and the bound key. Read back, each form binds
// without a broken link.
TEST (DashboardItems, ARenameAboveTheTargetReachesEveryAddressTheItemsSave)
{
    DashboardWorld w;
    BaseManager<DashboardDeepThing> deep ("Deeps");
    w.main.engine.addChildContainer (&deep, false);
    auto* thing = deep.addItem (nullptr, var(), false);

    // The address is a function because it is read after the rename. The key under which the
    // target is saved differs: "controllable" for a parameter or trigger, "container" for a
    // container.
    struct Case { const char* kind; DashboardInspectableItem* item; std::function<String()> address; const char* boundKey; };
    const std::vector<Case> cases {
        { "parameter", w.put<DashboardInspectableItem> (thing->level), [&] { return thing->level->getControlAddress(); }, "controllable" },
        { "trigger", w.put<DashboardInspectableItem> (thing->go), [&] { return thing->go->getControlAddress(); }, "controllable" },
        { "container", w.put<DashboardInspectableItem> (&thing->part), [&] { return thing->part.getControlAddress(); }, "container" },
    };

    // The items were bound before this point. The rename turns "/deeps/deep/level" into
    // "/deeps/front/level", so the changed part lies above the bound objects and not in their own
    // names.
    thing->setNiceName ("Front");
    ASSERT_EQ (thing->level->getControlAddress(), "/deeps/front/level");

    for (auto& c : cases)
    {
        ASSERT_NE (c.item, nullptr) << c.kind;
        const String address = c.address();
        EXPECT_EQ (c.item->target->stringValue(), address) << c.kind;
        EXPECT_EQ (c.item->ghostAddress, address) << c.kind;

        const var saved = c.item->getJSONData();
        EXPECT_EQ (saved[c.boundKey].toString(), address) << c.kind;
        // Searches the whole saved text for the old segment. The slash right after the name
        // matters: "/deeps/" is still part of the address and must not match.
        EXPECT_FALSE (JSON::toString (saved).contains ("/deep/")) << c.kind << ": " << JSON::toString (saved);

        // The target exists while the copy is loaded, so the copy has to bind at once to the same
        // object as the original.
        auto* copy = dynamic_cast<DashboardInspectableItem*> (w.dashboard->itemManager.addItemFromJSON (saved, false));
        ASSERT_NE (copy, nullptr) << c.kind;
        EXPECT_EQ (copy->inspectable.get(), c.item->inspectable.get()) << c.kind;
        EXPECT_EQ (copy->target->stringValue(), address) << c.kind;
        EXPECT_TRUE (copy->target->getWarningText().isEmpty()) << c.kind << ": " << copy->target->getWarningText();
    }
    // Covers the whole test so far, so a broken link that was logged for a moment during the
    // rename fails it too, even if it was repaired later.
    EXPECT_FALSE (w.log.anyLineContains ("Link is broken")) << joined (w.log.getLines());

    // Items first, then their targets, then the list itself leaves the engine before it is
    // destroyed at the end of the test.
    w.dashboard->itemManager.clear();
    deep.clear();
    w.main.engine.removeChildContainer (&deep);
}
