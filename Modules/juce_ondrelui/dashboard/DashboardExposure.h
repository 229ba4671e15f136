#pragma once

#include <juce_ondrelui/dashboard/Dashboard.h>
#include <set>

namespace juce
{

class DashboardManager;

/** What the dashboards let one web client touch: the controllables their
    visible items target, the containers their container items show and the
    files they show. A web client may set nothing else, whatever address it
    names. Built on the message thread from the tree as it is, and used at once. */
class DashboardExposure
{
public:
    /** Walks every dashboard; only those isOpen accepts expose anything, but
        a read-only item on any of them keeps its target read-only. */
    DashboardExposure (DashboardManager& manager, const std::function<bool (Dashboard*)>& isOpen);

    /** True for a controllable a visible, writable item targets, or that lies
        in a shown container, unless it is feedback-only or some item shows it
        read-only. */
    bool acceptsControl (Controllable* c) const;

    /** True for a background, custom or toggle image, or a file parameter
        that an item or a shown container shows. */
    bool servesFile (FileParameter* f) const;

private:
    void addItems (DashboardItemManager& items, bool open);
    void addItem (DashboardItem* item, bool open);
    bool liesInShownContainer (Controllable* c) const;

    std::set<const Controllable*> writable, readOnly;
    std::set<const FileParameter*> files;
    Array<ControllableContainer*> containers;
};

} // namespace juce
