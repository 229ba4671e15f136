#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** A manager editor that shows triggers the generic inspector hides as push
    buttons at the right of its header, in the given order from left to
    right, each in a cell of buttonCellWidth pixels of what the template's
    header leaves, inset 2 pixels on every side. */
template <class T>
class TriggerButtonsManagerEditor : public GenericManagerEditor<T>
{
public:
    static constexpr int buttonCellWidth = 80;

    TriggerButtonsManagerEditor (BaseManager<T>* m, bool root, Array<Trigger*> triggers)
        : GenericManagerEditor<T> (m, root)
    {
        for (auto* t : triggers)
        {
            auto* b = buttons.add (new TriggerButtonUI (Array<Trigger*> { t }));
            this->addAndMakeVisible (b);
        }
        this->resized();
    }

    ~TriggerButtonsManagerEditor() override
    {
        buttons.clear();
    }

    OwnedArray<TriggerButtonUI> buttons;

    void resizedHeader (Rectangle<int>& header) override
    {
        GenericManagerEditor<T>::resizedHeader (header);
        for (int i = buttons.size(); --i >= 0;)
        {
            auto cell = header.removeFromRight (jmin (buttonCellWidth, header.getWidth()));
            buttons.getUnchecked (i)->setBounds (cell.getX() + 2, cell.getY() + 2,
                                                 jmax (0, cell.getWidth() - 4), jmax (0, cell.getHeight() - 4));
        }
    }

private:
    JUCE_DECLARE_NON_COPYABLE (TriggerButtonsManagerEditor)
};

} // namespace juce
