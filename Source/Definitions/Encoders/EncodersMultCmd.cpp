/*
 * Turns a command's values into a row of sliders and sizes that row. The constructor and
 * setCommand lead to rebuildSliders, which refills the sliders, makes the parent lay out again and
 * refreshes the toggle's text. The command is held by weak reference only, so the methods that
 * need it fetch it again through getCommand and cope with null.
 */
#include "EncodersMultCmd.h"
#include "EncodersMult.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandValue.h"

using namespace juce;

EncodersMultCmd::EncodersMultCmd (EncodersMult* p, Command* c)
    : parent (p)
{
    commandButton.setClickingTogglesState (true);
    commandButton.setToggleState (true, dontSendNotification);
    commandButton.setBounds (0, 0, 50, 20);
    explodeButton.setTooltip ("Explode command");
    explodeButton.setBounds (0, 20, 25, 20);
    deleteButton.setTooltip ("Delete command");
    deleteButton.setBounds (25, 20, 25, 20);
    for (auto* b : { &commandButton, &explodeButton, &deleteButton })
    {
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (b);
    }
    // The command button needs no listener: its toggle state is simply read through isSelected.
    explodeButton.addListener (this);
    deleteButton.addListener (this);

    setCommand (c);
}

EncodersMultCmd::~EncodersMultCmd()
{
    explodeButton.removeListener (this);
    deleteButton.removeListener (this);
    valueSliders.clear();
}

Command* EncodersMultCmd::getCommand() const
{
    return dynamic_cast<Command*> (command.get());
}

void EncodersMultCmd::setCommand (Command* c)
{
    command = c != nullptr ? c->getWeakRef() : WeakReference<ControllableContainer>();
    rebuildSliders();
}

void EncodersMultCmd::rebuildSliders()
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        // The row may be deleted before the posted call runs; the safe pointer is then null and
        // nothing happens.
        MessageManager::callAsync ([self = Component::SafePointer<EncodersMultCmd> (this)]
        {
            if (self != nullptr)
                self->rebuildSliders();
        });
        return;
    }

    channelTypes.clear();
    valueSliders.clear();

    if (auto* c = getCommand())
    {
        // The engine thread computes the selection again under this lock.
        bool several = false;
        {
            const ScopedLock sel (CommandSelectionManager::getSelectionLock());
            several = c->selection.computedSelectedSubFixtures.size() > 1;
        }
        explodeButton.setEnabled (several);

        auto addSlider = [this] (FloatParameter* param, const String& label)
        {
            auto* slider = valueSliders.add (new FloatSliderUI (Array<Parameter*> { param }));
            slider->orientation = FloatSliderUI::VERTICAL;
            slider->customLabel = label;
            slider->useCustomFGColor = true;
            slider->customFGColor = Colour (168, 127, 16);
            addAndMakeVisible (slider);
        };

        // Held for the whole walk, slider creation included, as the loop reads the list item by
        // item.
        const ScopedLock sl (c->values.items.getLock());
        for (auto* cv : c->values.items)
        {
            auto* ct = dynamic_cast<ChannelType*> (cv->channelType->getLinkedContainer());
            if (cv->getKind() != "value" || ct == nullptr)
                continue;
            // One entry per value, not per slider: a value in thru followed by a plain one gives
            // two types but three sliders, so the indexes of the two arrays need not match.
            channelTypes.add (ct);
            addSlider (cv->valueFrom, ct->niceName);
            if (cv->thru.boolValueIfMade())
                addSlider (cv->valueTo, ct->niceName + " thru");
        }
    }

    // The number of sliders decides the row's size, so the parent has to place its rows again.
    if (parent != nullptr)
        parent->resized();
    updateText();
}

void EncodersMultCmd::updateText()
{
    auto* c = getCommand();
    commandButton.setButtonText (c != nullptr ? c->getSelectionShortTexts().joinIntoString (" ") : String ("no cmd"));
}

void EncodersMultCmd::layOut (int maxWidth)
{
    // The sliders start at y = 40, below two button lines of 20 each.
    int x = 0, y = 40, width = 0;
    for (auto* slider : valueSliders)
    {
        // The x > 0 test keeps the first slider of a line in place even when maxWidth is below 50.
        // With maxWidth 120 and three sliders, the third would end at 150, so it wraps to y = 190
        // and the row becomes 100 by 340.
        if (x > 0 && x + 50 > maxWidth)
        {
            x = 0;
            y += 150;
        }
        slider->setBounds (x, y, 50, 150);
        x += 50;
        width = jmax (width, x);
    }
    setSize (width, y + 150);
    commandButton.setBounds (0, 0, width, 20);
}

void EncodersMultCmd::buttonClicked (Button* b)
{
    auto* c = getCommand();
    if (c == nullptr)
        return;

    // Both rebuild the rows, and so delete this one: they run once the
    // click is over, on the command if it still exists.
    auto ref = c->getWeakRef();
    if (b == &explodeButton)
    {
        MessageManager::callAsync ([ref]
        {
            if (auto* command = dynamic_cast<Command*> (ref.get()))
                command->explodeSelection (false);
        });
    }
    else if (b == &deleteButton)
    {
        MessageManager::callAsync ([ref]
        {
            auto* command = dynamic_cast<Command*> (ref.get());
            if (auto* mult = EncodersMult::getInstanceWithoutCreating(); mult != nullptr && command != nullptr)
                mult->deleteCommand (command);
        });
    }
}
