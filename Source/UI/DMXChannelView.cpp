#include "DMXChannelView.h"
#include "LVEngine.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/FixturePatchPlacer.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"

using namespace juce;

Array<DMXChannelView*>& DMXChannelView::openViews()
{
    static Array<DMXChannelView*> views;
    return views;
}

bool DMXChannelView::isWatched (const DMXInterface* iface)
{
    for (auto* v : openViews())
        if (iface != nullptr && v->dmxInterface == iface)
            return true;
    return false;
}

void DMXChannelView::detachAll (bool clearSelection)
{
    for (auto* v : Array<DMXChannelView*> (openViews()))
        if (openViews().contains (v))
            v->setDMXInterface (nullptr, clearSelection);
}

//==============================================================================
DMXChannelView::DMXChannelView()
    : ShapeShifterContentComponent ("DMX Tester"),
      engine (dynamic_cast<LVEngine*> (Engine::mainEngine))
{
    if (engine != nullptr)
        interfaceSetting = engine->dmxTesterInterface;

    interfaceChooser.setTextWhenNothingSelected ("Select a DMX interface");
    interfaceChooser.setTextWhenNoChoicesAvailable ("No DMX Interface");
    interfaceChooser.addListener (this);
    addAndMakeVisible (interfaceChooser);

    for (int i = 0; i < DMXInterface::numChannels; ++i)
        cellArea.addAndMakeVisible (cells.add (new DMXChannelItem (i + 1, this)));

    openViews().add (this);

    if (auto* iface = getInterfaceFromSetting())
        setDMXInterface (iface, true);
    rebuildInterfaceChoices();

    viewport.setViewedComponent (&cellArea, false);
    addAndMakeVisible (viewport);
    setWantsKeyboardFocus (true);
    addKeyListener (this);

    if (auto* manager = InterfaceManager::getInstanceWithoutCreating())
        manager->addAsyncManagerListener (this);
    if (auto* setting = getSetting())
        setting->addParameterListener (this);
}

DMXChannelView::~DMXChannelView()
{
    stopTimer();
    // The engine may have gone first: the setting is held weakly.
    if (auto* setting = getSetting())
        setting->removeParameterListener (this);
    if (auto* manager = InterfaceManager::getInstanceWithoutCreating())
        manager->removeAsyncManagerListener (this);
    removeKeyListener (this);

    setDMXInterface (nullptr, true);
    openViews().removeAllInstancesOf (this);
    cellArea.removeAllChildren();
    cells.clear();
}

//==============================================================================
TargetParameter* DMXChannelView::getSetting() const
{
    return dynamic_cast<TargetParameter*> (interfaceSetting.get());
}

DMXInterface* DMXChannelView::getInterfaceFromSetting() const
{
    auto* setting = getSetting();
    return setting != nullptr ? dynamic_cast<DMXInterface*> (setting->targetContainer.get()) : nullptr;
}

float DMXChannelView::getTestingValue() const
{
    return dmxInterface != nullptr ? dmxInterface->channelTestingFlashValue->floatValue() : 1.0f;
}

void DMXChannelView::releaseInterface()
{
    auto* old = dmxInterface;
    dmxInterface = nullptr;
    if (testingValueSlider != nullptr)
        removeChildComponent (testingValueSlider.get());
    testingValueSlider.reset();
    if (old == nullptr || old->isClearing)
        return;

    old->removeInspectableListener (this);
    // Another tester on the same interface keeps it testing.
    if (! isWatched (old))
        old->channelTestingMode->setValue (false);
}

void DMXChannelView::attachInterface (DMXInterface* iface)
{
    dmxInterface = iface;
    iface->channelTestingMode->setValue (true);
    iface->addInspectableListener (this);

    testingValueSlider.reset (new FloatSliderUI (Array<Parameter*> { iface->channelTestingFlashValue }));
    testingValueSlider->useCustomFGColor = true;
    testingValueSlider->customFGColor = Colour::fromFloatRGBA (0.0f, 127.0f / 255.0f, 0.0f, 1.0f);
    addAndMakeVisible (testingValueSlider.get());

    refreshFromOutput();
    startTimer (refreshIntervalMs);
    resized();
}

void DMXChannelView::setDMXInterface (DMXInterface* newInterface, bool clear)
{
    if (newInterface == dmxInterface)
        return;

    if (clear)
        clearSelection();

    releaseInterface();

    if (newInterface != nullptr)
    {
        attachInterface (newInterface);
        return;
    }

    showNoInterface();
}

void DMXChannelView::showNoInterface()
{
    stopTimer();
    for (auto* c : cells)
        c->value = 0;
    repaint();
    cellArea.repaint();
}

void DMXChannelView::refreshFromOutput()
{
    if (dmxInterface == nullptr)
        return;
    for (auto* c : cells)
    {
        const float v = dmxInterface->getOutputValue (c->channel) / 255.0f;
        if (v != c->value)
            c->showValue (v);
        else if (c->showsStalePatch())
            c->repaint();
    }
}

//==============================================================================
void DMXChannelView::rebuildInterfaceChoices()
{
    interfaceChooser.clear (dontSendNotification);
    interfaceChooser.addItem ("No DMX Interface selected", -1);

    int current = 0;
    if (auto* manager = InterfaceManager::getInstanceWithoutCreating())
        for (int n = 0; n < manager->items.size(); ++n)
            if (auto* d = dynamic_cast<DMXInterface*> (manager->items[n]))
            {
                if (d->niceName.isNotEmpty())
                    interfaceChooser.addItem (d->niceName, n + 1);
                if (d == dmxInterface)
                    current = n + 1;
            }

    interfaceChooser.setSelectedId (current, dontSendNotification);
}

void DMXChannelView::comboBoxChanged (ComboBox*)
{
    auto* setting = getSetting();
    if (setting == nullptr)
        return;
    const int id = interfaceChooser.getSelectedId();
    auto* manager = InterfaceManager::getInstanceWithoutCreating();
    if (id == -1 || manager == nullptr)
        setting->setTargetContainer (nullptr);
    else if (auto* item = manager->items[id - 1])
        setting->setTargetContainer (item);
}

void DMXChannelView::onParameterValueChanged (Parameter* p)
{
    if (p == nullptr || p != getSetting())
        return;
    auto* chosen = getInterfaceFromSetting();
    if (chosen != dmxInterface)
    {
        setDMXInterface (chosen, true);
        rebuildInterfaceChoices();
    }
}

void DMXChannelView::onInspectableGone (Inspectable* i)
{
    // The interface is half destroyed: forget it without writing to it.
    if (dmxInterface != nullptr && i == static_cast<Inspectable*> (dmxInterface))
    {
        dmxInterface = nullptr;
        clearSelection();
        if (testingValueSlider != nullptr)
            removeChildComponent (testingValueSlider.get());
        testingValueSlider.reset();
        showNoInterface();
    }
    rebuildInterfaceChoices();
}

void DMXChannelView::newMessage (const BaseManager<Interface>::ManagerEvent& e)
{
    using Event = BaseManager<Interface>::ManagerEvent;
    // Only the watched interface's removal lets it go (its destruction has
    // told the view already, unless the removal kept it alive).
    if ((e.kind == Event::removedOne || e.kind == Event::removedSeveral) && dmxInterface != nullptr)
        if (auto* manager = InterfaceManager::getInstanceWithoutCreating(); manager != nullptr && ! manager->items.contains (dmxInterface))
            setDMXInterface (nullptr, true);
    rebuildInterfaceChoices();
}

//==============================================================================
void DMXChannelView::selectRange (int from, int to)
{
    from = jmax (from, 0);
    to = jmax (to, 0);
    for (int i = jmin (from, to); i <= jmin (jmax (from, to), cells.size() - 1); ++i)
    {
        auto* c = cells[i];
        selection.add (c);
        c->selected = true;
        c->setValue (getTestingValue());
    }
}

void DMXChannelView::deselectRange (int from, int to)
{
    from = jmax (from, 0);
    to = jmax (to, 0);
    for (int i = jmin (from, to); i <= jmin (jmax (from, to), cells.size() - 1); ++i)
    {
        auto* c = cells[i];
        selection.removeAllInstancesOf (c);
        c->selected = false;
        c->setValue (0);
    }
}

void DMXChannelView::clearSelection()
{
    for (auto* c : selection)
    {
        c->selected = false;
        c->setValue (0);
    }
    selection.clear();
}

void DMXChannelView::moveCursor (int delta, bool shift)
{
    clearSelection();
    cursorIndex = jlimit (-1, cells.size() - 1, cursorIndex + delta);
    if (! shift)
        anchorIndex = cursorIndex;
    if (cursorIndex >= 0)
        selectRange (anchorIndex, cursorIndex);
}

bool DMXChannelView::keyPressed (const KeyPress& key, Component*)
{
    if (key.getKeyCode() == KeyPress::leftKey)
        moveCursor (-1, key.getModifiers().isShiftDown());
    else if (key.getKeyCode() == KeyPress::rightKey)
        moveCursor (1, key.getModifiers().isShiftDown());
    // Never consumed: the key goes on to the other listeners.
    return false;
}

//==============================================================================
PopupMenu DMXChannelView::createCellMenu (int channel)
{
    PopupMenu menu;
    WeakReference<Inspectable> iface (dmxInterface);
    auto live = [iface] { return dynamic_cast<DMXInterface*> (iface.get()); };

    PopupMenu create;
    if (auto* types = FixtureTypeManager::getInstanceWithoutCreating())
        for (auto* t : types->items)
        {
            WeakReference<Inspectable> type (t);
            create.addItem (t->niceName, [type, live, channel]
            {
                auto* ft = dynamic_cast<FixtureType*> (type.get());
                if (ft != nullptr && live() != nullptr)
                    FixturePatchPlacer::createFixtureAt (ft, live(), channel);
            });
        }

    PopupMenu add, replace;
    if (auto* fixtures = FixtureManager::getInstanceWithoutCreating())
        for (auto* f : fixtures->items)
        {
            WeakReference<Inspectable> fixture (f);
            add.addItem (f->niceName, [fixture, live, channel]
            {
                if (auto* fx = dynamic_cast<Fixture*> (fixture.get()); fx != nullptr && live() != nullptr)
                    FixturePatchPlacer::addPatchAt (fx, live(), channel);
            });
            replace.addItem (f->niceName, [fixture, live, channel]
            {
                if (auto* fx = dynamic_cast<Fixture*> (fixture.get()); fx != nullptr && live() != nullptr)
                    FixturePatchPlacer::replacePatchesWith (fx, live(), channel);
            });
        }

    menu.addSubMenu ("Create fixture", create);
    menu.addSubMenu ("Add fixture patch", add);
    menu.addSubMenu ("Replace fixture patch", replace);
    return menu;
}

//==============================================================================
void DMXChannelView::resized()
{
    const int W = getWidth(), H = getHeight();
    const int h = jmin (H, 20);
    const int left = jmin (W, 150);
    interfaceChooser.setBounds (2, 2, jmax (left - 4, 0), jmax (h - 4, 0));

    if (testingValueSlider != nullptr)
    {
        const int gap = jmin (W - left, 8);
        const int sw = jmin (W - left - gap, 150);
        testingValueSlider->setBounds (left + 1 + gap, 1, jmax (sw - 2, 0), jmax (h - 2, 0));
    }

    const int s = jmax ((W - 6) / cellsPerRow, 0);
    for (int i = 0; i < cells.size(); ++i)
        cells[i]->setBounds (s * (i % cellsPerRow), (i / cellsPerRow) * s, s, s);

    const int lastY = cells.isEmpty() ? 0 : cells.getLast()->getY();
    cellArea.setBounds (0, 0, jmax (W - 10, 0), lastY + s);
    viewport.setBounds (0, h, W, jmax (H - h, 0));
}
