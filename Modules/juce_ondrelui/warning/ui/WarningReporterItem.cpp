/*
 * Fills one warning row from its target when the row is made, and on a click selects the source of
 * the warning. The target is held weakly, so the row may outlive it.
 */
#include <juce_ondrelui/warning/ui/WarningReporterItem.h>

namespace juce
{

void revealWarningSource (WarningTarget& target)
{
    if (auto* resolver = target.warningResolveInspectable.get())
        resolver->select (false, true);
    else if (auto* inspectable = dynamic_cast<Inspectable*> (&target))
        inspectable->select (false, true);
}

WarningReporterItem::WarningReporterItem (WeakReference<WarningTarget> t)
    : target (t)
{
    for (auto* l : { &itemLabel, &warningLabel })
    {
        l->setFont (Font (12.0f));
        addAndMakeVisible (l);
    }

    // A target that is already gone leaves both labels empty.
    if (auto* live = target.get())
    {
        itemLabel.setText (live->getWarningSourceName(), dontSendNotification);
        warningLabel.setText (live->getWarningText ("*"), dontSendNotification);
    }

    resolveButton.addListener (this);
    addAndMakeVisible (resolveButton);
}

WarningReporterItem::~WarningReporterItem()
{
    resolveButton.removeListener (this);
}

void WarningReporterItem::resized()
{
    // A row 400 pixels wide gives 160 to the name, 8 to a gap, 80 to the button, 8 to a gap and
    // the other 144 to the warning.
    auto r = getLocalBounds();
    itemLabel.setBounds (r.removeFromLeft (jmin (r.getWidth(), 160)));
    r.removeFromLeft (jmin (8, r.getWidth()));
    resolveButton.setBounds (r.removeFromRight (jmin (80, r.getWidth())));
    r.removeFromRight (jmin (8, r.getWidth()));
    warningLabel.setBounds (r);
}

void WarningReporterItem::buttonClicked (Button* b)
{
    if (b == &resolveButton)
        if (auto* live = target.get())
            revealWarningSource (*live);
}

} // namespace juce
