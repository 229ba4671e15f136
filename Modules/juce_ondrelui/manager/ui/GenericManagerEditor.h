/*
 * Turns menu choices, button clicks and drops into requests to a manager, and lets the view follow
 * when the manager's queued events reach newMessage. Beside the child editors held by the base
 * class it keeps a list of plain pointers to those that edit items. That list is refilled from
 * childEditors after a build and when an item's editor appears, and its positions serve as item
 * indices for a drop. The weak container reference tells whether the raw manager pointer may still
 * be used, so code that can run late tests it first.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "BaseItemEditor.h"

namespace juce
{

/** The inspector's editor of a manager: the container editor with an add
    button and add and paste entries in its header menu, the item editors
    kept in step with the manager's queued events, items reordered by
    dragging their editors inside it and taken over from another manager when
    the drag's type is accepted, and a text while the manager is empty. */
template <class T>
class GenericManagerEditor : public EnablingControllableContainerEditor,
                             public BaseManager<T>::AsyncListener,
                             public DragAndDropTarget
{
public:
    using Manager = BaseManager<T>;
    using ManagerEvent = typename Manager::ManagerEvent;

    // The same numbers are written into the menu by addPopupMenuItems and read back by
    // handleMenuChoice. The first kind at addBaseId + 1 shares 1101 with addItemId, which works
    // because a menu holds either the factory's kinds or the single add entry.
    enum MenuIds
    {
        pasteAddId = 1001,
        addBaseId = 1100,   // the kind at position n (from 1) answers addBaseId + n
        addItemId = 1101,
        firstManagerId = 1001,
        lastManagerId = 1999
    };

    /** Where the "Add..." entries are numbered from (the first is base + 1)
        and the last id they may take. A factory whose menu can outgrow the
        manager's ids (one entry per control of the project) takes a range of
        its own, clear of every other entry of the menu. */
    int factoryMenuBaseId = addBaseId;
    // Goes together with factoryMenuBaseId: with a base of 5000 and this left at 1999, no choice
    // would pass the range test in handleMenuChoice.
    int factoryMenuLastId = lastManagerId;

    // The order matters: the header height and the button must exist before resetAndBuild, whose
    // resized pass lays them out. Called from a constructor, resetAndBuild reaches the overrides
    // of this class but not those of a class derived from it.
    GenericManagerEditor (Manager* m, bool root)
        : EnablingControllableContainerEditor (Array<EnablingControllableContainer*> { m }, root, false),
          manager (m)
    {
        headerHeight = 20;
        setInterceptsMouseClicks (true, true);

        auto* assets = AssetManager::getInstance();
        if (manager->userCanAdd && assets != nullptr)
        {
            // The button stays null when the user may not add or there are no assets, so later
            // uses have to allow for that.
            addItemButton.reset (assets->getAddButton());
            addItemButton->setWantsKeyboardFocus (false);
            addItemButton->setMouseClickGrabsKeyboardFocus (false);
            addAndMakeVisible (addItemButton.get());
            addItemButton->addListener (this);
        }

        manager->addAsyncManagerListener (this);
        resetAndBuild();
    }

    ~GenericManagerEditor() override
    {
        // The weak reference is cleared once the manager is gone: it is then
        // not touched at all.
        if (container.get() != nullptr && ! manager->isBeingDestroyed)
            manager->removeAsyncManagerListener (this);
        addItemButton.reset();
        // The list owns nothing; this only forgets the pointers.
        itemEditors.clear();
    }

    // Not owning and not cleared when the manager dies. Test container.get() before following it
    // in anything that may run later.
    Manager* manager;
    // Borrowed pointers to editors that are also in childEditors. An editor has to leave this list
    // before it is deleted, or drawing and drop handling would follow a dead pointer.
    Array<BaseItemEditor*> itemEditors;
    String noItemText;
    StringArray acceptedDropTypes;
    bool isDraggingOver = false;
    bool showDropIndicator = true;
    // The position in itemEditors before which a drop would land, or -1 for after the last one.
    int dropIndex = -1;
    std::unique_ptr<ImageButton> addItemButton;
    String addItemText { "Add item" };

    static inline const Colour noItemTextColour { 0xFF555555 };
    static inline const Colour dropIndicatorColour { 0xFF18B5EF };

    //==============================================================================
    void paint (Graphics& g) override
    {
        EnablingControllableContainerEditor::paint (g);
        if (container.get() == nullptr)
            return;

        if (manager->getNumItems() == 0 && noItemText.isNotEmpty())
        {
            g.setColour (noItemTextColour);
            g.drawFittedText (noItemText, getNoItemTextArea(), Justification::centred, 4);
        }

        const int y = getDropIndicatorY();
        if (isDraggingOver && showDropIndicator && y >= 0)
        {
            g.setColour (dropIndicatorColour);
            g.drawLine ((float) getWidth() * 0.25f, (float) y, (float) getWidth() * 0.75f, (float) y, 2.0f);
        }
    }

    /** Where the no-item text goes: the body, 12 pixels in. */
    Rectangle<int> getNoItemTextArea() const
    {
        return { 12, headerHeight + headerGap + 12, jmax (0, getWidth() - 24), jmax (0, getHeight() - headerHeight - headerGap - 24) };
    }

    /** The height of the drop indicator for dropIndex; -1 when none is drawn. */
    int getDropIndicatorY() const
    {
        // With no item there is no editor to measure, so the line sits 2 pixels into the body.
        if (itemEditors.isEmpty())
            return headerHeight + headerGap + 2;

        // The list may have shrunk since the last drag move, leaving an index past its end.
        if (dropIndex >= itemEditors.size())
            return -1;

        // An index of -1 means after the last item, so the line goes 1 pixel under the last
        // editor; otherwise it goes 1 pixel above the editor at dropIndex. For an editor from y 60
        // to 80 that gives 81 or 59.
        auto* e = itemEditors[dropIndex < 0 ? itemEditors.size() - 1 : dropIndex];
        // The bounds are relative to the editor's own parent, which need not be this component, so
        // they are converted before being drawn or compared here.
        const auto b = getLocalArea (e->getParentComponent(), e->getBounds());
        return dropIndex < 0 ? b.getBottom() + 1 : b.getY() - 1;
    }

    //==============================================================================
    void resetAndBuild() override
    {
        // The base builds the child editors first; the closing sync then reads the finished
        // childEditors, whatever was added or removed on the way.
        EnablingControllableContainerEditor::resetAndBuild();
        resized();
        syncItemEditors();
    }

    void clearEditorUIs() override
    {
        // Emptied before the base clears its editors, so that no pointer here outlasts them.
        itemEditors.clear();
        EnablingControllableContainerEditor::clearEditorUIs();
    }

    bool canAddContainerEditor (ControllableContainer* c) override
    {
        // When the manager hides its items, only containers of the item type are refused; other
        // child containers still get the base's answer.
        if (! manager->editorShowsItems && dynamic_cast<T*> (c) != nullptr)
            return false;
        return EnablingControllableContainerEditor::canAddContainerEditor (c);
    }

    InspectableEditor* addEditorUI (ControllableContainer* c, bool resizeAfter) override
    {
        auto* e = EnablingControllableContainerEditor::addEditorUI (c, resizeAfter);
        // A full sync rather than an append keeps the list in child order wherever the new editor
        // was put.
        if (dynamic_cast<BaseItemEditor*> (e) != nullptr)
            syncItemEditors();
        return e;
    }

    void removeEditorUI (InspectableEditor* e, bool resizeAfter) override
    {
        // The cast and the removal have to come before the base call, while the editor is still
        // alive.
        if (auto* be = dynamic_cast<BaseItemEditor*> (e))
            itemEditors.removeAllInstancesOf (be);
        EnablingControllableContainerEditor::removeEditorUI (e, resizeAfter);
    }

    void resizedHeader (Rectangle<int>& header) override
    {
        if (addItemButton != nullptr)
        {
            // The button is a square cut from the right end, followed by a 2 pixel gap. A header
            // of 200 by 20 leaves 178 pixels for the base, which sees the reduced rectangle
            // through the reference. The jmin calls keep a very narrow header from going below
            // zero width.
            addItemButton->setBounds (header.removeFromRight (jmin (header.getHeight(), header.getWidth())));
            header.removeFromRight (jmin (2, header.getWidth()));
        }
        EnablingControllableContainerEditor::resizedHeader (header);
    }

    //==============================================================================
    void addPopupMenuItems (PopupMenu* menu) override
    {
        if (menu == nullptr || container.get() == nullptr)
            return;

        menu->addItem (pasteAddId, "Paste (add)");
        if (manager->factory != nullptr)
        {
            // Built afresh: a factory whose entries follow the project numbers them now.
            manager->factory->buildPopupMenu (factoryMenuBaseId);
            // The submenu must be fetched with the base it was built with, since handleMenuChoice
            // subtracts that same base to find the kind.
            menu->addSubMenu ("Add...", manager->factory->getMenu (factoryMenuBaseId));
        }
        else
            menu->addItem (addItemId, addItemText);
    }

    void handleMenuChoice (int result) override
    {
        if (container.get() == nullptr)
            return;

        // A factory with a range of its own is answered first, because its ids may lie outside the
        // manager's 1001 to 1999 and would be turned away below. With a base of 5000, a choice of
        // 5003 asks for kind 3.
        if (manager->factory != nullptr && factoryMenuBaseId != addBaseId
            && result > factoryMenuBaseId && result <= factoryMenuLastId)
        {
            if (auto* item = manager->factory->createFromMenuChoice (result - factoryMenuBaseId))
                manager->addItemToSelectedManagers (item, var());
            return;
        }

        if (result < firstManagerId || result > lastManagerId)
            return;

        if (result == pasteAddId)
        {
            manager->pasteItemsToSelectedManagers();
            return;
        }

        if (manager->factory != nullptr)
        {
            // Kinds numbered from another base were handled above, so an id that gets here is none
            // of them.
            if (factoryMenuBaseId != addBaseId)
                return;
            // With the default base a choice of 1102 asks for kind 2. A null answer adds nothing.
            if (auto* item = manager->factory->createFromMenuChoice (result - addBaseId))
                manager->addItemToSelectedManagers (item, var());
            return;
        }

        if (result == addItemId)
            addItemFromMenu (true);
    }

    void buttonClicked (Button* b) override
    {
        // The null test matters when there is no add button: a null argument would otherwise equal
        // the empty pointer.
        if (b != nullptr && b == addItemButton.get())
        {
            showMenuAndAddItem (true);
            return;
        }
        EnablingControllableContainerEditor::buttonClicked (b);
    }

    virtual void showMenuAndAddItem (bool fromAddButton)
    {
        if (container.get() == nullptr)
            return;

        if (manager->factory != nullptr)
        {
            // The menu answers later: the manager may be gone by then.
            WeakReference<Inspectable> target (manager);
            // The callback captures the weak target and not this editor, so it still works if the
            // editor was closed while the menu was open.
            manager->factory->showMenuAndCreate ([target] (T* item)
            {
                // Owns the new item until the manager takes it, so it is deleted if the manager
                // has gone in the meantime.
                std::unique_ptr<T> made (item);
                if (auto* m = dynamic_cast<Manager*> (target.get()); m != nullptr && made != nullptr)
                    m->addItemToSelectedManagers (made.release(), var());
            });
            return;
        }

        // Without a factory there is just one thing to add, so the add button does it at once,
        // while other callers get a menu with a single entry.
        if (fromAddButton)
        {
            addItemFromMenu (true);
            return;
        }

        PopupMenu p;
        p.addItem (1, addItemText);
        Component::SafePointer<GenericManagerEditor> safe (this);
        p.showMenuAsync (PopupMenu::Options(), [safe] (int result)
        {
            // A dismissed menu answers 0, and the safe pointer is null once this editor has been
            // deleted.
            if (result == 1 && safe != nullptr)
                safe->addItemFromMenu (false);
        });
    }

    /** One item of the manager's default kind, here and in the managers selected with it. */
    virtual T* addItemFromMenu (bool /*fromAddButton*/)
    {
        // A null item together with empty data leaves the choice of item to the manager.
        return manager->addItemToSelectedManagers (nullptr, var());
    }

    virtual void itemAddedAsync (T*) {}
    virtual void itemRemovedAsync (T*) {}

    /** The position in itemEditors before which a drop at this point lands; -1 after the last. */
    virtual int getDropIndexForPosition (Point<int> position)
    {
        // Walks down the list and stops at the first editor whose middle lies below the point.
        // With editors at 0 to 20 and 20 to 40, y 5 gives 0, y 15 gives 1 and y 35 gives -1.
        for (int i = 0; i < itemEditors.size(); ++i)
        {
            auto* e = itemEditors.getUnchecked (i);
            const auto b = getLocalArea (e->getParentComponent(), e->getBounds());
            if (position.y < b.getY() + b.getHeight() / 2)
                return i;
        }
        return -1;
    }

    //==============================================================================
    using EnablingControllableContainerEditor::newMessage;

    void newMessage (const ManagerEvent& e) override
    {
        if (container.get() == nullptr)
            return;

        switch (e.kind)
        {
            case ManagerEvent::addedOne:
            {
                // The container is unfolded so that the new item can be seen.
                setCollapsed (false, true, true, false);
                auto* item = e.getItem();
                itemAddedAsync (item);
                // The sync is needed only if the item already has its editor; one that is made
                // later is picked up by addEditorUI. A null item finds no editor and skips this.
                if (dynamic_cast<BaseItemEditor*> (getEditorForInspectable (item)) != nullptr)
                    syncItemEditors();
                resized();
                break;
            }
            case ManagerEvent::removedOne:
            {
                auto* item = e.getItem();
                itemRemovedAsync (item);
                if (auto* be = dynamic_cast<BaseItemEditor*> (getEditorForInspectable (item)))
                    itemEditors.removeAllInstancesOf (be);
                resized();
                break;
            }
            // A change of order or of several items is not followed step by step; the editors are
            // rebuilt from the manager's present state.
            case ManagerEvent::reordered:
            case ManagerEvent::addedSeveral:
            case ManagerEvent::removedSeveral:
                resetAndBuild();
                break;
            case ManagerEvent::refreshView:
            default:
                break;
        }
    }

    /** Events were lost: the list itself is the truth. */
    void messagesDropped() override
    {
        if (container.get() != nullptr)
            resetAndBuild();
    }

    /** The child editor showing this object, if any. */
    InspectableEditor* getEditorForInspectable (Inspectable* i) const
    {
        if (i == nullptr)
            return nullptr;
        for (auto* e : childEditors)
            if (e->inspectable.get() == i)
                return e;
        return nullptr;
    }

    //==============================================================================
    bool isInterestedInDragSource (const SourceDetails& details) override
    {
        // A description without these properties yields empty strings, so plain descriptions can
        // be tested as well.
        const String dataType = details.description.getProperty ("dataType", var()).toString();
        const String type = details.description.getProperty ("type", var()).toString();
        if (acceptedDropTypes.contains (dataType) || acceptedDropTypes.contains (type))
            return true;

        // Dragging one of this editor's own items is accepted whatever its type, which is what
        // makes reordering work without any accepted type.
        auto* source = dynamic_cast<BaseItemEditor*> (details.sourceComponent.get());
        return source != nullptr && itemEditors.contains (source);
    }

    void itemDragEnter (const SourceDetails&) override
    {
        isDraggingOver = true;
        repaint();
    }

    void itemDragMove (const SourceDetails& details) override
    {
        // Kept only to draw the line; itemDropped works out the index again from the point of the
        // drop.
        dropIndex = getDropIndexForPosition (details.localPosition);
        repaint();
    }

    void itemDragExit (const SourceDetails&) override
    {
        isDraggingOver = false;
        repaint();
    }

    void itemDropped (const SourceDetails& details) override
    {
        auto* source = dynamic_cast<BaseItemEditor*> (details.sourceComponent.get());
        // The item is read only while the source editor's container is alive. A source that is no
        // item editor gives null, and the drop then just removes the line.
        auto* dragged = (source != nullptr && source->container.get() != nullptr) ? source->item : nullptr;

        if (dragged != nullptr && container.get() != nullptr)
        {
            const int d = getDropIndexForPosition (details.localPosition);
            // An editor from this list means a reorder; one from elsewhere means its item is taken
            // over.
            if (itemEditors.contains (source))
                moveDraggedItem (dragged, itemEditors.indexOf (source), d);
            else
                takeOverDraggedItem (dragged, d);
        }

        isDraggingOver = false;
        repaint();
    }

protected:
    /** itemEditors in child order: every child editor that edits an item. */
    void syncItemEditors()
    {
        itemEditors.clearQuick();
        for (auto* e : childEditors)
            if (auto* be = dynamic_cast<BaseItemEditor*> (e))
                itemEditors.add (be);
    }

private:
    void moveDraggedItem (BaseItem* dragged, int from, int d)
    {
        auto* item = dynamic_cast<T*> (dragged);
        if (item == nullptr)
            return;

        // The source's own place is left out of the count.
        int target = from >= d ? d : d - 1;
        if (target == -1)
            target = itemEditors.size() - 1;
        manager->moveItemToIndex (item, target, true);
    }

    void takeOverDraggedItem (BaseItem* dragged, int d)
    {
        var data = dragged->getJSONData();
        // The wanted position travels inside the item's data. For a drop after the last item the
        // data keeps whatever it had.
        if (d != -1)
            if (auto* o = data.getDynamicObject())
                o->setProperty ("index", d);

        auto* newItem = manager->createItemFromJSON (data);
        if (newItem == nullptr)
            return;

        Array<UndoableAction*> actions;
        if (auto* add = manager->makeAddItemAction (newItem, data))
            actions.add (add);
        else
        {
            // No action has taken the new item over, so it is deleted here and the dragged one
            // stays where it was.
            delete newItem;
            return;
        }

        // The removal from the old manager joins the same list of actions as the addition, so both
        // are handed over under one name. The new item was built from the data beforehand, so the
        // old one is not needed for it.
        if (auto* from = dynamic_cast<Manager*> (dragged->parentContainer.get()))
            if (auto* old = dynamic_cast<T*> (dragged))
                for (auto* a : from->makeRemoveItemActions (old))
                    if (a != nullptr)
                        actions.add (a);

        UndoMaster::getInstance()->performActions ("Move " + dragged->niceName, actions);
    }

    JUCE_DECLARE_NON_COPYABLE (GenericManagerEditor)
};

/** Makes the inspector show this manager with a GenericManagerEditor. */
template <class T>
void useGenericManagerEditor (BaseManager<T>& m)
{
    // The manager is captured by reference and stores the function itself. The list of containers
    // passed in is ignored: the editor shows this one manager.
    m.customEditorMaker = [&m] (bool isRoot, Array<ControllableContainer*>) -> InspectableEditor*
    {
        return new GenericManagerEditor<T> (&m, isRoot);
    };
}

} // namespace juce
