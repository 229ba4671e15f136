/*
 * Shows the devices of an RDM controller as a table and turns clicks into controller requests. The
 * controller holds the devices and reports changes through listener calls, on which the panel
 * refreshes its rows or rebuilds its columns; ticks and user actions refresh the status text. A
 * click in the menu column opens the device menu, and a double click elsewhere opens a value
 * dialog if that column can be set. Both answer later through callbacks that hold the panel weakly
 * and look the device up again by row.
 */
#include "RDMManager.h"
#include "Common/DMX/RDMCatalogue.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/FixturePatchPlacer.h"

using namespace juce;

const Colour RDMManager::evenRowColour (29, 31, 35);
const Colour RDMManager::oddRowColour (37, 39, 44);
const Colour RDMManager::selectedRowColour (56, 75, 92);

namespace
{
    const String rdmPanelDash (CharPointer_UTF8 ("\xe2\x80\x94"));

    // Fixture 12 named "Spot" reads "12 Spot" in the table and "12 - Spot" in the menu.
    String rdmPanelFixtureLabel (Fixture& f, const String& separator)
    {
        return String (f.id->intValue()) + separator + f.userName->stringValue();
    }
}

// Owns its controller. The other methods use the plain pointer; ownController only tells the
// destructor whether there is one to wind down.
RDMManager::RDMManager()
    : ShapeShifterContentComponent ("RDM Manager"),
      ownController (std::make_unique<RDMController>()),
      controller (ownController.get())
{
    build();
}

// Borrows the controller, which must outlive the panel: the destructor still removes its listener
// from it.
RDMManager::RDMManager (RDMController& external)
    : ShapeShifterContentComponent ("RDM Manager"),
      controller (&external)
{
    build();
}

void RDMManager::build()
{
    addAndMakeVisible (scanButton);
    addAndMakeVisible (statusLabel);
    statusLabel.setText (controller->getStatusText(), dontSendNotification);
    statusLabel.setJustificationType (Justification::centredLeft);
    addAndMakeVisible (table);
    table.setModel (this);
    table.setColour (ListBox::backgroundColourId, evenRowColour);
    scanButton.onClick = [this] { startDiscovery(); };

    // Registered before the outputs are updated, so a change reported during that call reaches the
    // panel.
    controller->addListener (this);
    rebuildColumns();
    controller->updateArtnetOutputs();
    startTimer ((int) RDMController::tickIntervalMs);
}

RDMManager::~RDMManager()
{
    // The timer and the listener go first, so neither calls into a panel being taken down.
    stopTimer();
    controller->removeListener (this);
    // Only the panel's own controller goes with it; it gives "Force src port" back.
    if (ownController != nullptr)
        ownController->restoreForcedSourcePort();
    // The table is a member and outlives this body, so it must let go of its model here.
    table.setModel (nullptr);
}

//==============================================================================
void RDMManager::startDiscovery()
{
    // Discovery and ticks both take their time from clock(), which keeps them on one time base.
    controller->startDiscovery (clock());
    updateStatus();
}

void RDMManager::tick()
{
    controller->tick (clock());
    updateStatus();
}

void RDMManager::updateStatus()
{
    statusLabel.setText (controller->getStatusText(), dontSendNotification);
}

void RDMManager::rdmTableChanged()
{
    // updateContent() picks up a changed number of rows; the repaint is for cells whose text
    // changed while the count stayed the same.
    table.updateContent();
    table.repaint();
}

void RDMManager::rdmColumnsChanged()
{
    rebuildColumns();
    updateStatus();
}

// Starts from an empty header, so default widths and order return at each rebuild. A parameter
// column's ID is firstPIDColumn plus its PID, which makeSetRequest() subtracts again. The "..."
// column has equal minimum and maximum widths, so it stays at 44.
void RDMManager::rebuildColumns()
{
    auto& header = table.getHeader();
    header.removeAllColumns();
    const int flags = TableHeaderComponent::defaultFlags;
    header.addColumn ("UID", RDMController::uidColumn, 115, 100, 200, flags);
    header.addColumn ("Fixture LV", RDMController::fixtureColumn, 145, 80, 300, flags);
    header.addColumn ("Interface", RDMController::interfaceColumn, 145, 90, 260, flags);
    header.addColumn ("Universe", RDMController::universeColumn, 105, 90, 150, flags);
    header.addColumn ("Node IP", RDMController::nodeIPColumn, 120, 80, 190, flags);
    for (int pid : controller->getPIDColumns())
        header.addColumn (RDMCatalogue::getPIDName (pid), RDMController::firstPIDColumn + pid, 150, 60, 400, flags);
    header.addColumn ("...", RDMController::menuColumn, 44, 44, 44, flags);
    table.updateContent();
}

//==============================================================================
String RDMManager::getFixtureText (const RDMController::Device& device) const
{
    // The text stored by assignToFixture() comes before any search of the patch.
    if (device.fixtureText.isNotEmpty())
        return device.fixtureText;

    // Otherwise the first patch in list order on the same output and with the same start address
    // names the device. A device at 101 matches a patch starting at 101, not one that starts at 97
    // and runs across 101. Address 0 is never looked up.
    if (device.output != nullptr && device.dmxAddress != 0)
        if (auto* fixtures = FixtureManager::getInstanceWithoutCreating())
            for (auto* f : fixtures->items)
                for (auto* p : f->patchs.items)
                    if (p->targetInterface->targetContainer.get() == device.output
                        && p->address->intValue() == device.dmxAddress)
                        return rdmPanelFixtureLabel (*f, " ");

    return rdmPanelDash;
}

String RDMManager::getCellText (int row, int columnId) const
{
    auto* device = controller->getDevice (row);
    if (device == nullptr)
        return {};
    // The fixture column is answered here, because its text may come from the console's patch; the
    // controller supplies the others.
    if (columnId == RDMController::fixtureColumn)
        return getFixtureText (*device);
    return controller->getCellText (row, columnId);
}

//==============================================================================
PopupMenu RDMManager::createDeviceMenu (int row) const
{
    PopupMenu menu;
    auto* device = controller->getDevice (row);
    if (device == nullptr)
        return menu;

    menu.addItem (1, device->identifying ? "Stop identifying" : "Identify / Flash");
    menu.addItem (2, "Refresh parameters");

    // Fixture entries are numbered from 1000, clear of the two commands above: the fixture at
    // index 3 is item 1003, and handleDeviceMenuResult() subtracts 1000 again. The submenu is
    // disabled without fixtures or when the device has no address.
    PopupMenu fixtures;
    auto* manager = FixtureManager::getInstanceWithoutCreating();
    const int count = manager != nullptr ? manager->items.size() : 0;
    for (int i = 0; i < count; ++i)
        fixtures.addItem (1000 + i, rdmPanelFixtureLabel (*manager->items[i], " - "));
    menu.addSubMenu ("Use for LV fixture", fixtures, count > 0 && device->dmxAddress >= 1);
    return menu;
}

std::function<void (int)> RDMManager::makeDeviceMenuCallback (int row)
{
    // The menu answers after this call has returned, when the panel may already be closed; the
    // weak reference then makes the answer do nothing.
    WeakReference<RDMManager> self (this);
    return [self, row] (int result)
    {
        if (auto* panel = self.get())
            panel->handleDeviceMenuResult (row, result);
    };
}

void RDMManager::showDeviceMenu (int row)
{
    if (controller->getDevice (row) == nullptr)
        return;
    createDeviceMenu (row).showMenuAsync (PopupMenu::Options().withMousePosition(), makeDeviceMenuCallback (row));
}

void RDMManager::handleDeviceMenuResult (int row, int result)
{
    // 0 is a menu dismissed without a choice. The device is looked up again because the table may
    // have shrunk while the menu was open.
    if (controller->getDevice (row) == nullptr || result == 0)
        return;
    if (result == 1)
        controller->queueIdentify (row);
    else if (result == 2)
        controller->refreshParameters (row);
    else if (result >= 1000)
        assignToFixture (row, result - 1000);
    updateStatus();
}

// Everything is checked again at this point, since interfaces and fixtures can go away while the
// menu is open. The output must still be one of the controller's and alive, the index must lie
// within the fixture list, and the address must be from 1 to numChannels.
void RDMManager::assignToFixture (int row, int fixtureIndex)
{
    auto* device = controller->getDevice (row);
    auto* manager = FixtureManager::getInstanceWithoutCreating();
    if (device == nullptr || manager == nullptr || device->output == nullptr
        || ! controller->getArtnetOutputs().contains (device->output) || ! DMXInterface::isAlive (device->output)
        || ! isPositiveAndBelow (fixtureIndex, manager->items.size())
        || device->dmxAddress < 1 || device->dmxAddress > DMXInterface::numChannels)
        return;

    auto* fixture = manager->items[fixtureIndex];
    // Null means no patch was placed, so the device keeps its former label.
    if (FixturePatchPlacer::moveFirstPatchTo (fixture, device->output, device->dmxAddress) == nullptr)
        return;
    device->fixtureText = rdmPanelFixtureLabel (*fixture, " ");
    table.repaint();
}

//==============================================================================
std::optional<RDMManager::SetRequest> RDMManager::makeSetRequest (int row, int columnId) const
{
    // Reverses the column numbering of rebuildColumns(). For a column below firstPIDColumn the
    // difference is negative, and the test on columnId rejects it before isSettable() is asked.
    const int pid = columnId - RDMController::firstPIDColumn;
    if (controller->getDevice (row) == nullptr || columnId < RDMController::firstPIDColumn || ! RDMCatalogue::isSettable (pid))
        return std::nullopt;
    return SetRequest { row, pid, getCellText (row, columnId) };
}

// Returns false and queues nothing if the device is gone or the typed text cannot be encoded for
// this PID. The encoder also receives the text shown when the dialog opened and the device's
// personality count.
bool RDMManager::sendSetValue (const SetRequest& request, const String& typed)
{
    auto* device = controller->getDevice (request.row);
    if (device == nullptr)
        return false;
    const auto data = RDMCatalogue::encodeSetValue (request.pid, typed, request.shownText, device->personalityCount);
    if (! data.has_value())
        return false;
    controller->queueRequest (request.row, request.pid, true, *data);
    updateStatus();
    return true;
}

// Null for a cell that cannot be set, which is how a double click on a column such as "UID" comes
// to nothing.
std::unique_ptr<AlertWindow> RDMManager::createSetDialog (int row, int columnId) const
{
    const auto request = makeSetRequest (row, columnId);
    if (! request.has_value())
        return nullptr;

    auto window = std::make_unique<AlertWindow> ("RDM SET " + RDMCatalogue::getPIDName (request->pid),
                                                 "New value for " + controller->getDevice (row)->uidText,
                                                 MessageBoxIconType::QuestionIcon);
    window->addTextEditor ("value", request->shownText, "Value");
    window->addButton ("Send", 1);
    window->addButton ("Cancel", 0);
    return window;
}

std::function<void (int)> RDMManager::makeSetDialogCallback (int row, int columnId, AlertWindow* window)
{
    // Taken when the dialog opens, so the request keeps the PID and the text the user saw even if
    // the cell changes before "Send".
    const auto request = makeSetRequest (row, columnId);
    WeakReference<RDMManager> self (this);
    Component::SafePointer<AlertWindow> dialog (window);
    return [self, dialog, request] (int result)
    {
        if (auto* panel = self.get(); panel != nullptr && request.has_value())
            panel->handleSetDialogResult (result, *request, dialog.getComponent());
    };
}

void RDMManager::showSetDialog (int row, int columnId)
{
    auto window = createSetDialog (row, columnId);
    if (window == nullptr)
        return;
    // Built before release(), after which the unique_ptr no longer knows the window. The last
    // argument of enterModalState() hands over its deletion, which follows the callback, so the
    // typed text can still be read there.
    auto callback = makeSetDialogCallback (row, columnId, window.get());
    window.release()->enterModalState (true, ModalCallbackFunction::create (std::move (callback)), true);
}

void RDMManager::handleSetDialogResult (int result, const SetRequest& request, AlertWindow* window)
{
    // 1 is the "Send" button; cancelling sends nothing.
    if (result == 1 && window != nullptr)
        sendSetValue (request, window->getTextEditorContents ("value"));
}

//==============================================================================
void RDMManager::resized()
{
    // At 400 by 300 the margin leaves 392 by 292: 28 for the top strip, 4 for the gap and 260 for
    // the table. The jmin() calls keep the strips within a panel that is too low for them.
    auto inner = getLocalBounds().reduced (4);
    auto top = inner.removeFromTop (jmin (28, inner.getHeight()));
    scanButton.setBounds (top.removeFromLeft (140).reduced (2));
    statusLabel.setBounds (top);
    inner.removeFromTop (jmin (4, inner.getHeight()));
    table.setBounds (inner);
}

int RDMManager::getNumRows()
{
    return controller->getNumDevices();
}

void RDMManager::paintRowBackground (Graphics& g, int row, int, int, bool rowIsSelected)
{
    g.fillAll (rowIsSelected ? selectedRowColour : (row % 2 == 0 ? evenRowColour : oddRowColour));
}

void RDMManager::paintCell (Graphics& g, int row, int columnId, int width, int height, bool)
{
    g.setColour (Colours::white.withAlpha (0.9f));
    g.setFont (12.0f);
    // Leaves 5 pixels on the left and 4 on the right: in a column 115 wide the text spans 5 to 111
    // and the separator is drawn at 114. Below 9 pixels the text width stays at 0.
    g.drawText (getCellText (row, columnId), Rectangle<int> (5, 0, jmax (width - 9, 0), height),
                Justification::centredLeft, true);
    g.setColour (Colours::white.withAlpha (0.09f));
    g.drawVerticalLine (width - 1, 0.0f, (float) height);
}

void RDMManager::cellClicked (int row, int columnId, const MouseEvent&)
{
    if (columnId == RDMController::menuColumn)
        showDeviceMenu (row);
}

void RDMManager::cellDoubleClicked (int row, int columnId, const MouseEvent&)
{
    // The menu column is left out because its single click already opens the device menu.
    if (columnId != RDMController::menuColumn)
        showSetDialog (row, columnId);
}
