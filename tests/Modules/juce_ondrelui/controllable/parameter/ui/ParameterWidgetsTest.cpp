/*
 * Checks the parameter widgets without showing them, by calling the functions behind their texts,
 * menus, timers and hit areas directly. Menus are turned into strings and choices are passed in as
 * ids, so nothing has to be opened or clicked. The Widgets fixture holds the parameters and, when
 * it ends, removes the shared instances that the tests fill, such as the undo history and the
 * project settings. Hooks on ControllableUI are static and outlive a widget, so a test that sets
 * one must clear it again.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/LogCapture.h"
#include "helpers/MenuDescription.h"

using namespace juce;
using namespace lumivar::test;

// Headless: these widgets are never shown, and no editor or menu opens.

namespace
{
    /** A container holding one parameter of each kind the menus tell apart. */
    struct Widgets
    {
        // Customizable is switched on because the range entries of the menu depend on it; the menu
        // test later turns it off to see them go.
        Widgets()
        {
            level = new FloatParameter ("Level", "", 0.5, 0.0, 1.0);
            count = new IntParameter ("Count", "", 16, 0, 1000);
            point = new Point2DParameter ("Position", "");
            colour = new ColorParameter ("Tint", "");
            for (Parameter* p : { (Parameter*) level, (Parameter*) count, (Parameter*) point, (Parameter*) colour })
            {
                p->customizable = true;
                root.addControllable (p);
            }
        }

        // This body runs before root is destroyed, so the undo history is dropped while the
        // container is still there. Widgets declared after the fixture in a test are already gone
        // by then.
        ~Widgets()
        {
            UndoMaster::deleteInstance();
            ProjectSettings::deleteInstance();
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }

        ControllableContainer root { "Fixture" };
        FloatParameter* level;
        IntParameter* count;
        Point2DParameter* point;
        ColorParameter* colour;
    };

    // Turns a single value into a list of one, so that ranges of plain numbers and of points or
    // colours can be compared in the same way, whether they hold ints or doubles.
    Array<double> components (const var& v)
    {
        Array<double> result;
        if (auto* a = v.getArray())
            for (auto& x : *a)
                result.add ((double) x);
        else
            result.add ((double) v);
        return result;
    }

    // In the resulting string an entry reads name:id, a submenu stands in square brackets, a lone
    // dash is a separator and a star marks a ticked entry.
    String menuOf (ParameterUI& ui)     { return describe (ui.createContextMenu()); }

    // Changes the parameter and reads the text straight back, with no repaint in between.
    String valueText (FloatSliderUI& slider, double v)
    {
        slider.parameter->setValue (v);
        return slider.getValueText();
    }
}

TEST (ParameterWidgets, Texts)
{
    Widgets w;
    FloatSliderUI slider (Array<Parameter*> { w.level });

    // The slider cuts its last decimal off: 0.4999 is not rounded up.
    EXPECT_EQ (valueText (slider, 0.4999), "0.499");
    // Matches a text with one decimal too many whose last digit is then cut: 0.49996 becomes
    // 0.5000 and then 0.500, while 0.4999 becomes 0.499.
    EXPECT_EQ (valueText (slider, 0.49996), "0.500");
    EXPECT_EQ (valueText (slider, 1.0), "1.000");
    slider.fixedDecimals = 1;
    slider.prefix = "~";
    slider.suffix = " s";
    EXPECT_EQ (valueText (slider, 0.29), "~0.2 s");
    // With -1 only the whole part remains, and it is cut as well: 0.99 shows as 0, not 1.
    slider.fixedDecimals = -1;
    EXPECT_EQ (valueText (slider, 0.99), "~0 s");

    struct HexCase { double value; const char* text; };
    // Fractions are dropped (65535.7 gives 0xFFFF) and negative values appear as 32-bit two's
    // complement, so -1 is 0xFFFFFFFF.
    for (auto c : { HexCase { 255, "0xFF" }, { 0, "0x0" }, { -1, "0xFFFFFFFF" }, { 16, "0x10" }, { 65535.7, "0xFFFF" } })
        EXPECT_EQ (HexText::format (c.value), c.text) << c.value;
    // The prefix is optional, and neither letter case nor inner spaces matter.
    for (auto text : { "0xff", "FF", "f f", "0XfF" })
        EXPECT_EQ (HexText::parse (text), 255) << text;
    // The full 32-bit pattern wraps to the signed value, which makes it the inverse of formatting
    // -1.
    EXPECT_EQ (HexText::parse ("0xFFFFFFFF"), -1);

    struct TimeCase { double seconds; const char* text; };
    // 3725.5 s is 1 h, 2 min and 5.5 s. The hours are not limited to two digits, so 360000 s gives
    // 100.
    for (auto c : { TimeCase { 3725.5, "01:02:05.500" }, { -65.25, "-00:01:05.250" }, { 0, "00:00:00.000" }, { 360000, "100:00:00.000" } })
        EXPECT_EQ (TimeLabel::timeToText (c.seconds), c.text) << c.seconds;
    // Parts count from the right as seconds, minutes and hours, and an empty part is 0, so "1:" is
    // 60 s. The minus applies to the whole time: "-0:10" is -10 although its minutes are zero.
    for (auto c : { TimeCase { 90, "1:30" }, { 3600, "1:00:00" }, { 2.5, "2,5" }, { -10, "-0:10" }, { 60, "1:" }, { 5, "5 s" }, { 3725.5, "01:02:05.500" } })
        EXPECT_DOUBLE_EQ (TimeLabel::textToTime (c.text), c.seconds) << c.text;

    // The value editor: "," is ".", text is an arithmetic expression.
    LogCapture log;
    struct TypedCase { const char* text; double value; bool logged; };
    // An incomplete expression such as "2*" gives 0 and logs one line, whereas an unknown name
    // also gives 0 but logs nothing.
    for (auto c : { TypedCase { "1,5", 1.5, false }, { "2*3", 6.0, false }, { "2*0.125", 0.25, false },
                    { "2*", 0.0, true }, { "unknownName", 0.0, false } })
    {
        ParameterUI::ValueEditCalloutComponent editor (w.level, &slider);
        // Setting the text silently keeps the editor from committing it, so valueFromTexts is
        // tested alone and the parameter keeps its value.
        editor.labels[0]->setText (c.text, dontSendNotification);
        // The capture runs across the whole loop, so only lines added after this point belong to
        // the current case.
        const int linesBefore = log.getLines().size();
        EXPECT_DOUBLE_EQ ((double) editor.valueFromTexts(), c.value) << c.text;
        const auto added = log.getLines().size() - linesBefore;
        EXPECT_EQ (added, c.logged ? 1 : 0) << c.text << ": " << log.getLines().joinIntoString ("|");
        if (c.logged && added > 0)
        {
            EXPECT_TRUE (log.getLines().getReference (linesBefore).contains ("Error parsing this expression !"));
            EXPECT_TRUE (log.getLines().getReference (linesBefore).contains ("ParameterUI"));
        }
    }
}

TEST (ParameterWidgets, ValueEditorHasOneFieldPerComponent)
{
    Widgets w;
    w.point->setValue (var (Array<var> { 0.25, 2.0 }));

    // The second argument, the widget being edited, may be null; the editor then works from the
    // parameter alone.
    ParameterUI::ValueEditCalloutComponent single (w.level, nullptr);
    EXPECT_EQ (single.getBounds(), Rectangle<int> (0, 0, 200, 20));
    EXPECT_EQ (single.labels[0]->getText(), w.level->stringValue());

    ParameterUI::ValueEditCalloutComponent pair (w.point, nullptr);
    ASSERT_EQ (pair.labels.size(), 2);
    EXPECT_EQ (pair.getWidth(), 240);
    EXPECT_EQ (pair.labels[0]->getName(), "ValueLabel0");
    EXPECT_EQ (pair.labels[1]->getText(), "2.0");
    EXPECT_EQ (pair.labels[1]->getX(), pair.labels[0]->getRight() + 4);

    // Committing one field sets both components from both fields, in one undo step.
    pair.labels[0]->setText ("1+1", dontSendNotification);
    // Only this second field notifies, and that one notification commits both: "1+1" gives 2 and
    // "3,5" gives 3.5. The first field was filled silently so that it would not commit a step of
    // its own.
    pair.labels[1]->setText ("3,5", sendNotificationSync);
    EXPECT_FLOAT_EQ (w.point->x, 2.0f);
    EXPECT_FLOAT_EQ (w.point->y, 3.5f);
    // One undo brings back both 0.25 and 2.0, which shows that the commit was a single step.
    UndoMaster::getInstance()->undo();
    EXPECT_FLOAT_EQ (w.point->x, 0.25f);
    EXPECT_FLOAT_EQ (w.point->y, 2.0f);
}

TEST (ParameterWidgets, MenuStructure)
{
    Widgets w;
    FloatSliderUI slider (Array<Parameter*> { w.level });
    EXPECT_EQ (menuOf (slider),
               "Reset value:1 - Show Edit Window:-3 Copy Value:-20 Paste Value:-21 "
               "Set Range...[Custom:-4 - 0 : 1:-50 -1 : 1:-51 -90 : 90:-52 0 : 180:-53 -180 : 180:-54 0 : 360:-55] "
               "Clear Range:-5 Always Notify changes:-6 - Control Mode[Manual:10* Expression:11 Reference:12 Animation:13] "
               "- Copy OSC Control Address:-1 Copy Script Control Address:-2");

    // Not customizable: no range entries; the flags add their switches; the hook goes before them.
    w.level->customizable = false;
    // Takes Animation out of the control mode submenu, while the two switches below add the Read
    // Only and Enabled entries at the end.
    w.level->automationAvailable = false;
    w.level->userCanSetReadOnly = true;
    w.level->canBeDisabled = true;
    w.level->includeInScriptObject = false;
    w.level->setControlMode (Parameter::REFERENCE);
    ControllableUI::customAddToContextMenuFunc = [] (ControllableUI*, PopupMenu* m) { m->addItem (500, "Console entry"); };
    EXPECT_EQ (menuOf (slider),
               "Reset value:1 - Show Edit Window:-3 Copy Value:-20 Paste Value:-21 Always Notify changes:-6 "
               "- Control Mode[Manual:10 Expression:11 Reference:12*] - Console entry:500 "
               "- Read Only:-11 - Enabled:-12*");
    // The hook is static, so leaving it set would add the console entry to every menu built
    // afterwards.
    ControllableUI::customAddToContextMenuFunc = nullptr;

    // Read-only in manual mode: nothing to edit; driven by an expression, still editable.
    w.level->setControlMode (Parameter::MANUAL);
    w.level->setFeedbackOnly (true);
    EXPECT_EQ (menuOf (slider), "Always Notify changes:-6 - Read Only:-11* - Enabled:-12*");
    // The same read-only parameter gets its edit entries back as soon as the mode is no longer
    // manual.
    w.level->setControlMode (Parameter::EXPRESSION);
    EXPECT_TRUE (menuOf (slider).startsWith ("Reset value:1 - Show Edit Window:-3"));
    w.level->controlModeLocked = true;
    EXPECT_FALSE (menuOf (slider).contains ("Control Mode"));

    // Ints get their presets, the project's custom ranges and "Hex Mode".
    auto* custom = new Point2DParameter ("Range 1", "");
    custom->setValue (var (Array<var> { 10, 20.5 }));
    ProjectSettings::getInstance()->customRangesCC.addControllable (custom);
    // Without a range there is nothing to clear, so the expected menu below has no Clear Range
    // entry.
    w.count->clearRange();
    IntStepperUI stepper (Array<Parameter*> { w.count });
    EXPECT_EQ (menuOf (stepper),
               "Reset value:1 - Show Edit Window:-3 Copy Value:-20 Paste Value:-21 "
               "Set Range...[Custom:-4 - 0 : 100:-60 0 : 127:-61 0 : 255:-62 0 : 65535:-63 -90 : 90:-52 0 : 180:-53 "
               "-180 : 180:-54 0 : 360:-55 - 10 : 20.5:-100] "
               "Always Notify changes:-6 Hex Mode:100 - Control Mode[Manual:10* Expression:11 Reference:12 Animation:13] "
               "- Copy OSC Control Address:-1 Copy Script Control Address:-2");

    FloatStepperUI pointUI (Array<Parameter*> { w.point });
    // The presets depend on the kind of parameter: points get four ranges with ids of their own,
    // and colours get only Opaque.
    EXPECT_TRUE (menuOf (pointUI).contains ("Set Range...[Custom:-4 - 0 : 1:-70 -1 : 1:-71 0 : 100:-72 -100 : 100:-73]"));
    FloatStepperUI colourUI (Array<Parameter*> { w.colour });
    EXPECT_TRUE (menuOf (colourUI).contains ("Set Range...[Custom:-4 - Opaque:-80]"));
}

TEST (ParameterWidgets, MenuExtensionsAddEntriesAndTakeTheirIds)
{
    Widgets w;
    FloatSliderUI slider (Array<Parameter*> { w.level });
    int handled = 0;
    // The two halves of the extension work as a pair: addEntries puts the id into the menu, and
    // handleResult gets the chosen id and returns true if it has dealt with it.
    ControllableUI::dashboardMenuExtension.addEntries = [] (ControllableUI*, PopupMenu& m)
    {
        PopupMenu sub;
        sub.addItem (9999, "Create new Dashboard");
        m.addSubMenu ("Send to Dashboard", sub);
    };
    ControllableUI::dashboardMenuExtension.handleResult = [&] (ControllableUI* ui, int id)
    {
        // Counts only if both the widget and the id are the expected ones, so the later choice of
        // id 1 must leave the count at 1.
        handled += ui == &slider && id == 9999 ? 1 : 0;
        return id == 9999;
    };

    EXPECT_TRUE (menuOf (slider).endsWith ("Copy Script Control Address:-2 - Send to Dashboard[Create new Dashboard:9999]"));
    slider.handleContextMenuResult (9999);
    slider.handleContextMenuResult (1);
    EXPECT_EQ (handled, 1);
    // The handler refers to the local variables handled and slider, so it must be removed before
    // they go out of scope.
    ControllableUI::dashboardMenuExtension = {};
}

TEST (ParameterWidgets, MenuChoicesAreOneUndoStepEach)
{
    Widgets w;
    auto* undo = UndoMaster::getInstance();
    FloatSliderUI slider (Array<Parameter*> { w.level });
    FloatStepperUI pointUI (Array<Parameter*> { w.point });
    FloatStepperUI colourUI (Array<Parameter*> { w.colour });
    auto* custom = new Point2DParameter ("Range 1", "");
    custom->setValue (var (Array<var> { -5, 5 }));
    ProjectSettings::getInstance()->customRangesCC.addControllable (custom);

    struct Case { ParameterUI* ui; int id; Array<double> min, max; };
    // A preset applies to every component of a point, so -72 gives 0 to 100 on both axes. Opaque
    // raises only the minimum of alpha to 1 and leaves the other three at 0 to 1.
    const Case cases[] = {
        { &slider, -54, { -180 }, { 180 } },
        { &slider, -100, { -5 }, { 5 } },
        { &pointUI, -72, { 0, 0 }, { 100, 100 } },
        { &colourUI, -80, { 0, 0, 0, 1 }, { 1, 1, 1, 1 } },
    };
    for (auto& c : cases)
    {
        auto* p = c.ui->parameter.get();
        // The limits are kept as JSON text, which compares single values and arrays alike and is
        // not affected when the range changes.
        const auto minBefore = JSON::toString (p->minimumValue, true), maxBefore = JSON::toString (p->maximumValue, true);
        c.ui->handleContextMenuResult (c.id);
        EXPECT_EQ (components (p->minimumValue), c.min) << c.id;
        EXPECT_EQ (components (p->maximumValue), c.max) << c.id;
        // Stops the test if there was no step to undo, since the later cases would then start from
        // a wrong range.
        ASSERT_TRUE (undo->undo());
        EXPECT_EQ (JSON::toString (p->minimumValue, true), minBefore) << c.id;
        EXPECT_EQ (JSON::toString (p->maximumValue, true), maxBefore) << c.id;
    }

    slider.handleContextMenuResult (ParameterUI::alwaysNotifyId);
    EXPECT_TRUE (w.level->alwaysNotify);
    undo->undo();
    EXPECT_FALSE (w.level->alwaysNotify);

    // Moves the value away from its default of 0.5, so that both the reset and its undo have a
    // visible effect.
    w.level->setValue (0.9);
    slider.handleContextMenuResult (ParameterUI::resetValueId);
    EXPECT_FLOAT_EQ (w.level->floatValue(), 0.5f);
    undo->undo();
    EXPECT_FLOAT_EQ (w.level->floatValue(), 0.9f);

    slider.handleContextMenuResult (ParameterUI::clearRangeId);
    EXPECT_FALSE (w.level->hasRange());
    undo->undo();
    EXPECT_TRUE (w.level->hasRange());

    slider.handleContextMenuResult (ParameterUI::expressionModeId);
    EXPECT_EQ (w.level->controlMode, Parameter::EXPRESSION);
    slider.handleContextMenuResult (ParameterUI::manualModeId);
    EXPECT_EQ (w.level->controlMode, Parameter::MANUAL);
    // Animation is offered only to automatable parameters, and refused to others.
    w.level->automationAvailable = false;
    slider.handleContextMenuResult (ParameterUI::animationModeId);
    EXPECT_EQ (w.level->controlMode, Parameter::MANUAL);

    // A custom range that went away while the menu was open does nothing.
    const int stepsBefore = undo->getUndoDescriptions().size();
    // Custom ids count down from -100, so -101 asks for a second range while the project has only
    // one. Neither the history nor the limits may change.
    slider.handleContextMenuResult (-101);
    EXPECT_EQ (undo->getUndoDescriptions().size(), stepsBefore);
    EXPECT_FLOAT_EQ ((float) (double) w.level->maximumValue, 1.0f);
}

TEST (ParameterWidgets, PastedAndRangeWindowTexts)
{
    const var pair (Array<var> { 0.0, 0.0 });
    // A list that fills the components gives numbers; anything else stays text.
    struct PasteCase { var current; const char* text; Array<double> numbers; };
    // Surplus numbers are dropped, so "[1,2,3]" gives 1 and 2 for a pair, while "[5]" is too short
    // and stays text. Brackets are required, and a single value does not accept a list.
    const PasteCase pastes[] = {
        { pair, "[1,2,3]", { 1, 2 } },
        { pair, " [0.5, -2] ", { 0.5, -2 } },
        { pair, "[5]", {} },
        { pair, "1,2", {} },
        { 0.5, "[1,2]", {} },
        { 0.5, "0.75", {} },
    };
    for (auto& c : pastes)
    {
        const var v = ParameterUI::valueFromPastedText (c.current, c.text);
        // Text that is not taken as a list must come back unchanged, including its spaces.
        if (c.numbers.isEmpty())
            EXPECT_TRUE (v.isString() && v.toString() == c.text) << c.text;
        else
            EXPECT_EQ (components (v), c.numbers) << c.text;
    }

    struct RangeCase { const char* min; const char* max; double low, high; };
    // An empty field means no limit and becomes minus or plus 2147483648, which is 2 to the power
    // of 31. A maximum below the minimum is raised to it, so "2" and "1" give 2 and 2.
    for (auto c : { RangeCase { "", "", -2147483648.0, 2147483648.0 }, { "2", "1", 2, 2 }, { "-1.5", "4", -1.5, 4 }, { "3", "", 3, 2147483648.0 } })
    {
        const auto r = ParameterUI::rangeFromTexts (c.min, c.max);
        EXPECT_DOUBLE_EQ (r.getStart(), c.low) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ (r.getEnd(), c.high) << c.min << ".." << c.max;
    }
}

TEST (ParameterWidgets, HexModeOfTheStepper)
{
    Widgets w;
    w.count->hexMode = true;
    IntStepperUI stepper (Array<Parameter*> { w.count });
    EXPECT_EQ (stepper.slider->getTextFromValue (16), "0x10");
    EXPECT_DOUBLE_EQ (stepper.slider->getValueFromText ("1f"), 31.0);

    // The choice must reach the existing slider at once: the same stepper is asked again and now
    // shows 16 instead of 0x10.
    stepper.handleContextMenuResult (IntStepperUI::hexModeId);
    EXPECT_FALSE (w.count->hexMode);
    EXPECT_EQ (stepper.slider->getTextFromValue (16), "16");
    // Outside hex mode typed text is an expression again.
    EXPECT_DOUBLE_EQ (stepper.slider->getValueFromText ("2*8"), 16.0);
}

TEST (ParameterWidgets, BlinkFadesInTwoStepsAndStops)
{
    Trigger go ("Go", "");
    TriggerBlinkUI blink (Array<Trigger*> { &go });
    EXPECT_EQ (blink.getBounds(), Rectangle<int> (0, 0, 30, 20));
    EXPECT_EQ (blink.getCurrentColour(), Colour (0xFF666666));

    // A trigger sets full intensity. The callbacks are then made by hand, and with no messages
    // pumped in between, only these calls move the fade along.
    blink.triggerTriggered (&go);
    EXPECT_EQ (blink.getCurrentColour(), Colour (0xFF18B5EF));
    blink.timerCallback();
    EXPECT_FLOAT_EQ (blink.intensity, 0.5f);
    EXPECT_EQ (blink.getCurrentColour(), Colour (0xFF666666).interpolatedWith (Colour (0xFF18B5EF), 0.5f));
    blink.timerCallback();
    EXPECT_FLOAT_EQ (blink.intensity, 0.0f);
    // Reaching zero does not stop the timer yet; the next callback finds nothing left to fade and
    // stops it, so a blink takes three callbacks in all.
    EXPECT_TRUE (blink.isTimerRunning());
    blink.timerCallback();
    EXPECT_FALSE (blink.isTimerRunning());

    // Without the fade it switches off in one step, after the blink time.
    blink.animateIntensity = false;
    blink.triggerTriggered (&go);
    // With a single step the interval is the whole time the light stays on, here 100 ms.
    EXPECT_EQ (blink.getTimerInterval(), 100);
    blink.timerCallback();
    EXPECT_FLOAT_EQ (blink.intensity, 0.0f);
    EXPECT_FALSE (blink.isTimerRunning());
}

// The push buttons take the mouse inside the area they draw at their current
// size, before any paint and after a resize not yet painted; with the label
// hidden only the square part at the left (three heights wide) reacts.
TEST (ParameterWidgets, PushButtonsHitInsideTheirAreaBeforeAnyPaint)
{
    Trigger go ("Go", "");
    BoolParameter on ("On", "", false);
    TriggerButtonUI trigger (Array<Trigger*> { &go });
    BoolButtonToggleUI toggle (&on);

    for (ControllableUI* button : { (ControllableUI*) &trigger, (ControllableUI*) &toggle })
    {
        // Adds the parameter's name to any failure, because both buttons share the checks below.
        SCOPED_TRACE (button->controllable->niceName.toStdString());
        button->showLabel = false;
        button->setSize (200, 20);
        // At a height of 20 the area is 3 x 20 = 60 wide, so x = 59 hits and x = 60 misses.
        // Coordinates start at 0, so y = 20 is already below the button.
        const struct { int x, y; bool hit; } cases[] = {
            { 0, 0, true }, { 59, 19, true }, { 60, 10, false }, { 150, 10, false }, { 10, 20, false },
        };
        for (auto& c : cases)
            EXPECT_EQ (button->hitTest (c.x, c.y), c.hit) << c.x << ", " << c.y;

        // Taller: the square part widens at once.
        button->setSize (200, 40);
        // At a height of 40 the area is 120 wide: x = 100, which missed this button's area before,
        // now hits, and x = 120 is the first miss.
        EXPECT_TRUE (button->hitTest (100, 30));
        EXPECT_FALSE (button->hitTest (120, 30));

        button->showLabel = true;
        // With the label shown the whole button reacts, right up to its last pixel at (199, 39).
        EXPECT_TRUE (button->hitTest (199, 39));
    }
}
