/*
 * Edits many commands at once by relative moves. Each command in the attached programmer's list
 * gets a row, and each channel type found in those rows gets one knob. A turn runs from
 * sliderValueChanged to moveChannelType, which gathers the matching values of the selected rows
 * with collectTargets, splits the move with computeShares and adds the shares to the stored
 * values. A change in the list throws rows and knobs away and builds new ones, and typeEncoders,
 * lastValues and channelTypes must stay aligned by index throughout. Until attachToProgrammer has
 * found a programmer there are no rows and no targets.
 */
#include "EncodersMult.h"
#include "EncodersMultCmd.h"
#include "Encoders.h"
#include "UserInputManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/Programmer/Programmer.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (EncodersMult)

namespace
{
    void encodersMultStyleKnob (Slider& s, Colour fill, Slider::Listener* listener, MouseListener* mouse)
    {
        s.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
        s.setNumDecimalPlacesToDisplay (5);
        s.setColour (Slider::rotarySliderFillColourId, fill);
        s.addListener (listener);
        s.addMouseListener (mouse, false);
        s.setWantsKeyboardFocus (false);
    }
}

const char* EncodersMult::getPatternName (int mode)
{
    static const char* names[numPatterns] = { "=", ">", "<", "<>", "><", "\\", "\\/" };
    return mode >= 0 && mode < numPatterns ? names[mode] : "";
}

EncodersMult::EncodersMult()
{
    for (auto* b : { &selectAllButton, &selectNoneButton })
    {
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (b);
    }
    selectAllButton.onClick = [this] { selectAllRows (true); };
    selectNoneButton.onClick = [this] { selectAllRows (false); };

    for (int mode = 0; mode < numPatterns; ++mode)
    {
        auto* b = patternButtons.add (new TextButton (getPatternName (mode)));
        b->setWantsKeyboardFocus (false);
        b->onClick = [this, mode] { setPatternMode (mode); };
        addAndMakeVisible (b);
    }

    viewport.setViewedComponent (&rowsContainer, false);
    addAndMakeVisible (viewport);

    encodersMultStyleKnob (sensitivitySlider, Colour (0, 127, 0), this, this);
    sensitivitySlider.setRange (0, 1, 0);
    sensitivitySlider.setValue (1, dontSendNotification);
    sensitivitySlider.setTextBoxStyle (Slider::TextBoxBelow, false, 44, 20);
    addAndMakeVisible (sensitivitySlider);
    sensitivityLabel.setJustificationType (Justification::centred);
    sensitivityLabel.attachToComponent (&sensitivitySlider, false);
    addAndMakeVisible (sensitivityLabel);

    updatePatternButtons();
}

EncodersMult::~EncodersMult()
{
    // Goes through getCommandManager so that a list which died with its programmer is not touched.
    if (auto* list = getCommandManager())
        list->removeAsyncManagerListener (this);
    commandManager = nullptr;
    clearRows();
}

//==============================================================================
void EncodersMult::attachToProgrammer()
{
    auto* input = UserInputManager::getInstance();
    auto* p = input != nullptr ? input->getProgrammer (true) : nullptr;
    if (p == nullptr)
        return;

    // Must run before programmer is replaced: getCommandManager vouches for the old list only
    // while the old programmer still resolves. When no programmer is found, the early return above
    // leaves the present attachment as it was.
    if (auto* list = getCommandManager(); list != nullptr && list != &p->commands)
        list->removeAsyncManagerListener (this);
    programmer = p;
    commandManager = &p->commands;
    commandManager->addAsyncManagerListener (this);
    rebuildCommandRows();
}

void EncodersMult::detach()
{
    clearRows();
    if (auto* list = getCommandManager())
        list->removeAsyncManagerListener (this);
    commandManager = nullptr;
    programmer = nullptr;
}

BaseManager<Command>* EncodersMult::getCommandManager() const
{
    // commandManager is a plain pointer into the programmer, so it counts as valid only while
    // programmer still resolves; otherwise callers get null.
    return programmer.get() != nullptr ? commandManager : nullptr;
}

void EncodersMult::programmerDeleted (Programmer* p)
{
    // Compares the stored list pointer instead of asking getCommandManager, which would give null
    // if programmer no longer resolves at this point. The deletion of a programmer other than the
    // attached one is ignored.
    if (p == nullptr || commandManager != &p->commands)
        return;
    // Its list goes with it, after this: still there to unlisten from.
    clearRows();
    commandManager->removeAsyncManagerListener (this);
    commandManager = nullptr;
    programmer = nullptr;
}

void EncodersMult::newMessage (const BaseManager<Command>::ManagerEvent&)
{
    // The kind of event makes no difference: any change rebuilds everything, so pointers to rows,
    // knobs or labels must not be kept across a list message.
    rebuildCommandRows();
}

//==============================================================================
void EncodersMult::clearRows()
{
    typeEncoders.clear();
    typeLabels.clear();
    rows.clear();
    lastValues.clear();
    channelTypes.clear();
    rowsContainer.removeAllChildren();
}

void EncodersMult::rebuildCommandRows()
{
    clearRows();

    if (auto* list = getCommandManager())
    {
        for (auto* c : list->getItemsArray())
        {
            auto* row = rows.add (new EncodersMultCmd (this, c));
            rowsContainer.addAndMakeVisible (row);
            // Union of the rows' types in order of first appearance: rows with types A, B and B, C
            // give the knobs A, B, C.
            for (auto* ct : row->channelTypes)
                channelTypes.addIfNotAlreadyThere (ct);
        }
    }

    for (auto* ct : channelTypes)
    {
        auto* encoder = typeEncoders.add (new Slider());
        encodersMultStyleKnob (*encoder, Colour (127, 0, 0), this, this);
        encoder->setRange (-1, 1, 0);
        encoder->setValue (0, dontSendNotification);
        encoder->setTextBoxStyle (Slider::TextBoxBelow, true, 44, 20);
        addAndMakeVisible (encoder);

        auto* label = typeLabels.add (new Label ({}, ct->niceName));
        label->setJustificationType (Justification::centred);
        label->setWantsKeyboardFocus (false);
        label->attachToComponent (encoder, false);
        addAndMakeVisible (label);
        // One entry per knob, added in the same pass, so that index k means the same channel type
        // in typeEncoders, channelTypes and lastValues.
        lastValues.add (0);
    }

    resized();
    // The new rows bring new sliders, which have not yet received the current scale factor.
    setSensitivity ((float) sensitivitySlider.getValue());
}

void EncodersMult::refreshRowTexts()
{
    for (auto* row : rows)
        row->updateText();
}

namespace
{
    // Runs f at once on the message thread, else posts it there. The instance is looked up when f
    // runs, not when it is posted, so a panel deleted in between turns the call into nothing, and
    // none is created for it.
    void encodersMultOnMessageThread (std::function<void (EncodersMult&)> f)
    {
        auto run = [f = std::move (f)]
        {
            if (auto* mult = EncodersMult::getInstanceWithoutCreating())
                f (*mult);
        };
        if (MessageManager::existsAndIsCurrentThread())
            run();
        else
            MessageManager::callAsync (run);
    }
}

void EncodersMult::rebuildCommandRowsLater()
{
    encodersMultOnMessageThread ([] (EncodersMult& m) { m.rebuildCommandRows(); });
}

void EncodersMult::refreshRowTextsLater()
{
    encodersMultOnMessageThread ([] (EncodersMult& m) { m.refreshRowTexts(); });
}

void EncodersMult::setSensitivity (float s)
{
    // Silent, because a notification would come back through sliderValueChanged into this method.
    // The factor goes to two places: sensitivity scales the channel type knobs, scaleFactor the
    // sliders inside the rows.
    sensitivitySlider.setValue (s, dontSendNotification);
    sensitivity = s;
    for (auto* row : rows)
        for (auto* slider : row->valueSliders)
            slider->scaleFactor = s;
}

void EncodersMult::setPatternMode (int mode)
{
    // Out-of-range modes are clamped, so -1 becomes 0 and patternMode can always index the
    // buttons.
    patternMode = jlimit (0, numPatterns - 1, mode);
    updatePatternButtons();
}

void EncodersMult::updatePatternButtons()
{
    for (auto* b : patternButtons)
        b->removeColour (TextButton::buttonColourId);
    if (auto* b = patternButtons[patternMode])
        b->setColour (TextButton::buttonColourId, Colour (127, 64, 0));
}

void EncodersMult::selectAllRows (bool selected)
{
    for (auto* row : rows)
        row->commandButton.setToggleState (selected, dontSendNotification);
}

//==============================================================================
Array<double> EncodersMult::computeShares (int patternMode, int count, double delta)
{
    // Returns one share per target, in target order; a count of 0 gives an empty array.
    Array<double> shares;
    const int f = count - 1;
    const bool symmetric = patternMode == middle || patternMode == ends || patternMode == valley;
    for (int j = 0; j < count; ++j)
    {
        // A single target has no position in a pattern and takes the whole delta. This also keeps
        // f from being a zero divisor below.
        if (f < 1)
        {
            shares.add (delta);
            continue;
        }

        double o;
        if (symmetric)
        {
            // Position from the nearer end; two targets are both ends.
            const int m = j <= f / 2 ? j : f - j;
            // h is the largest m reached, so o climbs from 0 at both ends to 1 in the middle. Five
            // targets give f = 4, h = 2 and o = 0, 0.5, 1, 0.5, 0; four give f = 3, h = 1 and o =
            // 0, 1, 1, 0.
            const int h = f % 2 != 0 ? (f - 1) / 2 : f / 2;
            o = h > 0 ? (double) m / h : 0.0;
        }
        else
        {
            o = (double) j / f;
        }

        // With five targets and a delta of 0.2, the non-symmetric o is 0, 0.25, 0.5, 0.75, 1.
        // fadeOut then gives 0.2, 0.15, 0.1, 0.05, 0, while slope gives 0.2, 0.1, 0, -0.1, -0.2:
        // its far half moves against the knob.
        switch (patternMode)
        {
            case fadeOut: case ends:    shares.add (delta * (1.0 - o)); break;
            case fadeIn: case middle:   shares.add (delta * o); break;
            case slope: case valley:    shares.add (delta - 2.0 * delta * o); break;
            default:                    shares.add (delta); break;
        }
    }
    return shares;
}

Array<CommandValue*> EncodersMult::collectTargets (ChannelType* ct)
{
    Array<CommandValue*> targets;
    auto* p = programmer.get();
    if (p == nullptr)
        return targets;

    Array<Command*> selected;
    for (auto* row : rows)
        if (row->isSelected())
            if (auto* c = row->getCommand())
                selected.add (c);

    // Walks the programmer's list so that targets come in command order, then value order within a
    // command; computeShares spreads its pattern along that order. Two selected commands with two
    // matching values each make one run of four targets.
    for (auto* c : p->commands.getItemsArray())
    {
        if (! selected.contains (c))
            continue;
        // Held while iterating, so that values cannot be added or removed under the loop.
        const ScopedLock sl (c->values.items.getLock());
        for (auto* cv : c->values.items)
            if (cv->getKind() == "value" && cv->channelType->getLinkedContainer() == ct)
                targets.add (cv);
    }
    return targets;
}

void EncodersMult::moveChannelType (ChannelType* ct, double delta)
{
    auto* p = programmer.get();
    if (p == nullptr || ct == nullptr)
        return;

    // Edits from here must not make the edited command the current one.
    p->selectEditedCommand = false;
    const auto targets = collectTargets (ct);
    const auto shares = computeShares (patternMode, targets.size(), delta);
    for (int j = 0; j < targets.size(); ++j)
    {
        auto* cv = targets[j];
        cv->valueFrom->setValue (cv->valueFrom->floatValue() + shares[j]);
        // In a range both ends get the same share, so the range shifts rather than widens: 0.2
        // thru 0.5 with a share of 0.1 becomes 0.3 thru 0.6.
        if (cv->thru.boolValueIfMade())
            cv->valueTo->setValue (cv->valueTo->floatValue() + shares[j]);
    }
    p->selectEditedCommand = true;
}

void EncodersMult::deleteCommand (Command* c)
{
    auto* p = programmer.get();
    auto* list = getCommandManager();
    if (c == nullptr || p == nullptr || list == nullptr || ! list->containsItem (c))
        return;

    p->checkCurrentCommand();
    // The current command has to move off c before c is removed. If selectNextCommand leaves c
    // current, the input manager's pointer is cleared instead.
    if (p->getCurrentCommand() == c)
    {
        p->selectNextCommand();
        if (p->getCurrentCommand() == c)
            if (auto* input = UserInputManager::getInstanceWithoutCreating())
                input->currentCommand = nullptr;
    }

    list->removeItem (c);
    // Fetched again because the removal may have had effects that reach the programmer.
    if (auto* still = programmer.get())
        still->checkCurrentCommand();
    // The encoder bank maps the current command, which may have just changed.
    if (auto* encoders = Encoders::getInstanceWithoutCreating())
        encoders->updateChannels();
}

//==============================================================================
void EncodersMult::sliderValueChanged (Slider* s)
{
    if (s == &sensitivitySlider)
    {
        setSensitivity ((float) s->getValue());
        return;
    }

    const int k = typeEncoders.indexOf (s);
    if (k < 0)
        return;
    const double b = s->getValue();
    // Only the travel since the last callback counts: from 0.2 to 0.3 at a sensitivity of 0.5 the
    // values move by 0.05. lastValues is updated even at sensitivity 0, so raising it later causes
    // no jump.
    const double delta = (b - lastValues[k]) * sensitivity;
    lastValues.set (k, b);
    moveChannelType (channelTypes[k], delta);
}

void EncodersMult::sliderDragEnded (Slider* s)
{
    const int k = typeEncoders.indexOf (s);
    if (k < 0)
        return;
    // Relative: every drag starts from the middle.
    lastValues.set (k, 0);
    // Silent, or the return to 0 would undo the drag. lastValues is reset along with it; left at
    // 0.6, say, it would make the next drag start with a jump of -0.6.
    s->setValue (0, dontSendNotification);
}

//==============================================================================
void EncodersMult::resized()
{
    const int W = getWidth(), H = getHeight();
    // Twelve columns: two each for the all and none buttons, one left empty, then one per pattern
    // button from the sixth on.
    const int c = W / 12;
    selectAllButton.setBounds (0, 0, 2 * c, 20);
    selectNoneButton.setBounds (2 * c, 0, 2 * c, 20);
    for (int i = 0; i < patternButtons.size(); ++i)
        patternButtons[i]->setBounds ((5 + i) * c, 0, c, 20);

    sensitivitySlider.setBounds (0, 40, 57, 57);

    int x = 57, labelTop = 20;
    for (auto* encoder : typeEncoders)
    {
        // The first line starts beside the sensitivity knob, later ones at the left edge. At W =
        // 200 two knobs fit, at 57 and 114; the third would end at 228, so it wraps to x = 0, 80
        // pixels lower.
        if (W < x + 57)
        {
            labelTop += 80;
            x = 0;
        }
        encoder->setBounds (x, labelTop + 20, 57, 57);
        x += 57;
    }

    viewport.setBounds (0, labelTop + 80, W, H - jmin (H, 20) - labelTop);
    // Comes after the viewport has its bounds, since layOutRows reads the viewport's width.
    layOutRows (W);
}

void EncodersMult::layOutRows (int width)
{
    const int sliderWidthLimit = viewport.getWidth() > 0 ? viewport.getWidth() : 300;
    int x = 0, y = 20, lineHeight = 0;
    for (auto* row : rows)
    {
        row->layOut (sliderWidthLimit);
        // The x > 0 test keeps a row wider than the panel from leaving an empty line before it. At
        // width 300, rows 140 wide land at 0 and 150, and the third wraps.
        if (x > 0 && x + row->getWidth() > width)
        {
            x = 0;
            y += lineHeight;
            lineHeight = 0;
        }
        row->setTopLeftPosition (x, y);
        x += row->getWidth() + 10;
        // A line is as high as its tallest row, so the next line clears them all.
        lineHeight = jmax (lineHeight, row->getHeight());
    }
    rowsContainer.setBounds (0, 0, width, y + lineHeight + 80);
}
