/*
 * Drives the parameter widgets through windows with simulated mouse and key input, then checks
 * three results: the parameter's value, the number of undo steps and what the widget shows. Input
 * runs from the window to the widget, on to the parameter and, for a completed edit, into the undo
 * list, so tests count the steps just before an action and compare afterwards. Results that arrive
 * through the message loop are waited for by pumping it. Undo list, settings and UI timers are
 * process-wide singletons, which both fixtures delete on destruction so that the next test starts
 * from defaults.
 */
#include <gtest/gtest.h>
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>
#include <juce_ondrelui/controllable/parameter/ui/EnumParameterButtonBarUI.h>
#include "helpers/LogCapture.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::TestWindow;
using lumivar::test::pumpUntil;
using lumivar::test::pumpMessagesFor;

namespace
{
    // Searches depth first, testing root itself before its children, and returns the first
    // component that is a T and passes match. With no match given, the type alone decides. A null
    // root gives null, and the caller does not own the result.
    template <class T>
    T* findWidget (Component* root, const std::function<bool (T&)>& match = nullptr)
    {
        if (root == nullptr)
            return nullptr;
        if (auto* t = dynamic_cast<T*> (root); t != nullptr && (match == nullptr || match (*t)))
            return t;
        for (auto* child : root->getChildren())
            if (auto* found = findWidget<T> (child, match))
                return found;
        return nullptr;
    }

    // Runs findWidget over each top-level component on the desktop. Call-outs are found this way
    // because they are not children of the test window.
    template <class T>
    T* findOnDesktop()
    {
        auto& desktop = Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* found = findWidget<T> (desktop.getComponent (i)))
                return found;
        return nullptr;
    }

    /** Types into a label's open editor through JUCE's key handling, then the
        key given (Return or Escape), and waits until the editor has closed. */
    bool typeInto (Label& label, const String& text, int finalKey = KeyPress::returnKey)
    {
        // Null means the label has no open editor, so a click that failed to open one makes
        // typeInto return false at once instead of waiting.
        auto* editor = label.getCurrentTextEditor();
        if (editor == nullptr)
            return false;
        // With everything selected, the first typed character replaces the old text; without this
        // the input would be added to the value already there.
        editor->selectAll();
        for (auto c : text)
            editor->keyPressed (KeyPress ((int) c, 0, c));
        // The editor hands Return and Escape on through a posted message.
        editor->keyPressed (KeyPress (finalKey));
        // Closing the editor may also destroy the label, for instance when it sits in a call-out
        // that closes. The safe pointer then turns null, which counts as closed, where a plain
        // reference would dangle.
        Component::SafePointer<Label> safe (&label);
        return pumpUntil ([safe] { return safe == nullptr || safe->getCurrentTextEditor() == nullptr; });
    }

    /** Two presses at one place, their times in order, as the window system reports a double-click. */
    void doubleClick (TestWindow& window, Point<int> p)
    {
        auto* peer = window.getPeer();
        auto time = Time::currentTimeMillis();
        const auto left = ModifierKeys (ModifierKeys::leftButtonModifier);
        // Empty modifiers mean the button is up, so the list reads press, release, press, release.
        // The events lie 20 ms apart, at 20, 40, 60 and 80 ms after the start, which keeps the
        // second press within the double-click time.
        for (auto mods : { left, ModifierKeys(), left, ModifierKeys() })
            peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, p.toFloat(), mods, MouseInputSource::defaultPressure,
                                    MouseInputSource::defaultOrientation, time += 20);
    }

    // Only differences between two calls mean anything: tests take the count right before the
    // action they examine, after any setup that might itself add steps.
    int undoSteps()     { return UndoMaster::getInstance()->getUndoDescriptions().size(); }

    // Converts the centre of c from its own coordinates to those of window, which the click
    // helpers expect. The result goes stale as soon as c moves or is scrolled.
    Point<int> centreIn (Component& window, Component& c)
    {
        return window.getLocalPoint (&c, c.getLocalBounds().getCentre());
    }

    /** The framework's commands, as the main window offers them. */
    struct CommandTarget : public ApplicationCommandTarget
    {
        // Null ends the chain of command targets, so a command is handled here or nowhere.
        ApplicationCommandTarget* getNextCommandTarget() override                 { return nullptr; }
        void getAllCommands (Array<CommandID>& c) override                        { OndrelMainComponentCommands::getAllCommands (c); }
        void getCommandInfo (CommandID id, ApplicationCommandInfo& i) override    { OndrelMainComponentCommands::getCommandInfo (id, i); }
        bool perform (const InvocationInfo& info) override                        { return OndrelMainComponentCommands::perform (info); }
    };

    /** The global settings in an Inspector, opened with Ctrl+, as in the main window. */
    struct SettingsInInspector
    {
        SettingsInInspector()
        {
            window.addAndMakeVisible (inspector);
            inspector.setBounds (window.getLocalBounds());

            // The target must be registered before the key press below, because registration is
            // what adds the commands and their default keys to the key mappings.
            commands.registerAllCommandsForTarget (&target);
            commands.setFirstCommandTarget (&target);
            // These checks are EXPECT and not ASSERT because a fatal assertion returns from the
            // function, which GoogleTest does not support in a constructor.
            EXPECT_EQ (InspectableSelectionManager::mainSelectionManager, &manager);
            // The key goes through JUCE's key mappings to the "Preferences" command.
            EXPECT_TRUE (commands.getKeyMappings()->keyPressed (KeyPress (',', ModifierKeys::commandModifier, 0), &window));
            // No messages are pumped since the key press, so the command has to change the
            // selection before keyPressed returns.
            EXPECT_EQ (manager.getInspectableAs<GlobalSettings>(), GlobalSettings::getInstance());
        }

        // The order matters. Menus, selection and editors go first, then the loop is pumped until
        // no call-out is left, and only then are the singletons deleted that those widgets work
        // with. This body runs before the members are destroyed, so inspector and manager are
        // still usable here.
        ~SettingsInInspector()
        {
            PopupMenu::dismissAllActiveMenus();
            manager.clearSelection (false);
            inspector.clear();
            pumpUntil ([] { return findOnDesktop<CallOutBox>() == nullptr; });
            UndoMaster::deleteInstance();
            GlobalSettings::deleteInstance();
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }

        // Returns the slider only when a click at its centre would really reach it, otherwise
        // null. Callers assert on that before clicking, so a layout problem shows up here and not
        // as a click without effect.
        FloatSliderUI* altScaleSlider()
        {
            FloatSliderUI* slider = nullptr;
            auto* target = GlobalSettings::getInstance()->altScaleFactor;
            pumpUntil ([&]
            {
                // The slider is identified by the parameter it edits, since its type alone would
                // match any other float slider in the inspector.
                slider = findWidget<FloatSliderUI> (&inspector, [target] (FloatSliderUI& s) { return s.parameter == target; });
                return slider != nullptr && slider->isShowing();
            });
            if (slider == nullptr)
                return nullptr;

            // Scrolled into view, so that the window's clicks reach it.
            if (auto* content = inspector.viewport.getViewedComponent())
                inspector.viewport.setViewPosition (0, jmax (0, content->getLocalPoint (slider, Point<int>()).y - 100));
            // The centre is computed after scrolling, as the scroll moves the slider within the
            // window. The scroll leaves the slider about 100 px below the top of the view: at y =
            // 340 in the content the position becomes 240, and at y = 60 it is held at 0.
            auto* hit = window.getComponentAt (centreIn (window, *slider));
            // The hit may be a child of the slider, which counts too. The || binds tighter than
            // the ?:, so both tests together choose between slider and null.
            return hit == slider || slider->isParentOf (hit) ? slider : nullptr;
        }

        TestWindow window { 500, 900 };
        CommandTarget target;
        // Declared after target, so it is destroyed first and does not outlive the target it was
        // given.
        ApplicationCommandManager commands;
        InspectableSelectionManager manager { true };
        // Takes the address of manager, so it must stay declared after it. Destruction runs in
        // reverse, and the inspector goes while its manager still exists.
        Inspector inspector { &manager };
    };

    // Reads the clipboard from a separate process, which shows that the text is available outside
    // this program. Failures come back as text in parentheses; that cannot equal an address
    // starting with "root.", so the caller's comparison fails and prints the reason.
    String runXclip()
    {
        ChildProcess xclip;
        if (! xclip.start (StringArray { "xclip", "-o", "-selection", "clipboard" }))
            return "(xclip did not start)";
        // Our process answers the clipboard request from its message loop; reading
        // before xclip has finished would block that loop and so xclip for good.
        if (! pumpUntil ([&] { return ! xclip.isRunning(); }, 10000))
        {
            xclip.kill();
            return "(xclip got no answer)";
        }
        return xclip.readAllProcessOutput();
    }
}

TEST (ParameterWidgetsWindow, AltScaleFactorMenuAndScriptAddress)
{
    SettingsInInspector world;
    auto* slider = world.altScaleSlider();
    ASSERT_NE (slider, nullptr);

    // No menu may be open beforehand, or the true result awaited below could come from an older
    // menu and not from the right-click.
    ASSERT_FALSE (PopupMenu::dismissAllActiveMenus());
    world.window.click (centreIn (world.window, *slider), ModifierKeys::rightButtonModifier);
    // The right-click opened the menu (closing it answers 0, which does nothing).
    ASSERT_TRUE (pumpUntil ([] { return PopupMenu::dismissAllActiveMenus(); }));

    // The entries are read from a menu built directly, as the one shown by the click has been
    // dismissed by now. Separators are left out so that the indices match the expected list.
    StringArray texts;
    const auto menu = slider->createContextMenu();
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            texts.add (it.getItem().text);
    const StringArray expected { "Reset value", "Show Edit Window", "Copy Value", "Paste Value", "Always Notify changes", "Control Mode" };
    // StringArray gives an empty string for an index past its end, so a menu that is too short
    // fails the comparison without reading out of bounds.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (texts[i], expected[i]) << texts.joinIntoString (", ");
    EXPECT_FALSE (texts.contains ("Set Range..."));
    EXPECT_EQ (texts.indexOf ("Copy Script Control Address"), texts.size() - 1) << texts.joinIntoString (", ");

    auto* target = GlobalSettings::getInstance()->altScaleFactor;
    // An address such as "/a/b" becomes "root.a.b". The dot after "root" comes from the leading
    // slash, which the next assertion relies on.
    const String expectedAddress = "root" + target->getControlAddress().replaceCharacter ('/', '.');
    ASSERT_TRUE (expectedAddress.startsWith ("root."));

    // The entry's result, as the menu hands it over.
    slider->handleContextMenuResult (ControllableUI::copyScriptAddressId);
    // Ask the display who owns the clipboard first, so that our claim is out before xclip asks.
    EXPECT_EQ (SystemClipboard::getTextFromClipboard(), expectedAddress);
    String copied;
    // Each attempt starts a new xclip and pumps messages inside this outer wait. Trying again
    // covers the case where the first request gets an old answer or none.
    pumpUntil ([&] { copied = runXclip(); return copied == expectedAddress; }, 30000);
    EXPECT_EQ (copied, expectedAddress);
}

TEST (ParameterWidgetsWindow, DoubleClickTypesAnExpressionInOneUndoStep)
{
    SettingsInInspector world;
    auto* slider = world.altScaleSlider();
    ASSERT_NE (slider, nullptr);
    auto* target = GlobalSettings::getInstance()->altScaleFactor;
    // The default is both the starting point and the value that undo has to bring back at the end.
    ASSERT_FLOAT_EQ (target->floatValue(), 0.5f);

    doubleClick (world.window, centreIn (world.window, *slider));

    ParameterUI::ValueEditCalloutComponent* editor = nullptr;
    // The call-out alone is not enough: typeInto needs an open editor, so the wait also covers the
    // moment when the first label starts editing.
    ASSERT_TRUE (pumpUntil ([&]
    {
        editor = findOnDesktop<ParameterUI::ValueEditCalloutComponent>();
        return editor != nullptr && editor->labels[0]->getCurrentTextEditor() != nullptr;
    }));
    EXPECT_EQ (editor->getWidth(), 200);

    // Counted once the editor is open, so the one step expected below belongs to the typed value.
    // "2*0.125" is evaluated to 0.25 before it is set.
    const int steps = undoSteps();
    ASSERT_TRUE (typeInto (*editor->labels[0], "2*0.125"));
    EXPECT_FLOAT_EQ (target->floatValue(), 0.25f);
    EXPECT_EQ (undoSteps(), steps + 1);
    EXPECT_TRUE (pumpUntil ([] { return findOnDesktop<CallOutBox>() == nullptr; }));

    UndoMaster::getInstance()->undo();
    EXPECT_FLOAT_EQ (target->floatValue(), 0.5f);
}

TEST (ParameterWidgetsWindow, CtrlClickResetsInOneStepAndThePreferencesHoldTheDefault)
{
    SettingsInInspector world;
    auto* slider = world.altScaleSlider();
    ASSERT_NE (slider, nullptr);
    auto* gs = GlobalSettings::getInstance();
    gs->altScaleFactor->setValue (0.8);

    // Sends the settings through JSON text and loads them into a second, local GlobalSettings,
    // leaving the singleton under test untouched. 15 decimal places keep the number from being
    // shortened in the text.
    auto savedValue = [gs]
    {
        // What the application writes under "globalSettings" at exit, read back.
        const var saved = JSON::parse (JSON::toString (gs->getJSONData(), false, 15));
        GlobalSettings fresh;
        fresh.loadJSONData (saved);
        return fresh.altScaleFactor->floatValue();
    };
    // 0.8 differs from the default, so it can only have come through the saved data. A fresh
    // instance would show 0.5 even if nothing had been loaded.
    EXPECT_FLOAT_EQ (savedValue(), 0.8f);

    const int steps = undoSteps();
    world.window.click (centreIn (world.window, *slider), ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::commandModifier));
    EXPECT_FLOAT_EQ (gs->altScaleFactor->floatValue(), 0.5f);
    EXPECT_EQ (undoSteps(), steps + 1);
    EXPECT_FLOAT_EQ (savedValue(), 0.5f);

    // Undo has to return to the 0.8 set before the click, so the step must hold the previous value
    // and not just the default.
    UndoMaster::getInstance()->undo();
    EXPECT_FLOAT_EQ (gs->altScaleFactor->floatValue(), 0.8f);
}

namespace
{
    // Parameters of several types in one container, for tests that build their own widgets.
    // Declare it before window and widgets: locals are destroyed in reverse, so the widgets are
    // gone before its destructor deletes the timers and the undo list.
    struct WidgetFixture
    {
        WidgetFixture()
        {
            // A braced list needs one common element type, hence the casts to Parameter*.
            for (auto* p : { (Parameter*) level, (Parameter*) count, (Parameter*) time, (Parameter*) on, (Parameter*) steps })
                root.addControllable (p);
        }

        // This body runs before the members are destroyed, so the container and its parameters
        // still exist while the singletons are deleted.
        ~WidgetFixture()
        {
            UndoMaster::deleteInstance();
            GlobalSettings::deleteInstance();
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }

        ControllableContainer root { "Fixture" };
        FloatParameter* level = new FloatParameter ("Level", "", 0.5, 0.0, 1.0);
        IntParameter* count = new IntParameter ("Count", "", 10, -1000, 100000);
        FloatParameter* time = new FloatParameter ("Time", "", 0.0, -100000.0, 100000.0);
        BoolParameter* on = new BoolParameter ("On", "", false);
        IntParameter* steps = new IntParameter ("Steps", "", 50, 0, 100);
    };
}

TEST (ParameterWidgetsWindow, DragsAreOneUndoStepEach)
{
    WidgetFixture f;
    TestWindow window (400, 300);
    // The Alt case in the table depends on this factor, so it is set here explicitly.
    GlobalSettings::getInstance()->altScaleFactor->setValue (0.5);

    FloatSliderUI slider (Array<Parameter*> { f.level });
    FloatSliderUI vertical (Array<Parameter*> { f.level });
    vertical.orientation = FloatSliderUI::VERTICAL;
    IntParameterLabelUI label (Array<Parameter*> { f.count });
    IntSliderUI intSlider (Array<Parameter*> { f.steps });
    // The four widgets are laid out without overlap, because the cases address them only through
    // window coordinates.
    window.addAndMakeVisible (intSlider);
    intSlider.setBounds (0, 150, 200, 20);
    window.addAndMakeVisible (slider);
    window.addAndMakeVisible (vertical);
    window.addAndMakeVisible (label);
    slider.setBounds (0, 0, 200, 20);
    vertical.setBounds (250, 0, 20, 200);
    label.setBounds (0, 100, 200, 20);
    label.showLabel = false;
    // showLabel changed after the bounds were set, so the layout has to be run again by hand.
    label.resized();

    // from and to are in window coordinates. Each case sets before itself, so the cases do not
    // build on one another.
    struct Case { const char* what; Component* target; Point<int> from, to; int mods; Parameter* p; double before, after; };
    const int left = ModifierKeys::leftButtonModifier;
    // A slider moves by the dragged share of its length times its range. 50 of 200 px on 0 to 1
    // adds 0.25; with Alt, 80 of 200 px gives 0.4, times 0.5 is 0.2; 40 px upwards adds 0.2; 50 of
    // 200 px on 0 to 100 adds 25. The label ignores its range: 100 px is 10 units, or 100 with
    // Shift, and leftwards counts down.
    const Case cases[] = {
        { "slider: 50 px of 200", &slider, { 20, 10 }, { 70, 10 }, left, f.level, 0.5, 0.75 },
        { "slider with Alt: scaled by the setting", &slider, { 20, 10 }, { 100, 10 }, left | ModifierKeys::altModifier, f.level, 0.5, 0.7 },
        { "vertical slider: up is more", &vertical, { 260, 150 }, { 260, 110 }, left, f.level, 0.5, 0.7 },
        { "label: 10 px per unit", &label, { 50, 110 }, { 150, 110 }, left, f.count, 10, 20 },
        { "label with Shift: x 10", &label, { 50, 110 }, { 150, 110 }, left | ModifierKeys::shiftModifier, f.count, 10, 110 },
        { "label leftwards", &label, { 150, 110 }, { 50, 110 }, left, f.count, 10, 0 },
        { "int slider: 50 px of 200", &intSlider, { 20, 160 }, { 70, 160 }, left, f.steps, 50, 75 },
    };
    for (auto& c : cases)
    {
        c.p->setValue (c.before);
        // Taken after setValue, so only the drag counts. However many mouse moves it consists of,
        // it has to add exactly one step, and a single undo has to return to the value before the
        // press.
        const int steps = undoSteps();
        window.drag (c.from, c.to, ModifierKeys (c.mods));
        EXPECT_NEAR (c.p->doubleValue(), c.after, 1e-4) << c.what;
        EXPECT_EQ (undoSteps(), steps + 1) << c.what;
        UndoMaster::getInstance()->undo();
        EXPECT_NEAR (c.p->doubleValue(), c.before, 1e-4) << c.what;
    }

    // Ctrl+click on the label resets it, once.
    f.count->setValue (42);
    const int steps = undoSteps();
    window.click ({ 100, 110 }, ModifierKeys (left | ModifierKeys::commandModifier));
    EXPECT_EQ (f.count->intValue(), 10);
    EXPECT_EQ (undoSteps(), steps + 1);
}

TEST (ParameterWidgetsWindow, AltOrMomentaryToggleLeavesNoUndoStep)
{
    WidgetFixture f;
    TestWindow window (400, 100);
    BoolToggleUI toggle (Array<BoolParameter*> { f.on });
    BoolButtonToggleUI button (f.on);
    window.addAndMakeVisible (toggle);
    window.addAndMakeVisible (button);
    toggle.setBounds (0, 0, 200, 20);
    button.setBounds (0, 40, 200, 20);
    // The button reacts inside what it last drew.
    window.createComponentSnapshot (window.getLocalBounds());

    // Keeps every value the parameter passes through. The final state alone would not do, as a
    // momentary click ends where it began.
    struct Recorder : public ParameterListener
    {
        void onParameterValueChanged (Parameter* p) override   { values.add (p->boolValue()); }
        Array<bool> values;
    } recorder;
    f.on->addParameterListener (&recorder);

    const int steps = undoSteps();
    window.click ({ 190, 10 }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::altModifier));
    button.momentaryMode = true;
    window.click ({ 30, 50 });
    // Each of the two clicks contributes true then false: the Alt-click on the toggle first, then
    // the momentary click on the button.
    EXPECT_EQ (recorder.values, (Array<bool> { true, false, true, false }));
    EXPECT_EQ (undoSteps(), steps);

    // The same click without momentary mode is the counterpart: the value stays on and one step is
    // recorded.
    button.momentaryMode = false;
    window.click ({ 30, 50 });
    EXPECT_TRUE (f.on->boolValue());
    EXPECT_EQ (undoSteps(), steps + 1);
    // The recorder is destroyed before the fixture, so it has to be taken off the parameter while
    // both exist.
    f.on->removeParameterListener (&recorder);
}

TEST (ParameterWidgetsWindow, TypedLabelValuesAreSetOnce)
{
    WidgetFixture f;
    TestWindow window (400, 100);
    lumivar::test::LogCapture log;
    // Set before the label is built, so the label finds the parameter in hex mode from the start.
    f.count->hexMode = true;
    IntParameterLabelUI hex (Array<Parameter*> { f.count });
    TimeLabel time (Array<Parameter*> { f.time });
    FloatParameterLabelUI level (Array<Parameter*> { f.level });
    window.addAndMakeVisible (hex);
    window.addAndMakeVisible (time);
    window.addAndMakeVisible (level);
    hex.setBounds (0, 0, 200, 20);
    time.setBounds (0, 30, 200, 20);
    level.setBounds (0, 60, 200, 20);

    struct Case { FloatParameterLabelUI* ui; const char* typed; double value; };
    // Each label reads its own notation: 0x1F is 16 + 15 = 31, and 1:30 is 60 + 30 = 90 seconds.
    // In "-0:10" the sign applies to the whole time although the minutes are zero, giving -10. A
    // decimal comma is read like a point.
    const Case cases[] = {
        { &hex, "0x1F", 31 },
        { &time, "1:30", 90 },
        { &time, "-0:10", -10 },
        { &level, "0,25", 0.25 },
    };
    for (auto& c : cases)
    {
        const int steps = undoSteps();
        doubleClick (window, window.getLocalPoint (&c.ui->valueLabel, c.ui->valueLabel.getLocalBounds().getCentre()));
        // There is no wait between the double-click and this call, so the label has to open its
        // editor while handling the click itself.
        ASSERT_TRUE (typeInto (c.ui->valueLabel, c.typed)) << c.typed;
        EXPECT_DOUBLE_EQ (c.ui->parameter->doubleValue(), c.value) << c.typed;
        EXPECT_EQ (undoSteps(), steps + 1) << c.typed;
    }
    EXPECT_FALSE (log.anyLineContains ("Error parsing this expression !")) << log.getLines().joinIntoString ("|");

    // The label shows the value after the next tick, in its own format.
    OndrelUITimers::getInstance()->timerCallback (1);
    EXPECT_EQ (hex.valueLabel.getText(), "Count : 0x1F");
    // The last time typed was -10 seconds, so this also checks that the sign survives when the
    // hours and minutes are zero.
    EXPECT_EQ (time.valueLabel.getText(), "Time : -00:00:10.000");

    // Escape leaves the value as it was.
    doubleClick (window, window.getLocalPoint (&level.valueLabel, level.valueLabel.getLocalBounds().getCentre()));
    // Counted with the editor already open, so that neither opening it nor cancelling it may add a
    // step.
    const int steps = undoSteps();
    ASSERT_TRUE (typeInto (level.valueLabel, "0.9", KeyPress::escapeKey));
    EXPECT_DOUBLE_EQ (f.level->doubleValue(), 0.25);
    EXPECT_EQ (undoSteps(), steps);
}

TEST (ParameterWidgetsWindow, OffThreadBurstRepaintsOncePerTick)
{
    WidgetFixture f;
    TestWindow window (400, 100);

    // Counts calls and passes them on to the base class, so the slider behaves as usual.
    // ticksThatRepainted counts timer ticks that led to a repaint request; paints counts actual
    // drawing.
    struct Counting : public FloatSliderUI
    {
        using FloatSliderUI::FloatSliderUI;
        void handlePaintTimerInternal() override   { ++ticksThatRepainted; FloatSliderUI::handlePaintTimerInternal(); }
        void paint (Graphics& g) override           { ++paints; FloatSliderUI::paint (g); }
        int ticksThatRepainted = 0, paints = 0;
    } slider (Array<Parameter*> { f.level });
    window.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 200, 20);
    // The burst wakes the timer; at one tick a second, its first tick comes
    // long after the burst has been delivered.
    auto* timers = OndrelUITimers::getInstance();
    timers->restart (1);

    // Tells the test when the burst has arrived. It starts at -1, which lies outside the values
    // sent, 0.001 to 1.0.
    struct LastValue : public Parameter::AsyncListener
    {
        void newMessage (const Parameter::ParameterEvent& e) override  { if (e.type == Parameter::ParameterEvent::VALUE_CHANGED) last = (double) e.value; }
        double last = -1.0;
    } lastValue;
    f.level->addAsyncParameterListener (&lastValue);

    std::thread burst ([&] { for (int i = 1; i <= 1000; ++i) f.level->setValue (i / 1000.0); });
    // Joining before pumping means that the burst is complete before this thread handles any more
    // messages.
    burst.join();
    // The last value is 1000 / 1000.0, exactly 1.0, so comparing with == is sound here.
    ASSERT_TRUE (pumpUntil ([&] { return lastValue.last == 1.0; }));
    pumpMessagesFor (100);

    // The ticks are triggered by hand to make their number certain. The first has to pick up the
    // whole burst; the other two find nothing new and must leave the count at 1.
    for (int tick = 0; tick < 3; ++tick)
    {
        timers->timerCallback (0);
        pumpMessagesFor (50);
    }
    EXPECT_EQ (slider.ticksThatRepainted, 1) << "a thousand values, one repaint";
    EXPECT_TRUE (pumpUntil ([&] { return slider.paints > 0; }));
    // lastValue is destroyed before the fixture, so it has to leave the parameter first.
    f.level->removeAsyncParameterListener (&lastValue);
    timers->restart (OndrelUITimers::defaultRefreshRate);
}

TEST (ParameterWidgetsWindow, ExpressionModeAddsItsRowAndManualTakesItAway)
{
    SettingsInInspector world;
    auto* slider = world.altScaleSlider();
    ASSERT_NE (slider, nullptr);
    auto* target = GlobalSettings::getInstance()->altScaleFactor;
    auto* row = slider->findParentComponentOfClass<ParameterEditor>();
    ASSERT_NE (row, nullptr);
    // Measured in manual mode, as the reference both for the 18 px that the expression row adds
    // and for the return to the old height.
    const int manualHeight = row->getHeight();

    slider->handleContextMenuResult (ParameterUI::expressionModeId);
    // The row is rebuilt through the message loop, so its labels may only be used once the new
    // height shows that this has happened.
    ASSERT_TRUE (pumpUntil ([&] { return row->getHeight() == manualHeight + 18; })) << row->getHeight();
    ASSERT_NE (row->equalsLabel, nullptr);
    EXPECT_EQ (row->equalsLabel->getText(), "=");
    EXPECT_EQ (row->expressionLabel->findColour (Label::textColourId), Colour (0xFFFF922F));
    EXPECT_EQ (row->expressionLabel->findColour (Label::backgroundColourId), Colour (0xFF555555));

    // The editor is opened directly because typeInto works only on a label that is already being
    // edited.
    row->expressionLabel->showEditor();
    ASSERT_TRUE (typeInto (*row->expressionLabel, "0.1+0.2"));
    // The expression is kept as typed, not as its result, and both the text and the mode have to
    // survive saving.
    EXPECT_EQ (target->getExpressionText(), "0.1+0.2");
    // What the application writes at exit, read back.
    GlobalSettings fresh;
    fresh.loadJSONData (JSON::parse (JSON::toString (GlobalSettings::getInstance()->getJSONData(), false, 15)));
    EXPECT_EQ (fresh.altScaleFactor->controlMode, Parameter::EXPRESSION);
    EXPECT_EQ (fresh.altScaleFactor->getExpressionText(), "0.1+0.2");

    slider->handleContextMenuResult (ParameterUI::manualModeId);
    EXPECT_TRUE (pumpUntil ([&] { return row->getHeight() == manualHeight; })) << row->getHeight();
    // Leaving expression mode resets this pointer, so it must be read again from the row after
    // each change of mode.
    EXPECT_EQ (row->expressionLabel, nullptr);
}

TEST (ParameterWidgetsWindow, ColourSelectorEditsLiveAndRecordsOneStepWhenClosed)
{
    WidgetFixture f;
    auto* tint = new ColorParameter ("Tint", "", Colour (0xFF336699));
    f.root.addControllable (tint);
    // The call-out closes itself whenever the program seems to be in the
    // background; under a window manager the focus moving between the window
    // and the call-out makes it seem so for a moment. An unmanaged window
    // keeps the manager out of it.
    TestWindow window (400, 100, ComponentPeer::windowIsTemporary);
    {
        // The swatch lives in an inner scope so that the last part of the test can destroy it
        // while its call-out is open.
        ColorParameterUI swatch (Array<ColorParameter*> { tint });
        window.addAndMakeVisible (swatch);
        swatch.setBounds (10, 10, 200, 20);

        // The first time by a double-click; later ones through the edit window call, since
        // clicks in quick succession at one place count on as triple and quadruple clicks.
        bool first = true;
        // Waits for the selector and returns null if none appears in time. The pointer is valid
        // only until the call-out closes, so each opening needs a new one.
        auto openSelector = [&]() -> ColourSelector*
        {
            if (std::exchange (first, false))
                doubleClick (window, { 100, 20 });
            else
                swatch.showEditWindow();
            ColourSelector* selector = nullptr;
            pumpUntil ([&] { return (selector = findOnDesktop<ColourSelector>()) != nullptr; });
            return selector;
        };
        // Also succeeds when no call-out is open, and otherwise waits until it has left the
        // desktop.
        auto closeSelector = [&]
        {
            if (auto* box = findOnDesktop<CallOutBox>())
                box->dismiss();
            return pumpUntil ([] { return findOnDesktop<CallOutBox>() == nullptr; });
        };

        auto* selector = openSelector();
        ASSERT_NE (selector, nullptr);
        EXPECT_EQ (selector->getName(), "Color for Tint");
        EXPECT_EQ (selector->getBounds().getWidth(), 300);
        EXPECT_EQ (selector->getBounds().getHeight(), 400);
        EXPECT_EQ (selector->getCurrentColour(), Colour (0xFF336699));

        const int steps = undoSteps();
        selector->setCurrentColour (Colours::red);
        EXPECT_TRUE (pumpUntil ([&] { return tint->getColor() == Colours::red; }));
        // A Colour keeps alpha in 8 bits, so 0.5 comes back only approximately. The limit of 0.6
        // still tells it apart from the opaque red before it.
        selector->setCurrentColour (Colours::yellow.withAlpha (0.5f));
        EXPECT_TRUE (pumpUntil ([&] { return tint->getColor().getFloatAlpha() < 0.6f; }));
        EXPECT_EQ (undoSteps(), steps) << "live edits leave no step";

        ASSERT_TRUE (closeSelector());
        // Both live edits end up in one step, recorded on closing. Undoing it leads back past red
        // to the colour from before the opening.
        EXPECT_EQ (undoSteps(), steps + 1);
        UndoMaster::getInstance()->undo();
        EXPECT_EQ (tint->getColor(), Colour (0xFF336699));

        // Opened and closed untouched: no step, no rounding of the value.
        const var before = tint->getValue();
        const int stepsBefore = undoSteps();
        ASSERT_NE (openSelector(), nullptr);
        ASSERT_TRUE (closeSelector());
        EXPECT_EQ (undoSteps(), stepsBefore);
        // Compares the stored value and not getColor(), whose 8-bit channels would hide a small
        // rounding.
        EXPECT_EQ (tint->getValue(), before);

        // Read-only: nothing opens.
        tint->setFeedbackOnly (true);
        swatch.showEditWindow();
        // That nothing happens cannot be awaited as a condition, so messages are pumped for a
        // fixed time before looking.
        pumpMessagesFor (100);
        EXPECT_EQ (findOnDesktop<CallOutBox>(), nullptr);

        // Closed while the widget is gone: the edit stays, without a step.
        tint->setFeedbackOnly (false);
        selector = openSelector();
        ASSERT_NE (selector, nullptr);
    }
    // The call-out may or may not outlast its widget, and the test accepts both. If it does, the
    // selector is edited once more without a widget behind it.
    if (auto* selector = findOnDesktop<ColourSelector>())
        selector->setCurrentColour (Colours::green);
    // Counted after that edit, so the comparison at the end concerns only the closing.
    const int steps = undoSteps();
    PopupMenu::dismissAllActiveMenus();
    if (auto* box = findOnDesktop<CallOutBox>())
        box->dismiss();
    EXPECT_TRUE (pumpUntil ([] { return findOnDesktop<CallOutBox>() == nullptr; }));
    EXPECT_EQ (undoSteps(), steps);
}

TEST (ParameterWidgetsWindow, ButtonBarClicksChooseInOneStep)
{
    WidgetFixture f;
    auto* mode = new EnumParameter ("Mode", "");
    for (auto key : { "Off", "Slow", "Fast" })
        mode->addOption (key, key);
    f.root.addControllable (mode);
    TestWindow window (400, 100);
    // Three options share 300 px, so each button is 100 px wide: x = 50 hits "Off", 150 "Slow" and
    // 250 "Fast".
    EnumParameterButtonBarUI bar (Array<Parameter*> { mode });
    window.addAndMakeVisible (bar);
    bar.setBounds (0, 0, 300, 20);

    const int steps = undoSteps();
    window.click ({ 250, 10 });
    EXPECT_EQ (mode->getValueKey(), "Fast");
    EXPECT_EQ (undoSteps(), steps + 1);
    window.click ({ 250, 10 });
    EXPECT_EQ (undoSteps(), steps + 1) << "the button already on changes nothing";
    window.click ({ 150, 10 });
    EXPECT_EQ (mode->getValueKey(), "Slow");
    EXPECT_TRUE (bar.buttons[1]->getToggleState());
    EXPECT_FALSE (bar.buttons[2]->getToggleState());
    EXPECT_EQ (undoSteps(), steps + 2);

    // A right-click on a button opens the bar's menu and chooses nothing.
    ASSERT_FALSE (PopupMenu::dismissAllActiveMenus());
    // The click lands on "Off" while "Slow" is selected, so a right-click that did choose would
    // show in the value.
    window.click ({ 50, 10 }, ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (pumpUntil ([] { return PopupMenu::dismissAllActiveMenus(); }));
    EXPECT_EQ (mode->getValueKey(), "Slow");
    EXPECT_EQ (undoSteps(), steps + 2);
}
