/*
 * Shows the channel types of the current command's selection on a row of knobs and sends knob
 * moves back to UserInputManager. A change of selection enters through updateChannels, which
 * rebuilds the families, filters and channel list; updateEncoders then maps that list, shifted by
 * encoderOffset, onto the knobs, and updateEncodersValues fills in values. A knob's slider, label
 * and parameter share one index. Programmatic writes to the parameters happen with
 * forwardParameterChanges off, so that they are not taken for user moves. Calls from other threads
 * are posted through runOnMessageThread, which holds the bank weakly.
 */
#include "Encoders.h"
#include "Brain.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "Definitions/ChannelFamily/ChannelFamily.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Programmer/Programmer.h"
#include "UI/LVColorPicker.h"
#include <mutex>

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (Encoders)

namespace
{
    const Colour encodersWidgetBackground (59, 59, 59);
    const Colour encodersTextColour (204, 204, 204);
    const Colour encodersIdleFill (63, 63, 63);
    const Colour encodersAssignedFill (192, 192, 192);
    const Colour encodersValueFill (255, 0, 0);

    // Below the framework's own small negative ids: a subclass's positive ones
    // and the dashboard and parrot entries (9999 and up, without an end) stay clear.
    constexpr int encodersExplodeMenuId = -0x45E0;
    constexpr int encodersExplodeWithOutputMenuId = -0x45E1;

    void encodersFeedback (int encoderNumber, const var& value)
    {
        if (auto* input = UserInputManager::getInstanceWithoutCreating())
            input->feedback ("/encoder/" + String (encoderNumber), value, "");
    }
}

// The order matters: the widgets are built from the controls, the menu hook compares with
// explodeBtn, and initEncoders ends in a layout and a refresh that use all of them.
Encoders::Encoders()
    : ControllableContainer ("Encoders")
{
    createControls();
    createControlWidgets();
    installExplodeMenu();
    initEncoders();
}

Encoders::~Encoders()
{
    // The listener goes first, so that no slider can call back into a bank that is being taken
    // apart.
    for (auto* s : sliders)
        s->removeListener (this);
    sliders.clear();
    labels.clear();
    familyButtons.clear();
    controlWidgets.clear();
    lastOrigins.clear();
    channels.clear();
    availableFamilies.clear();
    familyFilters.clear();
}

//==============================================================================
void Encoders::createControls()
{
    auto addText = [this] (const char* name, const char* description)
    {
        auto* p = new StringParameter (name, description, "");
        addControllable (p);
        return p;
    };
    // Generic so that it returns the pointer type it was given and the result can be assigned to
    // the field directly. The short name gives a control a word to go by where the caption is a
    // sign such as "<<" or is rewritten later, as for the range button.
    auto named = [] (auto* c, const char* shortName)
    {
        c->setCustomShortName (shortName);
        return c;
    };

    commandLine = addText ("Command line", "current command line");
    commandNumber = addText ("Command Number", "Command line number");
    verboseBtn = named (addTrigger ("123", "Displays command line with numbers or with names"), "verbose");
    hlBtn = named (addBoolParameter ("HL", "Enable or disable highlight", false), "hl");
    blindBtn = named (addBoolParameter ("Blind", "Enable or disable blind mode", false), "blind");
    valThruBtn = named (addTrigger ("Val", "enable or disable thru mode"), "valThru");
    moveLeftBigBtn = named (addTrigger ("<<", "Shift encoders to the left"), "moveLeftBig");
    moveLeftBtn = named (addTrigger ("<", "Shift encoders to the left"), "moveLeft");
    moveRightBigBtn = named (addTrigger (">>", "Shift encoders to the right"), "moveRightBig");
    moveRightBtn = named (addTrigger (">", "Shift encoders to the right"), "moveRight");
    rangeBtn = named (addTrigger ("0-1", "Change displayed range"), "range");
    cmdDownBtn = named (addTrigger ("Cmd -", "Change current command"), "cmdDown");
    cmdUpBtn = named (addTrigger ("Cmd +", "Change current command"), "cmdUp");
    explodeBtn = named (addTrigger ("<>", "Explode current command, right clic for more options"), "explode");
}

void Encoders::createControlWidgets()
{
    for (auto* c : { (Controllable*) commandLine, (Controllable*) commandNumber })
    {
        auto* ui = new StringParameterUI (Array<Parameter*> { dynamic_cast<Parameter*> (c) });
        ui->showLabel = false;
        ui->useCustomBGColor = true;
        ui->customBGColor = encodersWidgetBackground;
        ui->useCustomTextColor = true;
        ui->customTextColor = encodersTextColour;
        ui->customTextSize = 14;
        ui->valueLabel.setColour (Label::textColourId, encodersTextColour);
        controlWidgets.add (ui);
    }

    for (auto* t : { verboseBtn, valThruBtn, moveLeftBigBtn, moveLeftBtn, moveRightBigBtn, moveRightBtn, rangeBtn,
                     cmdDownBtn, cmdUpBtn, explodeBtn })
    {
        auto* ui = new TriggerButtonUI (Array<Trigger*> { t });
        ui->useCustomBGColor = true;
        ui->customBGColor = encodersWidgetBackground;
        controlWidgets.add (ui);
    }

    // The two switches differ from the triggers in having an "on" colour: dark red for highlight,
    // dark blue for blind.
    for (auto [b, on] : { std::pair { hlBtn, Colour (127, 0, 0) }, std::pair { blindBtn, Colour (0, 0, 127) } })
    {
        auto* ui = b->createButtonToggle();
        ui->useCustomBGColor = true;
        ui->customBGColor = encodersWidgetBackground;
        ui->useCustomFGColor = true;
        ui->customFGColor = on;
        controlWidgets.add (ui);
    }

    for (auto* ui : controlWidgets)
        addAndMakeVisible (ui);
}

// Finds the widget by the control it shows, so the layout can speak of controls and needs no field
// per widget. Null when there is none, which resized skips.
Component* Encoders::getWidgetFor (Controllable* c) const
{
    for (auto* ui : controlWidgets)
        if (ui->controllable.get() == c)
            return ui;
    return nullptr;
}

void Encoders::installExplodeMenu()
{
    // Process-wide hooks, installed once and chained to what was there: they
    // act only on the bank's "<>" while the bank exists.
    static std::once_flag installed;
    // Without the once flag, a second bank in the same process would chain the hooks again and the
    // two entries would appear twice in the menu.
    std::call_once (installed, []
    {
        auto previousAdd = ControllableUI::customAddToContextMenuFunc;
        ControllableUI::customAddToContextMenuFunc = [previousAdd] (ControllableUI* ui, PopupMenu* menu)
        {
            // The earlier hook runs first, so its entries stay above the bank's.
            if (previousAdd)
                previousAdd (ui, menu);
            // The hook outlives any one bank, so the bank is asked for at each menu and never
            // captured.
            auto* bank = getInstanceWithoutCreating();
            if (bank != nullptr && ui != nullptr && menu != nullptr && ui->controllable.get() == bank->explodeBtn)
            {
                menu->addItem (encodersExplodeMenuId, "Explode command");
                menu->addItem (encodersExplodeWithOutputMenuId, "Explode command with output");
            }
        };

        auto previousHandle = ControllableUI::customHandleContextMenuResultFunc;
        ControllableUI::customHandleContextMenuResultFunc = [previousHandle] (ControllableUI* ui, int id)
        {
            auto* bank = getInstanceWithoutCreating();
            if (bank != nullptr && ui != nullptr && ui->controllable.get() == bank->explodeBtn
                && (id == encodersExplodeMenuId || id == encodersExplodeWithOutputMenuId))
            {
                explodeCurrentCommand (id == encodersExplodeWithOutputMenuId);
                return true;
            }
            // Results that are not the bank's go on to the earlier handler; false reports that
            // nobody took them.
            return previousHandle ? previousHandle (ui, id) : false;
        };
    });
}

// Explodes the selection of the current command, then moves on to the next command. The trigger
// passes false; the "with output" menu entry passes true.
void Encoders::explodeCurrentCommand (bool useCurrentValues)
{
    auto* p = mainProgrammer();
    auto* c = p != nullptr ? p->getCurrentCommand() : nullptr;
    if (c == nullptr)
        return;
    c->explodeSelection (useCurrentValues);
    p->selectNextCommand();
}

//==============================================================================
Programmer* Encoders::mainProgrammer()
{
    auto* input = UserInputManager::getInstanceWithoutCreating();
    return input != nullptr ? input->getProgrammer (false) : nullptr;
}

Command* Encoders::currentCommand()
{
    auto* p = mainProgrammer();
    return p != nullptr ? p->getCurrentCommand() : nullptr;
}

// On the message thread f has run when this returns; from elsewhere it runs later, or not at all
// if the bank is deleted first. Callers must therefore not count on its effect, and f should
// capture weakly whatever may be deleted meanwhile.
void Encoders::runOnMessageThread (std::function<void (Encoders&)> f)
{
    if (MessageManager::existsAndIsCurrentThread())
    {
        f (*this);
        return;
    }
    MessageManager::callAsync ([self = WeakReference<ControllableContainer> (this), f = std::move (f)]
    {
        if (auto* bank = dynamic_cast<Encoders*> (self.get()))
            f (*bank);
    });
}

//==============================================================================
double Encoders::toDisplay (double value, int range)
{
    // Converts an inner value of 0 to 1 into the units of the range mode: 0.5 is shown as 0.5, 50
    // or 127.5 for ranges 0, 1 and 2. Sliders work in display units, parameters and commands in
    // inner ones.
    return range == 1 ? value * 100.0 : range == 2 ? value * 255.0 : value;
}

double Encoders::fromDisplay (double shown, int range)
{
    return range == 1 ? shown / 100.0 : range == 2 ? shown / 255.0 : shown;
}

double Encoders::getSliderValue (int k) const
{
    // An index without a slider gives -1, which cannot be confused with a position, as those start
    // at 0.
    auto* s = sliders[k];
    return s != nullptr ? fromDisplay (s->getValue(), rangeMode) : -1.0;
}

//==============================================================================
void Encoders::initEncoders()
{
    // Ten encoders are built when there is no engine setting to ask. A larger number than
    // maxEncoders is cut with a warning, and a negative one becomes 0.
    int wanted = engine != nullptr && engine->encodersNumber != nullptr ? engine->encodersNumber->intValue() : 10;
    if (wanted > maxEncoders)
    {
        NLOGWARNING ("Encoders", "\"Encoders number\" is " << wanted << ": only " << maxEncoders << " encoders are built");
        wanted = maxEncoders;
    }
    encoderCount = jmax (0, wanted);

    // Sliders and labels are built anew, but the parameters stay, so links to an encoder's
    // parameter survive a change of the count.
    for (auto* s : sliders)
        s->removeListener (this);
    sliders.clear();
    labels.clear();

    for (int i = 0; i < encoderCount; ++i)
        createEncoder (i);

    resized();
    updateEncoders();
}

void Encoders::createEncoder (int i)
{
    // The start value is set before the listener is added and without notification, so that
    // building a knob sends nothing.
    auto* s = sliders.add (new Slider (Slider::RotaryHorizontalVerticalDrag, Slider::TextBoxBelow));
    s->setRange (0, 1, 0);
    s->setValue (0, dontSendNotification);
    s->setNumDecimalPlacesToDisplay (5);
    s->setColour (Slider::rotarySliderFillColourId, encodersIdleFill);
    s->setWantsKeyboardFocus (false);
    s->addListener (this);
    s->addMouseListener (this, false);
    addAndMakeVisible (s);

    auto* l = labels.add (new Label());
    // An attached label follows its slider's moves. The label also reports its mouse events to the
    // bank, where mouseUp uses them to send the value again.
    l->attachToComponent (s, false);
    l->setWantsKeyboardFocus (false);
    l->addMouseListener (this, true);
    l->setJustificationType (Justification::centred);
    addAndMakeVisible (l);

    // Parameters are added only for indices that never had one. Going from 10 encoders to 4 and
    // back to 10 creates none, and the array can be longer than the list of sliders.
    if (encoderParameters.size() < i + 1)
    {
        auto* p = new FloatParameter ("Encodeur " + String (i + 1), "", 0.0, 0.0, 1.0);
        p->setCustomShortName ("encoder" + String (i + 1));
        addControllable (p);
        encoderParameters.add (p);
    }
}

//==============================================================================
void Encoders::updateChannels()
{
    // Rebuilds the bank from the selection of the current command. Both lists are emptied first
    // because the collecting methods below append to them.
    channels.clear();
    availableFamilies.clear();

    // The filters whose family left the selection go before they filter.
    const auto selected = getSelectedChannelTypes();
    // The steps depend on each other: dropping filters needs the new family list, and collecting
    // channels needs the cleaned filters. With a stale filter left in, no family would match and
    // the knobs would stay empty.
    collectAvailableFamilies (selected);
    dropVanishedFilters();
    collectChannelsInFamilyOrder (selected);

    rebuildFamilyButtons();
    updateEncoders();
    updateCommandLine();
    updateHighlight();

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->virtualFadersChanged = true;
    LVColorPicker::repaintLater();
}

Array<ChannelType*> Encoders::getSelectedChannelTypes()
{
    auto* command = currentCommand();
    if (command == nullptr)
        return {};

    // The lock covers both the computation and the reading, so the types belong to one state of
    // the selection. The result is a copy that can be used after the lock is released.
    const ScopedLock sl (CommandSelectionManager::getSelectionLock());
    command->selection.computeSelection();
    return command->selection.getChannelTypes();
}

void Encoders::collectAvailableFamilies (const Array<ChannelType*>& selected)
{
    // Families come in the order of their manager, once each, and only if at least one of their
    // types is selected. That order is also the order of the buttons and the numbering of the "nth
    // filter" action.
    if (auto* families = ChannelFamilyManager::getInstanceWithoutCreating())
        for (auto* family : families->items)
            for (auto* type : family->channelTypes.items)
                if (selected.contains (type))
                    availableFamilies.addIfNotAlreadyThere (family);
}

void Encoders::collectChannelsInFamilyOrder (const Array<ChannelType*>& selected)
{
    for (auto* family : availableFamilies)
    {
        // An empty filter list means no filtering. With families A and B available and B as
        // filter, only the selected types of B get knobs.
        if (! familyFilters.isEmpty() && ! isFilter (family))
            continue;
        for (auto* type : family->channelTypes.items)
            if (selected.contains (type))
                channels.add (type);
    }
}

void Encoders::dropVanishedFilters()
{
    // Runs backward so that a removal does not shift entries still to be checked. A deleted family
    // reads as null through its weak reference and goes too.
    for (int i = familyFilters.size(); --i >= 0;)
    {
        auto* family = dynamic_cast<ChannelFamily*> (familyFilters.getReference (i).get());
        if (family == nullptr || ! availableFamilies.contains (family))
            familyFilters.remove (i);
    }
}

bool Encoders::isFilter (ChannelFamily* family) const
{
    // A reference to a deleted family yields null and so does not match a living one.
    for (auto& f : familyFilters)
        if (f.get() == family)
            return true;
    return false;
}

void Encoders::rebuildFamilyButtons()
{
    // The buttons are made in the order of availableFamilies, and buttonClicked relies on both
    // having the same index. Neither list may change without the other.
    for (auto* b : familyButtons)
        removeChildComponent (b);
    familyButtons.clear();

    const float scale = engine != nullptr && engine->encodersScale != nullptr ? engine->encodersScale->floatValue() : 1.0f;
    for (auto* family : availableFamilies)
    {
        auto* b = familyButtons.add (new TextButton (family->niceName));
        b->setTransform (AffineTransform::scale (scale));
        b->addListener (this);
        // Colours mark the filters only while there are some: light for a filter, dark for the
        // rest. Without filters the buttons keep their default look, since all families are shown.
        if (! familyFilters.isEmpty())
        {
            const bool filter = isFilter (family);
            b->setColour (TextButton::buttonColourId, filter ? Colour (196, 196, 196) : Colour (64, 64, 64));
            if (filter)
                b->setColour (TextButton::textColourOffId, Colour (64, 64, 64));
        }
        addAndMakeVisible (b);
    }
    resized();
}

void Encoders::buttonClicked (Button* b)
{
    // For a button that is not a family button the index is -1, the lookup gives null and nothing
    // happens.
    const int i = familyButtons.indexOf (dynamic_cast<TextButton*> (b));
    auto* family = availableFamilies[i];
    if (family == nullptr)
        return;

    bool removed = false;
    for (int k = familyFilters.size(); --k >= 0;)
        if (familyFilters.getReference (k).get() == family)
        {
            familyFilters.remove (k);
            removed = true;
        }
    if (! removed)
        familyFilters.add (family);
    // This rebuilds the family buttons and deletes b, so nothing after it may touch the button.
    updateChannels();
}

void Encoders::toggleFilter (ChannelFamily* family, bool solo)
{
    // Held weakly: the family may go before a posted call runs.
    runOnMessageThread ([ref = WeakReference<ControllableContainer> ((ControllableContainer*) family), solo] (Encoders& e)
    {
        auto* family = dynamic_cast<ChannelFamily*> (ref.get());
        if (family == nullptr || ! e.availableFamilies.contains (family))
            return;
        // Asked before solo empties the list, because the answer decides between adding and
        // removing. With filters A and B, solo on C leaves C; solo on A leaves none, so all
        // families show again; without solo, C gives A, B and C.
        const bool wasFilter = e.isFilter (family);
        if (solo)
            e.familyFilters.clear();
        if (! wasFilter)
            e.familyFilters.add (family);
        else
            for (int k = e.familyFilters.size(); --k >= 0;)
                if (e.familyFilters.getReference (k).get() == family)
                    e.familyFilters.remove (k);
        // Posted even when already on the message thread, so the buttons are rebuilt after the
        // caller has finished.
        MessageManager::callAsync ([self = WeakReference<ControllableContainer> (&e)]
        {
            if (auto* bank = dynamic_cast<Encoders*> (self.get()))
                bank->updateChannels();
        });
    });
}

void Encoders::clearFilters()
{
    // Works on the bank directly and rebuilds components, so it belongs on the message thread;
    // EncoderAction posts it there.
    familyFilters.clear();
    updateChannels();
}

void Encoders::clear()
{
    // The channels do not stay empty if something is selected: updateChannels fills them again,
    // now without filters.
    channels.clear();
    familyFilters.clear();
    updateChannels();
}

//==============================================================================
void Encoders::updateEncoders()
{
    // Keeps at least one channel on the knobs after the list has shrunk: with 6 channels an offset
    // of 9 becomes 5. moveOffset relies on this for the upper limit.
    encoderOffset = channels.isEmpty() ? 0 : jlimit (0, channels.size() - 1, encoderOffset);
    lastOrigins.clear();
    // The parameter writes below would otherwise come back through onParameterValueChanged and be
    // sent as user moves.
    forwardParameterChanges = false;

    for (int i = 0; i < sliders.size(); ++i)
        setEncoderName (i, "e" + String (i + 1));

    auto* command = currentCommand();
    for (int j = 0; j < sliders.size(); ++j)
    {
        // An index past the end of channels gives null, so the knobs after the last channel are
        // switched off.
        if (auto* type = channels[encoderOffset + j])
            showAssignedEncoder (j, type, command);
        else
            showUnassignedEncoder (j);
    }
    // A label attached to its slider takes a height of its own above it at
    // each new text, over the command line: back into its row.
    layOutEncoders();

    updateCommandNumber();
    forwardParameterChanges = true;
    // Called after the flag is back on, as this method turns it off and on for itself.
    updateEncodersValues();
}

void Encoders::showAssignedEncoder (int j, ChannelType* type, Command* command)
{
    auto* slider = sliders[j];
    auto* parameter = encoderParameters[j];
    labels[j]->setText (type->niceName, sendNotification);
    setEncoderName (j, type->niceName);
    parameter->notifyStateChanged();
    slider->setEnabled (true);
    slider->setColour (Slider::rotarySliderFillColourId, encodersAssignedFill);
    // The knob is put to 0 first, so that an encoder without a value of its own does not keep that
    // of its former channel.
    slider->setValue (0, dontSendNotification);
    parameter->setEnabled (true);
    parameter->setValue (0.0);

    if (command == nullptr)
        return;
    const float v = command->getChannelValue (type, encoderMode == 1);
    // A negative value means that the command holds none for this type. The knob then keeps the
    // light fill, and updateEncodersValues can still show the average output on it.
    if (v < 0)
        return;
    encodersFeedback (j + 1, (double) v);
    setEncoderShown (j, v, true);
}

void Encoders::showUnassignedEncoder (int j)
{
    auto* slider = sliders[j];
    auto* parameter = encoderParameters[j];
    // Undoes what showAssignedEncoder set, and sends an empty text and a 0 as feedback so that a
    // connected surface clears its display as well.
    labels[j]->setText ({}, dontSendNotification);
    setEncoderName (j, "e" + String (j + 1));
    parameter->notifyStateChanged();
    encodersFeedback (j + 1, String());
    slider->setEnabled (false);
    slider->setColour (Slider::rotarySliderFillColourId, encodersIdleFill);
    slider->setValue (0, dontSendNotification);
    parameter->setEnabled (false);
    parameter->setValue (0.0);
    encodersFeedback (j + 1, 0);
}

void Encoders::setEncoderShown (int j, double value, bool red)
{
    if (auto* slider = sliders[j])
    {
        // The slider gets display units and no notification, the parameter gets the inner value
        // and does notify. Callers therefore keep forwardParameterChanges off around this.
        slider->setValue (toDisplay (value, rangeMode), dontSendNotification);
        // Red stands for a value held by the command. Without it the colour is left as it is, so
        // an average shows on the light fill.
        if (red)
            slider->setColour (Slider::rotarySliderFillColourId, encodersValueFill);
    }
    if (auto* parameter = encoderParameters[j])
        parameter->setValue (value);
}

void Encoders::updateCommandNumber()
{
    auto* p = mainProgrammer();
    auto* c = p != nullptr ? p->getCurrentCommand() : nullptr;
    if (c == nullptr)
    {
        commandNumber->setValue (String());
        return;
    }
    // Counts from 1: the second of five commands reads "2/5". Without a command the text is empty.
    const auto list = p->commands.getItemsArray();
    commandNumber->setValue (String (list.indexOf (c) + 1) + "/" + String (list.size()));
}

void Encoders::setEncoderName (int index, const String& name)
{
    // Dashboard tiles of the encoder take the name once dashboards exist.
    if (auto* p = encoderParameters[index])
        p->setNiceName (name);
    encodersFeedback (index + 1, name);
}

//==============================================================================
void Encoders::updateEncodersValues()
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        runOnMessageThread ([] (Encoders& e) { e.updateEncodersValues(); });
        return;
    }

    // Off while the knobs are filled, for the same reason as in updateEncoders.
    forwardParameterChanges = false;
    if (auto* command = currentCommand())
    {
        // Holds one flag per slider: the first pass marks the knobs it has filled from the
        // command, and the second fills the others from the output.
        Array<bool> done;
        done.insertMultiple (0, false, sliders.size());
        refreshFromRawValues (command, done);
        refreshFromSelectionAverages (command, done);
    }
    forwardParameterChanges = true;
}

void Encoders::refreshFromRawValues (Command* command, Array<bool>& done)
{
    for (auto* cv : command->values.getItemsArray())
    {
        // Entries of another kind name no single channel type to show and are passed over.
        if (cv->getKind() != "value")
            continue;
        auto* type = dynamic_cast<ChannelType*> (cv->channelType->getLinkedContainer());
        if (type == nullptr)
            continue;
        for (int j = 0; j < sliders.size(); ++j)
            if (channels[encoderOffset + j] == type)
            {
                // The entry only tells which type is programmed; the number itself comes from
                // getChannelValue, which takes the Val or Thru mode into account.
                setEncoderShown (j, command->getChannelValue (type, encoderMode == 1), true);
                done.set (j, true);
            }
    }
}

void Encoders::refreshFromSelectionAverages (Command* command, const Array<bool>& done)
{
    for (int j = 0; j < sliders.size(); ++j)
    {
        auto* type = channels[encoderOffset + j];
        if (done[j] || type == nullptr)
            continue;

        int count = 0;
        double sum = 0;
        {
            // The computed selection can be recomputed under this lock, so it must be held while
            // walking it. It is released before the widgets are written.
            const ScopedLock sl (CommandSelectionManager::getSelectionLock());
            for (auto* sf : command->selection.computedSelectedSubFixtures)
                if (auto* channel = sf != nullptr ? sf->getChannel (type) : nullptr)
                {
                    ++count;
                    // A negative current value counts as 0 but still counts as a channel: -1 and
                    // 0.5 give 0.5 / 2 = 0.25.
                    sum += jmax (0.0f, channel->currentValue.load());
                }
        }

        // No selected subfixture has this channel. This avoids dividing by zero and leaves the
        // knob as it was.
        if (count == 0)
        {
            encodersFeedback (j + 1, 0);
            continue;
        }
        const double average = sum / count;
        setEncoderShown (j, average, false);
        encodersFeedback (j + 1, average);
    }
}

//==============================================================================
void Encoders::updateCommandLine()
{
    auto* p = mainProgrammer();
    if (p == nullptr)
        return;
    const String text = p->getTextCommand (commandLineMode == 1);
    commandLine->setValue (text);
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->feedback ("/encoders/cmdline", text, "");
}

void Encoders::updateBlindState()
{
    // Mirrors the programmer's state onto the button, the opposite direction to
    // onParameterValueChanged.
    runOnMessageThread ([] (Encoders& e)
    {
        if (auto* p = mainProgrammer())
            e.blindBtn->setValue (p->editionMode->getValueDataAsString() == "blind");
    });
}

void Encoders::updateHighlight()
{
    runOnMessageThread ([] (Encoders& e)
    {
        if (auto* p = mainProgrammer())
            e.hlBtn->setValue (p->highlight->boolValue());
    });
}

void Encoders::updateEncoderMode()
{
    // The knobs are refreshed along with the caption because their values are read according to
    // this mode.
    valThruBtn->setNiceName (encoderMode == 1 ? "Thru" : "Val");
    updateEncoders();
}

void Encoders::updateRange()
{
    static const char* captions[] = { "0-1", "%", "255" };
    static const double maxima[] = { 1.0, 100.0, 255.0 };
    static const double intervals[] = { 0.0, 0.0, 1.0 };
    static const int decimals[] = { 5, 1, 0 };

    // Limited first, as the mode is the index into the four tables above.
    rangeMode = jlimit (0, 2, rangeMode);
    rangeBtn->setNiceName (captions[rangeMode]);
    for (auto* s : sliders)
    {
        // The sliders need their new range before updateEncoders writes values in the new units,
        // since a slider limits what it is given: 50 would end up as 1 on a range of 0 to 1. In
        // the 255 range the interval of 1 also rounds, so 0.5 shows as 128.
        s->setRange (0.0, maxima[rangeMode], intervals[rangeMode]);
        s->setNumDecimalPlacesToDisplay (decimals[rangeMode]);
    }
    updateEncoders();
}

void Encoders::refreshChannelsLater()
{
    // Can be called from any thread and without a bank, in which case nothing happens. On the
    // message thread the refresh runs at once, despite the name.
    if (auto* e = getInstanceWithoutCreating())
        e->runOnMessageThread ([] (Encoders& bank) { bank.updateChannels(); });
}

void Encoders::returnToValueMode()
{
    if (auto* e = getInstanceWithoutCreating())
        e->runOnMessageThread ([] (Encoders& bank)
        {
            // Already in Val mode: no need to refresh the whole bank.
            if (bank.encoderMode == 0)
                return;
            bank.encoderMode = 0;
            bank.updateEncoderMode();
        });
}

void Encoders::moveOffset (int delta)
{
    // Only the lower end is limited here: 3 with a delta of -4 gives 0. updateEncoders limits the
    // upper end against the channel list.
    encoderOffset = jmax (0, encoderOffset + delta);
    updateEncoders();
}

//==============================================================================
void Encoders::onParameterValueChanged (Parameter* p)
{
    // These two only display text that the bank writes itself.
    if (p == commandLine || p == commandNumber)
        return;

    runOnMessageThread ([p = WeakReference<Controllable> (p)] (Encoders& e)
    {
        auto* param = dynamic_cast<Parameter*> (p.get());
        if (param == nullptr)
            return;

        // The user's switches go to the programmer, and the bank is then read anew, because both
        // can change what it shows.
        if (param == e.hlBtn || param == e.blindBtn)
        {
            if (auto* programmer = mainProgrammer())
            {
                if (param == e.hlBtn)
                    programmer->highlight->setValue (e.hlBtn->boolValue());
                else
                    programmer->editionMode->setValueWithData (e.blindBtn->boolValue() ? "blind" : "notTimed");
            }
            e.updateChannels();
            return;
        }

        const int k = e.encoderParameters.indexOf (dynamic_cast<FloatParameter*> (param));
        if (k < 0 || ! e.forwardParameterChanges || e.sliders[k] == nullptr)
            return;

        // The bank's own writes and a turned slider's echo show the same position.
        const double v = param->floatValue();
        // Both sides are compared in display units, with a tolerance that grows with the range:
        // 0.000001 for 0 to 1, 0.000255 for 255. It absorbs the rounding of a float: a slider at
        // 128 stores 128 / 255, which does not come back as exactly 128.
        if (std::abs (toDisplay (v, e.rangeMode) - e.sliders[k]->getValue()) > 1.0e-6 * toDisplay (1.0, e.rangeMode))
            if (auto* input = UserInputManager::getInstance())
                input->encoderValueChanged (k, (float) v, {});
    });
}

void Encoders::onTriggerFired (Trigger* t)
{
    runOnMessageThread ([t = WeakReference<Controllable> (t)] (Encoders& e)
    {
        auto* trigger = t.get();
        if (trigger == nullptr)
            return;

        // The step of the "<<" and ">>" buttons, 4 when there is no engine setting.
        const int bigOffset = e.engine != nullptr && e.engine->encoderBigOffset != nullptr ? e.engine->encoderBigOffset->intValue() : 4;

        if (trigger == e.rangeBtn)
        {
            // Steps through the ranges 0, 1, 2 and back to 0.
            e.rangeMode = (e.rangeMode + 1) % 3;
            e.updateRange();
        }
        else if (trigger == e.valThruBtn)
        {
            e.encoderMode = (e.encoderMode + 1) % 2;
            e.updateEncoderMode();
        }
        else if (trigger == e.verboseBtn)
        {
            e.commandLineMode = (e.commandLineMode + 1) % 2;
            e.verboseBtn->setNiceName (e.commandLineMode == 1 ? "Abc" : "123");
            e.updateCommandLine();
        }
        else if (trigger == e.moveLeftBigBtn)   e.moveOffset (-bigOffset);
        else if (trigger == e.moveRightBigBtn)  e.moveOffset (bigOffset);
        else if (trigger == e.moveLeftBtn)      e.moveOffset (-1);
        else if (trigger == e.moveRightBtn)     e.moveOffset (1);
        else if (trigger == e.cmdUpBtn)         { if (auto* p = mainProgrammer()) p->selectNextCommand(); }
        else if (trigger == e.cmdDownBtn)       { if (auto* p = mainProgrammer()) p->selectPrevCommand(); }
        else if (trigger == e.explodeBtn)       explodeCurrentCommand (false);
    });
}

//==============================================================================
void Encoders::sliderValueChanged (Slider* s)
{
    const int k = sliders.indexOf (s);
    if (k < 0)
        return;
    const double x = fromDisplay (s->getValue(), rangeMode);
    // The slider already stands at its new position, so the handler of this write finds no
    // difference and sends nothing. The move is sent once, by the call below.
    if (auto* p = encoderParameters[k])
        p->setValue (x);
    if (auto* input = UserInputManager::getInstance())
        input->encoderValueChanged (k, (float) x, {});
}

void Encoders::mouseUp (const MouseEvent& e)
{
    // A release on a name sends its encoder's value again.
    const int k = labels.indexOf (dynamic_cast<Label*> (e.eventComponent));
    // Releases that come from something other than a name give index -1 and so no slider. Knobs
    // without a channel are disabled and stay silent.
    auto* slider = sliders[k];
    if (slider == nullptr || ! slider->isEnabled())
        return;
    const double p = slider->getValue();
    // A slider does not notify when it is set to the value it already has. It is therefore moved
    // away silently first: at 0.3 it goes to 0, to 1, and the return to 0.3 calls
    // sliderValueChanged.
    slider->setValue (0, dontSendNotification);
    slider->setValue (slider->getMaximum(), dontSendNotification);
    slider->setValue (p, sendNotificationSync);
}

void Encoders::mouseDoubleClick (const MouseEvent& e)
{
    int k = -1;
    // Climbs from the clicked component through its parents until it meets a slider or the bank
    // itself.
    for (auto* c = e.eventComponent; c != nullptr && c != this && k < 0; c = c->getParentComponent())
        k = sliders.indexOf (dynamic_cast<Slider*> (c));

    if (auto* input = UserInputManager::getInstance())
        input->encoderValueChanged (k, -2.0f, {});
    // Reads the knobs again from the command, now that the call above has gone out.
    updateChannels();
}

//==============================================================================
void Encoders::resized()
{
    const int W = getWidth(), H = getHeight();
    // One row is a seventh of the height but at most 20: a height of 70 gives 10, and 280 gives
    // 20. The buttons, the families and the command line take a row each, and the encoders start
    // below the third.
    const int r = jmin (H / 7, 20);
    // At a width of 535 the scale is 1: twelve buttons of 40 and three gaps of 5 take 495, so
    // explodeBtn starts at 40, just where the command number ends. Other widths stretch this in
    // proportion.
    const double s = W / 535.0;
    const double b = 40.0 * s, g = 5.0 * s;
    const int bw = (int) b;

    auto place = [this, r, bw] (Controllable* c, double x, int y, int w)
    {
        if (auto* ui = getWidgetFor (c))
            ui->setBounds ((int) x, y, w, r);
    };

    place (commandNumber, 0, 0, bw);
    place (valThruBtn, W - b, 0, bw);
    place (verboseBtn, W - 2 * b, 0, bw);
    place (rangeBtn, W - 3 * b, 0, bw);
    place (hlBtn, W - 4 * b, 0, bw);
    place (blindBtn, W - 5 * b, 0, bw);
    place (moveRightBigBtn, W - 6 * b - g, 0, bw);
    place (moveRightBtn, W - 7 * b - g, 0, bw);
    place (moveLeftBtn, W - 8 * b - g, 0, bw);
    place (moveLeftBigBtn, W - 9 * b - g, 0, bw);
    place (cmdUpBtn, W - 10 * b - 2 * g, 0, bw);
    place (cmdDownBtn, W - 11 * b - 2 * g, 0, bw);
    place (explodeBtn, W - 12 * b - 3 * g, 0, bw);

    if (! familyButtons.isEmpty())
    {
        // The families share the width evenly, in whole pixels.
        const int fw = W / familyButtons.size();
        for (int i = 0; i < familyButtons.size(); ++i)
            familyButtons[i]->setBounds (i * fw, r, fw, r);
    }

    place (commandLine, 0, 2 * r, W);

    layOutEncoders();
}

int Encoders::getMinimumEncoderWidth() const
{
    // As JUCE draws a label: squeezed to 70 % before it cuts the text.
    constexpr float squeeze = 0.7f;
    const Font font = labels.isEmpty() ? Font (15.0f) : labels.getFirst()->getFont();
    const auto border = labels.isEmpty() ? BorderSize<int> (1, 5, 1, 5) : labels.getFirst()->getBorderSize();
    int widest = 0;
    // Samples of what has to fit: a channel name, and values with the decimals that updateRange
    // sets for the three ranges. The widest one counts, so the width does not jump when the range
    // changes.
    for (auto* text : { "Intensity", "0.00000", "100.0", "255" })
        widest = jmax (widest, (int) std::ceil (font.getStringWidthFloat (text) * squeeze));
    return widest + border.getLeftAndRight() + 1;
}

int Encoders::getShownEncoderCount() const
{
    int shown = 0;
    for (auto* s : sliders)
        if (s->isVisible())
            ++shown;
    return shown;
}

void Encoders::layOutEncoders()
{
    if (encoderCount <= 0 || sliders.isEmpty())
        return;

    const int W = getWidth(), H = getHeight();
    const int r = jmin (H / 7, 20), top = 3 * r;
    // A row is a label, a knob that still reads as one and a value box.
    constexpr int smallestKnob = 24;
    const int count = jmin (encoderCount, sliders.size());
    // As many columns as the minimum width allows, but no more than there are encoders. With a
    // width of 535, a minimum of 60 and 10 encoders this gives 8.
    const int columns = jlimit (1, count, W / jmax (1, getMinimumEncoderWidth()));
    // No more rows than the encoders fill, and no more than fit with a label, a value box and the
    // smallest knob. Those 10 encoders need 2 rows; at a height of 300, 240 / 64 allows 3, so 2
    // are used. At 150 only one fits, and 8 encoders are shown.
    const int rows = jlimit (1, (count + columns - 1) / columns, (H - top) / (2 * r + smallestKnob));
    const int e = W / columns, rowHeight = (H - top) / rows;

    for (int i = 0; i < sliders.size(); ++i)
    {
        // Encoders that find no place are hidden but keep their channel, so their parameters still
        // work.
        const bool shown = i < jmin (count, rows * columns);
        sliders[i]->setVisible (shown);
        labels[i]->setVisible (shown);
        if (! shown)
            continue;

        // Filled row by row: with 8 columns of 66 and rows of 120 from 60 down, the tenth encoder
        // (i = 9) lands at x 66, y 180.
        const int x = (i % columns) * e, y = top + (i / columns) * rowHeight;
        // The value box is read-only and as high as one row, which the row count above reckons
        // with.
        sliders[i]->setTextBoxStyle (Slider::TextBoxBelow, true, jmax (0, e - 4), r);
        sliders[i]->setBounds (x, y + r, e, jmax (0, rowHeight - r));
        // After its slider: an attached label follows its slider's moves.
        labels[i]->setBounds (x, y, e, r);
    }
}
