#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>

namespace juce
{

/** The inspector's editor of an item: the enabling container editor whose
    header carries, from its right end, a remove button, a duplicate button
    (not on the inspector's root editor) and a swatch of the item's colour.
    Its header drags carry the item's type and data type. */
class BaseItemEditor : public EnablingControllableContainerEditor
{
public:
    /** The list holds at least one item; the first is the one edited. */
    BaseItemEditor (Array<BaseItem*> items, bool isRoot);
    ~BaseItemEditor() override;

    Array<BaseItem*> items;
    BaseItem* item;

    std::unique_ptr<ImageButton> removeButton;
    std::unique_ptr<ImageButton> duplicateButton;
    std::unique_ptr<ColorParameterUI> colorUI;

    void resizedHeader (Rectangle<int>& header) override;
    void fillDragData (var& description) override;
    void buttonClicked (Button* b) override;

    /** Lays out a subclass's own header parts in what the header has left. */
    virtual void resizedHeaderInternal (Rectangle<int>&) {}

    /** The picture of the duplicate button, drawn once. */
    static const Image& getDuplicateImage();

private:
    /** The item while it lives. */
    BaseItem* liveItem() const;

    JUCE_DECLARE_NON_COPYABLE (BaseItemEditor)
};

} // namespace juce
