#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** Refills a pool grid at every queued event of its kind's manager (added,
    removed, moved ...): joins the manager's asynchronous listeners while it
    lives, and leaves them unless the manager is gone or going. */
template <class Manager, class Grid>
class GridManagerFollower : public Manager::AsyncListener
{
public:
    explicit GridManagerFollower (Grid& g) : grid (g)
    {
        if (auto* m = Manager::getInstance())
            m->addAsyncManagerListener (this);
    }

    ~GridManagerFollower() override
    {
        if (auto* m = Manager::getInstanceWithoutCreating())
            m->removeAsyncManagerListener (this);
    }

    void newMessage (const typename Manager::ManagerEvent&) override
    {
        grid.updateCells();
    }

    void messagesDropped() override
    {
        grid.updateCells();
    }

private:
    Grid& grid;

    JUCE_DECLARE_NON_COPYABLE (GridManagerFollower)
};
