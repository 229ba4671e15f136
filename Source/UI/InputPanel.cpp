/*
 * Builds a keypad of triggers and three values, shows a widget for each and passes key presses on
 * as command words. A fired key reaches onKeyTriggered, where getWordFor picks the word that goes
 * to the user input. Grand master and blackout changes are first copied into atomics, then
 * announced to the Brain and sent as feedback, so that whoever reacts reads the new value. The
 * order of the key table matters: the constructor finds the special keys by index, whereas resized
 * finds most of the others by name.
 */
#include "InputPanel.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Programmer/Programmer.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (InputPanel)

const std::vector<InputPanel::KeyDefinition>& InputPanel::getKeyDefinitions()
{
    // Record, Edit and Copy are relabelled after the pending action: their
    // short names are fixed so that their addresses do not move with it.
    static const std::vector<KeyDefinition> definitions {
        { "Clear", "Clear the current command", "" },
        { "Edit", "Edit an item", "edit" },
        { "Record", "Record, merge or replace", "record" },
        { "Delete", "Delete an item", "" },
        { "Copy", "Copy or move an item", "copy" },
        { "Fixture", "Select a fixture", "" },
        { "Group", "Select a group", "" },
        { "Subfixture", "Select a subfixture", "" },
        { "Preset", "Select a preset", "" },
        { "Cuelist", "Select a cuelist", "" },
        { "Cue", "Select a cue", "" },
        { "Effect", "Select an effect", "" },
        { "Carousel", "Select a carousel", "" },
        { "1", "1", "" }, { "2", "2", "" }, { "3", "3", "" }, { "4", "4", "" }, { "5", "5", "" },
        { "6", "6", "" }, { "7", "7", "" }, { "8", "8", "" }, { "9", "9", "" }, { "0", "0", "" },
        { "+", "+", "plus" },
        // Misspelt in the addresses that controllers already use.
        { "-", "-", "minux" },
        { ".", ".", "dot" },
        { "Thru", "Thru", "" },
        { "<-", "Backspace", "backspace" },
        { "Enter", "Enter", "" },
        { "Assistant", "Need an assistant ?", "" },
    };
    return definitions;
}

InputPanel::InputPanel()
    : ControllableContainer ("Input Panel")
{
    for (auto& d : getKeyDefinitions())
    {
        auto* key = addTrigger (d.niceName, d.description);
        if (String (d.shortName).isNotEmpty())
            key->setCustomShortName (d.shortName);
        keys.add (key);
    }
    // These indices are positions in the key table: 0 Clear, 1 Edit, 2 Record, 4 Copy, 27 "<-" and
    // 29 Assistant. A row inserted before one of them shifts it, and the index here must follow.
    clearKey = keys[0];
    editKey = keys[1];
    recordKey = keys[2];
    copyKey = keys[4];
    backspaceKey = keys[27];
    assistantKey = keys[29];

    // Starts at 1 in a range of 0 to 1, in step with the initial value of grandMasterLevel.
    grandMaster = dynamic_cast<FloatParameter*> (addControllable (new FloatParameter ("Grand Master", "Grand Master", 1.0, 0.0, 1.0)));
    blackOut = addBoolParameter ("BlackOut", "It's like set the grand master to 0", false);
    remoteLock = addBoolParameter ("Remote lock", "Disable all midi inputs", false);

    // Comes last because the widgets are built on the keys and values made above.
    createWidgets();
}

InputPanel::~InputPanel()
{
    // The widgets refer to the keys and values, so they go while those still exist.
    widgets.clear();
}

void InputPanel::createWidgets()
{
    const auto keyColour = Colour::fromFloatRGBA (59.0f / 255.0f, 59.0f / 255.0f, 59.0f / 255.0f, 1.0f);
    for (auto* key : keys)
    {
        auto* button = new TriggerButtonUI (Array<Trigger*> { key });
        button->useCustomBGColor = true;
        button->customBGColor = keyColour;
        addAndMakeVisible (widgets.add (button));
    }

    auto* fader = new FloatSliderUI (Array<Parameter*> { grandMaster });
    fader->orientation = FloatSliderUI::VERTICAL;
    fader->showValue = false;
    addAndMakeVisible (widgets.add (fader));

    for (auto* toggle : { blackOut, remoteLock })
    {
        auto* ui = toggle->createButtonToggle();
        ui->useCustomBGColor = true;
        ui->customBGColor = keyColour;
        // Two words wrap on the half-width key; "BlackOut" as one word is cut to "Black...".
        if (toggle == blackOut)
            ui->customLabel = "Black out";
        addAndMakeVisible (widgets.add (ui));
    }
}

Component* InputPanel::getWidgetFor (Controllable* c) const
{
    // A plain search by controllable; one that has no widget gives null, which the layout code
    // tests for.
    for (auto* w : widgets)
        if (w->controllable.get() == c)
            return w;
    return nullptr;
}

void InputPanel::reportFeedback (const String& address, const var& value, const String& origin)
{
    if (auto* input = UserInputManager::getInstance())
        input->feedback (address, value, origin);
}

//==============================================================================
void InputPanel::setGrandMaster (float value, const String& origin)
{
    // The value -1 passed by onOwnParameterChanged skips this step: the parameter already holds
    // the new level and only has to be published.
    if (value >= 0)
        grandMaster->setValue (value);

    // Read back from the parameter, so the mirror shows what it really holds and not what was
    // asked for. This must precede grandMasterChanged, or channels recomputed by it would read the
    // old level.
    grandMasterLevel = grandMaster->floatValue();
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->grandMasterChanged();

    reportFeedback ("/grandmaster", (double) grandMasterLevel.load(), origin);
}

void InputPanel::onOwnParameterChanged (Parameter* p)
{
    // The remote lock has no branch here: a change of it sends no feedback and does not notify the
    // Brain from this method.
    if (p == blackOut)
    {
        // The mirror is set before the Brain is told, for the same reason as in setGrandMaster.
        blackOutOn = blackOut->boolValue();
        if (auto* brain = Brain::getInstanceWithoutCreating())
            brain->grandMasterChanged();

        reportFeedback ("/blackout", blackOutOn.load() ? 1 : 0, {});
    }
    else if (p == grandMaster)
    {
        setGrandMaster (-1, {});
    }
}

//==============================================================================
String InputPanel::getWordFor (Trigger* key, ModifierKeys modifiers) const
{
    if (key == nullptr || key == assistantKey)
        return {};
    // The label of this key is "<-", so its word cannot come from the nice name.
    if (key == backspaceKey)
        return "backspace";
    // Shift turns "Clear" into "clearall"; for the other keys the modifiers change nothing.
    if (key == clearKey && modifiers.isShiftDown())
        return "clearall";
    // Whatever the label says: the pending action decides what they do.
    if (key == copyKey)     return "copy";
    // A Record key that currently reads "Merge" therefore still sends "record".
    if (key == recordKey)   return "record";
    if (key == editKey)     return "edit";
    // The remaining keys are never relabelled by updateKeyNames, so their nice name, such as
    // "Thru" or "7", serves as the word.
    return key->niceName;
}

void InputPanel::onKeyTriggered (Trigger* key)
{
    // A trigger that is not one of the keypad's keys sends nothing.
    if (! keys.contains (key))
        return;

    if (key == assistantKey)
    {
        if (auto* assistant = Assistant::getInstance())
            assistant->select (false, true);
        // Returns before the word step, as getWordFor has only an empty word for this key.
        return;
    }

    // A trigger carries no mouse or key event, so Shift is read from the current modifier state at
    // the moment the key fires.
    const String word = getWordFor (key, ModifierKeys::getCurrentModifiers());
    if (auto* input = UserInputManager::getInstance())
        input->processInput (word);
}

void InputPanel::onOwnTriggerFired (Trigger* t)
{
    onKeyTriggered (t);
}

//==============================================================================
void InputPanel::updateKeyNames()
{
    auto* input = UserInputManager::getInstanceWithoutCreating();
    auto* programmer = input != nullptr ? input->getProgrammer (false) : nullptr;

    // All three labels start from their defaults and are all written back below, so once a "move"
    // is over the Copy key regains its own name.
    String record ("Record"), edit ("Edit"), copy ("Copy");
    if (programmer != nullptr)
    {
        const String action = programmer->cliActionType->getValueDataAsString();
        if (action == "move")               copy = "Move";
        else if (action == "setanother")    copy = "Set another";
        else if (action == "loadcontent")   edit = "Load content";
        else if (action == "merge")         record = "Merge";
        else if (action == "replace")       record = "Replace";
    }

    recordKey->setNiceName (record);
    editKey->setNiceName (edit);
    copyKey->setNiceName (copy);
}

void InputPanel::updateKeyNamesLater()
{
    // The lambda captures nothing and looks the panel up when it runs, so a posted call does
    // nothing if the panel has been deleted meanwhile.
    auto run = []
    {
        if (auto* panel = getInstanceWithoutCreating())
            panel->updateKeyNames();
    };
    if (MessageManager::existsAndIsCurrentThread())
        run();
    else
        MessageManager::callAsync (run);
}

//==============================================================================
void InputPanel::resized()
{
    // Designed at 600 x 200 and scaled on both axes.
    const float sx = (float) getWidth() / 600.0f, sy = (float) getHeight() / 200.0f;
    // At 600 x 200 the values are a = 120 for a wide key, c = 40 for a narrow one, g = 20 for a
    // gap and b = 40 for a row, five rows filling the height. The narrow keys then start at e =
    // 260 and the right-hand column at d = 440.
    const int a = (int) (120 * sx), c = (int) (40 * sx), g = (int) (20 * sx), b = (int) (40 * sy);
    const int e = 2 * a + g;
    const int d = e + 4 * c + g;
    // Centres a wide key between the left and right columns: 120 + (440 - 240) / 2 = 220. Twice f
    // is d again, give or take a rounding pixel, which puts Record above the right-hand column.
    const int f = a + (d - 2 * a) / 2;

    auto place = [this, b] (Controllable* ctrl, int x, int y, int w)
    {
        if (auto* widget = getWidgetFor (ctrl))
            widget->setBounds (x, y, w, b);
    };
    auto key = [this] (const char* name) -> Controllable*
    {
        // Only for keys whose name is fixed. Record, Edit and Copy are placed through their
        // pointers, because a lookup by name would miss them while they are relabelled.
        for (auto* k : keys)
            if (k->niceName == name)
                return k;
        return nullptr;
    };

    place (assistantKey, 0, 0, a);
    place (clearKey, f, 0, a);
    place (recordKey, 2 * f, 0, a);

    // In each row the first two names are wide keys and the last four narrow ones. The text must
    // match the nice names of the key table exactly, or the key is left without bounds.
    const char* rows[4][6] = {
        { "Fixture", "Subfixture", "7", "8", "9", "+" },
        { "Group", "Preset", "4", "5", "6", "-" },
        { "Cuelist", "Cue", "1", "2", "3", "Thru" },
        { "Effect", "Carousel", "0", "<-", ".", "Enter" },
    };
    for (int r = 0; r < 4; ++r)
    {
        // Row 0 belongs to Assistant, Clear and Record, hence r + 1. "Enter", with r = 3 and k =
        // 3, lands at x = 260 + 120 = 380 and y = 160 at the design size.
        const int y = (r + 1) * b;
        place (key (rows[r][0]), 0, y, a);
        place (key (rows[r][1]), a, y, a);
        for (int k = 0; k < 4; ++k)
            place (key (rows[r][2 + k]), e + k * c, y, c);
    }
    place (editKey, d, b, a);
    place (copyKey, d, 2 * b, a);
    place (key ("Delete"), d, 3 * b, a);
    place (remoteLock, d, 4 * b, a / 2);
    place (blackOut, d + a / 2, 4 * b, a / 2);

    // Starts where the second half-width toggle ends. Since a / 2 rounds down, 2 * (a / 2) avoids
    // a gap for an odd width: with a = 121 the toggles end at d + 120.
    if (auto* fader = getWidgetFor (grandMaster))
        fader->setBounds (d + 2 * (a / 2), 0, c, 5 * b);
}
