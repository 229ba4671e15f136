#include <juce_ondrelui/warning/ui/WarningReporterContainer.h>

namespace juce
{

WarningReporterContainer::WarningReporterContainer()
    : reporter (WarningReporter::getInstance())
{
    if (reporter != nullptr)
    {
        reporter->addAsyncWarningReporterListener (this);
        for (auto* t : reporter->getTargets())
            addItem (t);
    }
    resized();
}

WarningReporterContainer::~WarningReporterContainer()
{
    // The reporter may have gone first, with the engine.
    if (reporter != nullptr && reporter == WarningReporter::getInstanceWithoutCreating())
        reporter->removeAsyncWarningReporterListener (this);
    items.clear();
}

void WarningReporterContainer::addItem (WeakReference<WarningTarget> target)
{
    if (target == nullptr || getItemForTarget (target) != nullptr)
        return;

    addAndMakeVisible (items.add (new WarningReporterItem (target)));
}

void WarningReporterContainer::removeItem (WeakReference<WarningTarget> target)
{
    auto* live = target.get();
    for (int i = items.size(); --i >= 0;)
    {
        auto* rowTarget = items[i]->target.get();
        if (rowTarget == nullptr || rowTarget == live)
            items.remove (i);
    }
}

WarningReporterItem* WarningReporterContainer::getItemForTarget (WeakReference<WarningTarget> target) const
{
    auto* live = target.get();
    if (live == nullptr)
        return nullptr;

    for (auto* item : items)
        if (item->target.get() == live)
            return item;
    return nullptr;
}

void WarningReporterContainer::newMessage (const WarningReporter::WarningReporterEvent& e)
{
    if (e.type == WarningReporter::WarningReporterEvent::WARNING_REGISTERED)
        addItem (e.target);
    else if (e.type == WarningReporter::WarningReporterEvent::WARNING_UNREGISTERED)
        removeItem (e.target);
    else
        return;

    resized();
}

void WarningReporterContainer::resized()
{
    const int w = getWidth() < 5 ? 0 : getWidth() - 4;
    for (int i = 0; i < items.size(); ++i)
        items[i]->setBounds (2, 2 + rowHeight * i, w, rowHeight - 4);

    const int height = rowHeight * items.size();
    if (getHeight() != height)
        setSize (getWidth(), height);
}

} // namespace juce
