/*
 * Builds and runs the header of an item's editor on top of the enabling container editor. The
 * constructor creates the header parts from the item's flags, and the layout then gives each a
 * cell, working inwards from the right end. Layout, drag data and clicks ask liveItem() for the
 * item first, because the stored pointer does not show whether the item still exists.
 */
#include "BaseItemEditor.h"
#include "ItemRemovalConfirmation.h"

namespace juce
{

namespace
{
    // An Array of derived pointers does not convert to an Array of base pointers, so the list is
    // copied one by one, in order.
    Array<EnablingControllableContainer*> itemsAsEnabling (const Array<BaseItem*>& list)
    {
        Array<EnablingControllableContainer*> result;
        for (auto* i : list)
            result.add (i);
        return result;
    }

    /** Takes a cell of at most s pixels off the right of r and places the
        component inside it, 2 pixels in from every side. */
    void placeInRightCell (Rectangle<int>& r, int s, Component& c)
    {
        // With s = 20 and enough room, the component is 16 by 16. With 3 pixels left, w - 4 is -1
        // and jmax makes the width 0.
        const int w = jmin (r.getWidth(), s);
        auto cell = r.removeFromRight (w);
        c.setBounds (cell.getX() + 2, cell.getY() + 2, jmax (w - 4, 0), jmax (s - 4, 0));
    }
}

BaseItemEditor::BaseItemEditor (Array<BaseItem*> list, bool root)
    : EnablingControllableContainerEditor (itemsAsEnabling (list), root, true),
      items (list),
      item (list.isEmpty() ? nullptr : list.getFirst())
{
    // The generic remove button removes without asking; the item's own one
    // below goes through the manager and the confirmation.
    if (auto& generic = GenericControllableContainerEditor::removeButton; generic != nullptr)
    {
        removeChildComponent (generic.get());
        // The reference is to the base's own pointer, so this leaves the base without a button.
        generic.reset();
    }

    // An empty list gets no header parts, and the later null checks on them cover that.
    if (item == nullptr)
        return;

    auto addHeaderButton = [this] (std::unique_ptr<ImageButton>& slot, ImageButton* b)
    {
        // The slot owns the button; addAndMakeVisible only makes it a child.
        slot.reset (b);
        b->setWantsKeyboardFocus (false);
        b->setMouseClickGrabsKeyboardFocus (false);
        addAndMakeVisible (b);
        b->addListener (this);
    };

    auto* assets = AssetManager::getInstance();
    if (item->removableByUser && assets != nullptr)
        addHeaderButton (removeButton, assets->getRemoveButton());

    if (! isRoot && item->duplicableByUser)
        addHeaderButton (duplicateButton, AssetManager::createImageButton (getDuplicateImage()));

    if (item->colorParameter != nullptr)
    {
        colorUI = std::make_unique<ColorParameterUI> (Array<ColorParameter*> { item->colorParameter });
        addAndMakeVisible (colorUI.get());
    }

    // The parts above did not exist when the base was constructed, so either branch must end in a
    // layout.
    if (item->draggableInEditor && ! isRoot && ! dragEnabled)
        setDragEnabled (true); // lays the editor out again
    else
        resized();
}

BaseItemEditor::~BaseItemEditor()
{
    colorUI.reset();
    duplicateButton.reset();
    removeButton.reset();
}

BaseItem* BaseItemEditor::liveItem() const
{
    return container.get() != nullptr ? item : nullptr;
}

void BaseItemEditor::resizedHeader (Rectangle<int>& r)
{
    if (r.getWidth() == 0)
        return;

    auto* it = liveItem();
    const int s = jmin (r.getHeight(), 20);

    if (removeButton != nullptr && it != nullptr && it->removableByUser)
    {
        // In a header 200 wide and 20 high starting at x = 0, remove lands at x = 182, duplicate
        // at 160 and the swatch at 138, leaving 136 pixels.
        placeInRightCell (r, s, *removeButton);
        r.removeFromRight (jmin (2, r.getWidth()));
    }

    if (duplicateButton != nullptr && it != nullptr && it->duplicableByUser)
    {
        placeInRightCell (r, s, *duplicateButton);
        r.removeFromRight (jmin (2, r.getWidth()));
    }

    if (colorUI != nullptr)
        placeInRightCell (r, s, *colorUI);

    EnablingControllableContainerEditor::resizedHeader (r);
    resizedHeaderInternal (r);
}

void BaseItemEditor::fillDragData (var& description)
{
    auto* it = liveItem();
    auto* d = description.getDynamicObject();
    if (it == nullptr || d == nullptr)
        return;

    // The var shares its object, so these properties reach the caller's description.
    d->setProperty ("type", it->getTypeString());
    d->setProperty ("dataType", it->dataType);
}

void BaseItemEditor::buttonClicked (Button* b)
{
    auto* it = liveItem();
    if (b != nullptr && b == removeButton.get())
    {
        ItemRemovalConfirmation::confirmThenRemove (it, [] (BaseItem& i) { i.removeSelectedItems(); });
        return;
    }

    if (b != nullptr && b == duplicateButton.get())
    {
        if (it != nullptr)
            it->duplicate();
        return;
    }

    EnablingControllableContainerEditor::buttonClicked (b);
}

const Image& BaseItemEditor::getDuplicateImage()
{
    // Two overlapping sheets, in the grey of the framework's other icons.
    static const Image image = []
    {
        Image im (Image::ARGB, 64, 64, true);
        Graphics g (im);
        const Colour ink (0xFFBBBBBB);
        g.setColour (ink.withAlpha (0.5f));
        g.drawRoundedRectangle (6.0f, 6.0f, 36.0f, 36.0f, 5.0f, 5.0f);
        // This fill hides the back sheet's outline where the front sheet overlaps it.
        g.setColour (Colour (0xFF2A2A2A));
        g.fillRoundedRectangle (20.0f, 20.0f, 38.0f, 38.0f, 5.0f);
        g.setColour (ink);
        g.drawRoundedRectangle (22.0f, 22.0f, 34.0f, 34.0f, 5.0f, 5.0f);
        return im;
    }();
    return image;
}

} // namespace juce
