/*
 * Lays out and runs the inspector row for one or more controllables, with the first given one as
 * the main one: it supplies the name, the widget and the drag data. The constructor adds the
 * selected equivalents, creates the widget, then shows the rename, remove and enable controls that
 * the whole list permits. Presses on the label and the enable button reach the editor through
 * mouse listeners and are told apart by the event's component. Changes to the model come back
 * through newMessage, which updates the label and the toggle without sending notifications.
 */
#include <juce_ondrelui/warning/ui/WarningTargetUI.h>

namespace juce
{

namespace
{
    Array<Inspectable*> asInspectables (const Array<Controllable*>& list)
    {
        Array<Inspectable*> result;
        for (auto* c : list)
            result.add (c);
        return result;
    }

    /** The given controllables followed by the selected equivalents of the first. */
    Array<Controllable*> withEquivalents (Array<Controllable*> list)
    {
        // Just the first controllable brings in equivalents, and duplicates are dropped: given A
        // and B, with A and C as equivalents of A, the result is A, B, C.
        if (! list.isEmpty() && list.getFirst() != nullptr)
            for (auto* e : list.getFirst()->getSelectedEquivalents())
                list.addIfNotAlreadyThere (e);
        return list;
    }
}

ControllableEditor::ControllableEditor (Array<Controllable*> given, bool root)
    : InspectableEditor (asInspectables (withEquivalents (given)), root),
      controllable (given.isEmpty() ? nullptr : given.getFirst())
{
    // Worked out a second time because the base class needed its own list before this body could
    // run.
    const auto list = withEquivalents (given);
    for (auto* c : list)
        controllables.add (c);

    // Inside a constructor this runs ControllableEditor's own version, not a subclass override. It
    // comes first because the label's tooltip and the row height below are read from the widget.
    // The layout waits for setSize.
    rebuildUI (false);

    addAndMakeVisible (label);
    label.setJustificationType (Justification::left);
    label.setBorderSize ({ 0, 0, 0, 0 });
    label.setFont (Font (UISizes::fontSize()));
    if (auto* c = controllable.get())
        label.setText (c->niceName, dontSendNotification);
    if (ui != nullptr)
        label.setTooltip (ui->tooltip);

    // Starting from false for an empty list keeps an editor without controllables from offering
    // any of these controls.
    bool allRenamable = ! list.isEmpty(), allRemovable = ! list.isEmpty(), allCanBeDisabled = ! list.isEmpty();
    for (auto* c : list)
    {
        allRenamable = allRenamable && c->userCanRename;
        allRemovable = allRemovable && c->removable;
        allCanBeDisabled = allCanBeDisabled && c->canBeDisabled;
    }
    label.setEditable (allRenamable, false, false);
    label.addListener (this);
    label.addMouseListener (this, false);

    auto* assets = AssetManager::getInstance();
    if (allRemovable && assets != nullptr)
    {
        removeButton.reset (assets->getRemoveButton());
        // Pressing the button should not pull keyboard focus away from a field being edited.
        removeButton->setWantsKeyboardFocus (false);
        removeButton->setMouseClickGrabsKeyboardFocus (false);
        removeButton->addListener (this);
        addAndMakeVisible (removeButton.get());
    }

    if (allCanBeDisabled && assets != nullptr)
    {
        enableButton.reset (AssetManager::createOverlayImageButton (assets->powerImage));
        // The press is handled in mouseDown, so the button needs no click listener.
        enableButton->addMouseListener (this, false);
        enableButton->setToggleState (allEnabled(), dontSendNotification);
        addAndMakeVisible (enableButton.get());
    }

    bool allShowWarnings = ! list.isEmpty();
    for (auto* c : list)
        allShowWarnings = allShowWarnings && c->showWarningInUI;
    if (allShowWarnings)
        WarningTargetUI::addTo (*this, controllable.get());

    baseHeight = ui != nullptr && ui->getHeight() > 0 ? ui->getHeight() : UISizes::rowHeight();
    setSize (100, baseHeight);

    // Events come from the given controllables; an equivalent added by withEquivalents is not
    // listened to here.
    for (auto* c : given)
        if (c != nullptr && ! c->isBeingDestroyed)
            c->addAsyncControllableListener (this);
}

ControllableEditor::~ControllableEditor()
{
    // The weak references may have gone null since construction, and a controllable already being
    // destroyed is left alone.
    for (auto& ref : controllables)
        if (auto* c = ref.get(); c != nullptr && ! c->isBeingDestroyed)
            c->removeAsyncControllableListener (this);

    // Listeners are detached while the button still exists, hence before the resets below.
    if (enableButton != nullptr)
        enableButton->removeMouseListener (this);
    label.removeMouseListener (this);
    enableButton.reset();
    removeButton.reset();
    ui.reset();
}

bool ControllableEditor::allEnabled() const
{
    // Deleted controllables are ignored, so a list with no live entry counts as enabled.
    for (auto& ref : controllables)
        if (auto* c = ref.get(); c != nullptr && ! c->enabled)
            return false;
    return true;
}

void ControllableEditor::rebuildUI (bool resizeAfter)
{
    if (ui != nullptr)
        removeChildComponent (ui.get());
    ui.reset();

    auto* c = controllable.get();
    if (c == nullptr)
        return;

    Array<Controllable*> live;
    // Deleted controllables stay in the list as null, so positions still match controllables.
    for (auto& ref : controllables)
        live.add (ref.get());

    ui.reset (c->createWidget (live));
    if (ui != nullptr)
    {
        // The editor draws the name itself. This is set before setDisplayOption, which refreshes
        // the widget and lays it out again.
        ui->showLabel = false;
        ui->setDisplayOption (true);
        addAndMakeVisible (ui.get());
    }

    if (resizeAfter)
        resized();
}

void ControllableEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    // The bottom subContentHeight pixels are kept out of the row. With height 50 and
    // subContentHeight 20 the row is 30 high and its buttons are 20 square, centred in it.
    const int r = h - jmin (h, subContentHeight);
    Rectangle<int> row (0, 0, w, r);
    const int s = jmin (r, 20);

    if (auto* warning = WarningTargetUI::findIn (*this); warning != nullptr && warning->isVisible())
    {
        auto strip = row.removeFromLeft (jmin (row.getWidth(), s));
        warning->setBounds (strip.withSizeKeepingCentre (s, s));
        row.removeFromLeft (2);
    }

    if (controllable != nullptr)
    {
        if (removeButton != nullptr)
        {
            auto strip = row.removeFromRight (jmin (row.getWidth(), s));
            removeButton->setBounds (strip.withSizeKeepingCentre (s, s));
            row.removeFromRight (2);
        }
        if (enableButton != nullptr)
        {
            auto strip = row.removeFromLeft (jmin (row.getWidth(), s));
            enableButton->setBounds (strip.withSizeKeepingCentre (s, s));
            row.removeFromLeft (2);
        }
    }

    // Takes the row by reference, so whatever a subclass cuts off is gone before the widget and
    // label share the rest.
    placeExtraComponents (row);

    // Based on the full width, not on what the buttons left over. At w = 400 with labelWidth 160
    // this is min (300, 240) = 240; with both buttons shown the row is 356 wide, leaving 114 for
    // the label after the 2 pixel gap. At w = 200 it is 40, raised to minWidgetWidth 100.
    int uw = labelVisible ? jmin ((int) (w * 0.75f), w - labelWidth) : w;
    uw = jmin (jmax (uw, minWidgetWidth), row.getWidth());
    if (ui != nullptr)
        ui->setBounds (row.removeFromRight (uw).withHeight (r));
    else
        row.removeFromRight (uw);

    if (labelVisible)
    {
        row.removeFromRight (jmin (2, row.getWidth()));
        label.setBounds (row.withHeight (r));
    }
}

void ControllableEditor::mouseDown (const MouseEvent& e)
{
    auto* c = controllable.get();
    if (c == nullptr)
        return;

    // The label is outside the widget, so this reaches the menu even when a disabled controllable
    // has made the widget ignore the mouse.
    if (e.eventComponent == &label && e.mods.isRightButtonDown())
    {
        if (ui != nullptr && ui->showMenuOnRightClick)
            ui->showContextMenu();
        return;
    }

    if (enableButton != nullptr && e.eventComponent == enableButton.get() && e.mods.isLeftButtonDown())
    {
        // The new value is the opposite of the first controllable's flag, not of the button's
        // toggle state; newMessage sets the toggle once the change is reported.
        auto* first = controllables.getFirst().get();
        const bool newValue = ! (first != nullptr ? first->enabled : c->enabled);
        Controllable::setAttributeOnSelected (c, "enabled", newValue);
    }
}

void ControllableEditor::mouseDrag (const MouseEvent& e)
{
    auto* c = controllable.get();
    // Drag events keep coming while the mouse moves, so a drag already under way must not be
    // started again.
    if (c == nullptr || ! dragEnabled || e.eventComponent != &label || isDragAndDropActive() || ! e.mods.isLeftButtonDown())
        return;
    // A distance of exactly 30 is still a click; 31 starts the drag.
    if (roundToInt (e.getDistanceFromDragStart()) <= dragThreshold)
        return;

    auto* d = new DynamicObject();
    d->setProperty ("type", c->getTypeString());
    d->setProperty ("dataType", "Controllable");

    // The snapshot starts exactly over the editor.
    const auto offset = -e.getEventRelativeTo (this).getPosition();
    // A pointer at (40, 10) in the editor gives an offset of (-40, -10). The var takes shared
    // ownership of the DynamicObject.
    startDragging (var (d), this, ScaledImage(), true, &offset);
}

void ControllableEditor::buttonClicked (Button* b)
{
    if (b == removeButton.get())
        if (auto* c = controllable.get())
            c->removeSelectedControls();
}

void ControllableEditor::labelTextChanged (Label* l)
{
    auto* c = controllable.get();
    // The permission is read again because it may have changed since the label was made editable.
    if (l == &label && c != nullptr && c->userCanRename)
        c->renameSelected (label.getText());
}

void ControllableEditor::newMessage (const Controllable::ControllableEvent& e)
{
    auto* c = controllable.get();
    if (c == nullptr)
        return;

    if (e.type == Controllable::ControllableEvent::STATE_CHANGED && enableButton != nullptr)
        enableButton->setToggleState (allEnabled(), dontSendNotification);
    else if (e.type == Controllable::ControllableEvent::NAME_CHANGED)
        label.setText (c->niceName, dontSendNotification);
}

} // namespace juce
