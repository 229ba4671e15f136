/*
 * Edits the names, delays, fades and follow mode of the selected cues through a dialog built
 * around one reusable component. The installed opener calls showWindow, which refuses openings
 * that come too soon, closes a dialog still open and launches a new one that borrows this
 * component. A click on either button ends the cycle in buttonClicked, where Apply first writes
 * the fields to the engine's selected cues. Time texts are evaluated anew for each cue, so a
 * relative edit starts from that cue's own value.
 */
#include "LabelAndTimeWindow.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "Definitions/Cue/Cue.h"
#include <cmath>

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (LabelAndTimeWindow)

LabelAndTimeWindow::LabelAndTimeWindow()
    : clock ([] { return Time::getMillisecondCounterHiRes(); })
{
    for (auto* b : { &applyButton, &cancelButton })
    {
        b->addListener (this);
        // Keeps the keyboard focus in the text fields when a button is clicked.
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (b);
    }

    const std::pair<Label*, const char*> labels[] = {
        { &newNameLabel, "New name" }, { &htpUpLabel, "HTP Up" }, { &htpDownLabel, "HTP Down" }, { &ltpLabel, "LTP" },
        { &delayLabel, "Delay" }, { &fadeLabel, "Fade" }, { &followLabel, "Follow" }, { &followTimeLabel, "Follow time" },
    };
    for (auto& [label, text] : labels)
    {
        label->setText (text, dontSendNotification);
        label->setJustificationType (Justification::centred);
        addAndMakeVisible (label);
    }

    for (auto* editor : getEditors())
    {
        // The name takes free text. The filter is a member shared by the time editors, and false
        // tells them not to delete it.
        if (editor != &nameEditor)
            editor->setInputFilter (&timeCharacterFilter, false);
        editor->setColour (TextEditor::backgroundColourId, Colour (31, 31, 31));
        editor->setColour (TextEditor::textColourId, Colour (204, 204, 204));
        // Return acts as a press of Apply. triggerClick posts the click, so the dialog is not
        // closed from inside the editor's key handling.
        editor->onReturnKey = [this] { applyButton.triggerClick(); };
        addAndMakeVisible (editor);
    }
    // The first field a newly shown dialog gives the focus to.
    nameEditor.setExplicitFocusOrder (1);

    // The ids carry meaning: applyToSelectedCues subtracts 2 from ids 2 to 4 to find the cue mode,
    // and id 1 leaves the mode alone.
    followBox.addItem ("Keep actual mode", 1);
    followBox.addItem ("Wait for go", 2);
    followBox.addItem ("End of transition", 3);
    followBox.addItem ("Immediate", 4);
    followBox.setSelectedId (1, sendNotificationAsync);
    followBox.setColour (ComboBox::backgroundColourId, Colour (31, 31, 31));
    followBox.setColour (ComboBox::textColourId, Colour (204, 204, 204));
    addAndMakeVisible (followBox);
}

LabelAndTimeWindow::~LabelAndTimeWindow()
{
    // A dialog still showing only borrows this component, so it is told to end before the
    // component goes away.
    closeWindow();
    for (auto* editor : getEditors())
        editor->setInputFilter (nullptr, false);
}

Array<TextEditor*> LabelAndTimeWindow::getEditors()
{
    return { &nameEditor, &delayHtpUp, &delayHtpDown, &delayLtp, &fadeHtpUp, &fadeHtpDown, &fadeLtp, &followTimeEditor };
}

double& LabelAndTimeWindow::lastOpenMs()
{
    // While an input manager exists the time stamp lives there, otherwise in this object.
    // Returning a reference lets showWindow both test and update whichever one applies.
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        return input->lastLabelWindowMs;
    return ownLastOpenMs;
}

//==============================================================================
void LabelAndTimeWindow::installOpener()
{
    UserInputManager::labelWindowOpener = []
    {
        // Asked before getInstance, so a refused request does not reach the window object.
        if (! WindowRequests::mayOpen ("LabelAndTimeWindow", "the \"Label and time\" window"))
            return;
        if (auto* w = getInstance())
            w->showWindow();
    };
}

void LabelAndTimeWindow::removeOpener()
{
    UserInputManager::labelWindowOpener = nullptr;
}

DialogWindow* LabelAndTimeWindow::getDialog() const
{
    // The dialog is found through the parent chain and not stored, so no pointer to a deleted
    // dialog can be left behind.
    return findParentComponentOfClass<DialogWindow>();
}

bool LabelAndTimeWindow::showWindow()
{
    const double now = clock();
    double& last = lastOpenMs();
    // A stamp of 0 means no opening yet, so the first call passes. After an opening at 1000, a
    // call at 1400 is refused without moving the stamp, and one at 1500 passes.
    if (last > 0 && now - last < reopenGuardMs)
        return false;
    last = now;

    closeWindow();
    setSize (400, 300);
    // setSize calls resized only when the size changes, so the explicit call lays out the children
    // even if the component is already 400 by 300.
    resized();

    DialogWindow::LaunchOptions options;
    options.dialogTitle = "Label and time";
    // Not owned, because this one instance has to survive the dialog and serve the next opening.
    options.content.setNonOwned (this);
    if (auto* shifters = ShapeShifterManager::getInstanceWithoutCreating())
        options.componentToCentreAround = &shifters->rootContainer;
    options.dialogBackgroundColour = Colours::black;
    options.escapeKeyTriggersCloseButton = true;
    options.resizable = false;
    options.useNativeTitleBar = false;
    auto* dialog = options.launchAsync();
    if (dialog != nullptr)
    {
        // A window takes the focus only once the window system has shown and
        // activated it, on X11 well after this returns, and the dialog would
        // then keep it itself: it hands it on to its first field instead.
        dialog->setWantsKeyboardFocus (false);
        // A 0 in either coordinate counts as no stored position, and the dialog then stays where
        // it was launched.
        if (lastDialogPosition.x != 0 && lastDialogPosition.y != 0)
            dialog->setBounds (lastDialogPosition.x, lastDialogPosition.y, 400, 300);
    }

    // At once where the window is active already.
    nameEditor.grabKeyboardFocus();
    return true;
}

void LabelAndTimeWindow::closeWindow()
{
    auto* dialog = getDialog();
    if (dialog == nullptr)
        return;
    // The focus is given up first, so that a field of the closing dialog does not hold on to it.
    if (auto* focused = Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    dialog->exitModalState (0);
}

void LabelAndTimeWindow::emptyFields()
{
    for (auto* editor : getEditors())
        editor->setText ({}, false);
    followBox.setSelectedId (1, sendNotificationAsync);
}

void LabelAndTimeWindow::buttonClicked (Button* b)
{
    if (b != &applyButton && b != &cancelButton)
        return;
    // The order matters: Apply must read the fields before emptyFields clears them, and the
    // position can be read only while the dialog is still a parent.
    if (b == &applyButton)
        applyToSelectedCues();

    if (auto* dialog = getDialog())
        lastDialogPosition = dialog->getPosition();
    closeWindow();
    emptyFields();
}

//==============================================================================
bool LabelAndTimeWindow::evaluateTimeField (const String& text, float& value)
{
    String expression = text;
    // A leading operator is applied to the old value by putting that value in front. With 4,
    // "*1.5" gives 6 and "/2" gives 2, while "-1" gives 3 and not minus one.
    if (expression.isEmpty() || String ("+-*/").containsChar (expression[0]))
        expression = String (value) + expression;

    String error;
    const Expression parsed (expression, error);
    if (error.isNotEmpty())
        return true;

    const double result = parsed.evaluate();
    // "5/0" parses: an infinite time would be saved as null.
    if (std::isfinite (result))
        value = (float) result;
    return true;
}

void LabelAndTimeWindow::applyToSelectedCues()
{
    auto* engine = LVEngine::getConsoleEngine();
    if (engine == nullptr)
        return;
    // A copy of the list, so a selection change set off by the setters below does not disturb the
    // loop.
    const auto cues = engine->selectedCues;
    const int n = cues.size();

    const String name = nameEditor.getText();
    const int follow = followBox.getSelectedId();

    for (int i = 0; i < n; ++i)
    {
        auto* cue = cues[i];
        if (cue == nullptr)
            continue;

        // A single cue takes the name as typed; several get their place in the selection added, so
        // "Intro" on three cues gives "Intro 1", "Intro 2" and "Intro 3". A blank name changes
        // nothing.
        if (name.trim().isNotEmpty())
            cue->setNiceName (n < 2 ? name : name + " " + String (i + 1));

        const std::pair<TextEditor*, FloatParameter*> fields[] = {
            { &delayHtpUp, cue->htpInDelay }, { &delayHtpDown, cue->htpOutDelay }, { &delayLtp, cue->ltpDelay },
            { &fadeHtpUp, cue->htpInFade }, { &fadeHtpDown, cue->htpOutFade }, { &fadeLtp, cue->ltpFade },
            { &followTimeEditor, cue->autoFollowTiming },
        };
        for (auto& [editor, param] : fields)
        {
            // Trimming keeps a leading space from hiding the operator that marks a relative edit.
            const String text = editor->getText().trim();
            if (text.isEmpty() || param == nullptr)
                continue;
            // Read per cue: "+1" on cues at 2 and 5 gives 3 and 6.
            float value = param->floatValue();
            evaluateTimeField (text, value);
            param->setValue (value);
        }

        // Id 3 becomes index 1, "auto". Id 1 and an empty selection, id 0, fall outside the range
        // and write nothing.
        if (follow >= 2 && follow <= 4)
            cue->autoFollow->setValueWithData (StringArray { "none", "auto", "immediate" }[follow - 2]);
    }
}

//==============================================================================
void LabelAndTimeWindow::resized()
{
    const int W = getWidth(), H = getHeight();
    // Four columns and eleven rows inside a 10-pixel border. At 400 by 300, cw is 95 and rh is 25,
    // so row 4 starts at y = 110.
    const int cw = (W - 20) / 4, rh = (H - 20) / 11;
    const int x0 = (int) (cw * 0.5 + 10), wide = (int) (cw * 1.5);
    auto row = [rh] (int r) { return 10 + r * rh; };

    newNameLabel.setBounds (x0, row (0), 3 * cw, rh);
    nameEditor.setBounds (x0, row (1), 3 * cw, rh);

    htpUpLabel.setBounds (cw + 10, row (3), cw, rh);
    htpDownLabel.setBounds (2 * cw + 10, row (3), cw, rh);
    ltpLabel.setBounds (3 * cw + 10, row (3), cw, rh);

    delayLabel.setBounds (10, row (4), cw, rh);
    delayHtpUp.setBounds (cw + 10, row (4), cw, rh);
    delayHtpDown.setBounds (2 * cw + 10, row (4), cw, rh);
    delayLtp.setBounds (3 * cw + 10, row (4), cw, rh);

    fadeLabel.setBounds (10, row (5), cw, rh);
    fadeHtpUp.setBounds (cw + 10, row (5), cw, rh);
    fadeHtpDown.setBounds (2 * cw + 10, row (5), cw, rh);
    fadeLtp.setBounds (3 * cw + 10, row (5), cw, rh);

    followLabel.setBounds (x0, row (7), wide, rh);
    followTimeLabel.setBounds (2 * cw + 10, row (7), wide, rh);
    followBox.setBounds (x0, row (8), wide, rh);
    followTimeEditor.setBounds (2 * cw + 10, row (8), wide, rh);

    applyButton.setBounds (x0, row (10), cw, rh);
    cancelButton.setBounds ((int) (cw * 2.5 + 10), row (10), cw, rh);
}
