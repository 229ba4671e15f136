#pragma once

namespace juce
{

class BaseItem;

/** What an item asks of the manager that holds it. Every operation is empty
    here; the manager decides what each request does. */
class BaseItemListener
{
public:
    virtual ~BaseItemListener() = default;

    virtual void requestRemoveItem (BaseItem*) {}
    /** The actions that would remove these items, not performed. */
    virtual Array<UndoableAction*> requestRemoveItems (Array<BaseItem*>)     { return {}; }
    virtual void requestDuplicateItem (BaseItem*) {}
    virtual void requestPaste() {}
    virtual void requestMoveBefore (BaseItem*) {}
    virtual void requestMoveAfter (BaseItem*) {}
    virtual void requestSelectAll (bool /*addToSelection*/) {}
    virtual void requestSelectPrevious (BaseItem*, bool /*addToSelection*/) {}
    virtual void requestSelectNext (BaseItem*, bool /*addToSelection*/) {}
};

} // namespace juce
