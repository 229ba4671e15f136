#include <juce_ondrelui/warning/ui/WarningTargetUI.h>

namespace juce
{

namespace
{
    const Identifier ownedIndicatorKey ("warningTargetUI");

    /** Ties an indicator's life to its owner's property set, so views whose
        layout only places it need no member of their own. */
    struct OwnedIndicator : public ReferenceCountedObject
    {
        std::unique_ptr<WarningTargetUI> indicator;
    };
}

WarningTargetUI::WarningTargetUI (WarningTarget* t)
    : target (t)
{
    setSize (iconSize, iconSize);
    setInterceptsMouseClicks (true, false);
    if (t != nullptr)
        t->addAsyncWarningTargetListener (this);
    updateFromTarget();
}

WarningTargetUI::~WarningTargetUI()
{
    // A dying target has already let its notifier go.
    if (auto* t = target.get())
        t->removeAsyncWarningTargetListener (this);
}

WarningTargetUI* WarningTargetUI::addTo (Component& owner, WarningTarget* t)
{
    auto holder = new OwnedIndicator();
    holder->indicator = std::make_unique<WarningTargetUI> (t);
    auto* indicator = holder->indicator.get();
    owner.getProperties().set (ownedIndicatorKey, var (holder));

    // Shown already when the target has a warning; the owner's next layout places it.
    owner.addChildComponent (indicator);
    return indicator;
}

WarningTargetUI* WarningTargetUI::findIn (const Component& owner)
{
    if (auto* holder = dynamic_cast<OwnedIndicator*> (owner.getProperties()[ownedIndicatorKey].getObject()))
        return holder->indicator.get();
    return nullptr;
}

void WarningTargetUI::updateFromTarget()
{
    auto* t = target.get();
    const String text = t != nullptr ? t->getWarningText ("*") : String();
    setTooltip (text);
    setVisible (text.isNotEmpty());
}

void WarningTargetUI::newMessage (const WarningTarget::WarningTargetEvent& e)
{
    if (e.type == WarningTarget::WarningTargetEvent::WARNING_CHANGED && target != nullptr)
        updateFromTarget();
}

void WarningTargetUI::paint (Graphics& g)
{
    if (target == nullptr)
        return;

    if (auto* assets = AssetManager::getInstance())
        g.drawImage (assets->warningImage, getLocalBounds().toFloat(), RectanglePlacement::stretchToFit);
}

void WarningTargetUI::visibilityChanged()
{
    if (auto* owner = getParentComponent())
        owner->resized();
}

} // namespace juce
