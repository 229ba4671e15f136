#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerUI.h>

namespace juce
{

/** A manager panel whose views are placed freely (a 2D view): the header
    is the top strip, and each view goes where placeItemUI puts it, by
    default at its item's "ViewUIPosition". */
template <class M, class T, class U>
class BaseManagerViewUI : public BaseManagerUI<M, T, U>
{
public:
    using Base = BaseManagerUI<M, T, U>;

    BaseManagerViewUI (const String& contentName, M* m) : Base (contentName, m)
    {
        this->arrangement = Base::FREE;
        this->viewportEnabled = false;
        this->removeChildComponent (&this->viewport);
    }

    ~BaseManagerViewUI() override = default;

    /** An optional pane in the bottom-right corner (an overview, a minimap). */
    Component* cornerPane = nullptr;

    /** Puts the view at its item's view position; views sized by the item keep their size. */
    virtual void placeItemUI (U* view)
    {
        auto* item = Base::baseItemOf (view);
        if (item == nullptr || view->inspectable.get() == nullptr || item->viewUIPosition == nullptr)
            return;

        const auto p = item->getViewUIPosition();
        view->setTopLeftPosition (roundToInt (p.x), roundToInt (p.y));
    }

    void resized() override
    {
        if (! this->isManagerAlive())
            return;

        const ScopedLock sl (this->itemViewsLock);
        Rectangle<int> header (0, 0, this->getWidth(), jmin (this->getHeight(), this->headerSize));
        this->placeAddItemButton (header);

        for (auto* view : this->getFilteredItemUIs())
            if (view != nullptr)
            {
                view->setVisible (true);
                placeItemUI (view);
            }

        for (auto* view : this->getItemViewsCopy())
            if (view != nullptr && ! this->itemPassesFilter (view))
                view->setVisible (false);

        if (cornerPane != nullptr)
        {
            const int h = this->getHeight() - header.getHeight();
            const int side = jmax (this->getWidth() / 5, h / 5);
            const int g = side < 70 ? 50 : (side <= 320 ? side - 20 : 300);
            const int w = jmin (this->getWidth(), g), hh = jmin (h, g);
            cornerPane->setBounds (this->getWidth() - w - 10, this->getHeight() - hh - 10, w, hh);
        }

        this->refreshItemUIs();
    }

private:
    JUCE_DECLARE_NON_COPYABLE (BaseManagerViewUI)
};

} // namespace juce
