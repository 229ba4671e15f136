#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Common/DMX/RDMController.h"

/** The "RDM Manager" panel: "Scan all RDM", the controller's status and one
    table row per RDM device behind the console's Art-Net outputs. From a
    row the operator identifies a device, reads its parameters again, sets a
    settable parameter (double click) and puts a console fixture on the
    device's address ("Use for LV fixture").

    The panel drives its controller with a 50 ms timer. Menus and dialogs
    answer later and hold only weak references: a panel closed meanwhile is
    never touched. Message thread. */
class RDMManager : public juce::ShapeShifterContentComponent,
                   public juce::TableListBoxModel,
                   public juce::Timer,
                   private RDMController::Listener
{
public:
    /** With a controller of its own. */
    RDMManager();
    /** Over a controller its caller keeps (tests drive it on their clock). */
    explicit RDMManager (RDMController& external);
    ~RDMManager() override;

    juce::TextButton scanButton { "Scan all RDM" };
    juce::Label statusLabel;
    juce::TableListBox table;

    RDMController& getController() noexcept     { return *controller; }

    /** The time the panel gives its controller, in milliseconds. */
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    void startDiscovery();
    void rebuildColumns();
    juce::String getCellText (int row, int columnId) const;
    juce::String getFixtureText (const RDMController::Device& device) const;

    juce::PopupMenu createDeviceMenu (int row) const;
    void showDeviceMenu (int row);
    /** What the menu's answer runs; it does nothing once the panel is gone. */
    std::function<void (int)> makeDeviceMenuCallback (int row);
    void handleDeviceMenuResult (int row, int result);
    void assignToFixture (int row, int fixtureIndex);

    /** A SET asked for from a cell: its row, its PID and the cell's text
        when the dialog opened. */
    struct SetRequest
    {
        int row = 0, pid = 0;
        juce::String shownText;
    };
    /** For the settable PID columns of an existing row only. */
    std::optional<SetRequest> makeSetRequest (int row, int columnId) const;
    /** Queues the SET of the typed text when the row still exists and the
        text encodes (not empty, changed, valid for the PID); else nothing. */
    bool sendSetValue (const SetRequest& request, const juce::String& typed);

    /** The SET dialog for a settable PID column ("value" holds the cell's
        text); null for the other columns and rows. */
    std::unique_ptr<juce::AlertWindow> createSetDialog (int row, int columnId) const;
    /** What the dialog's answer runs: it keeps the row, the PID and the text
        at opening, and does nothing once the panel or the window is gone. */
    std::function<void (int)> makeSetDialogCallback (int row, int columnId, juce::AlertWindow* window);
    /** Shows the dialog, modal and asynchronous; it deletes itself. */
    void showSetDialog (int row, int columnId);

    /** The controller's step, then the status line. */
    void tick();
    void updateStatus();

    void resized() override;
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool rowIsSelected) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent&) override;
    void timerCallback() override       { tick(); }

    static const juce::Colour evenRowColour, oddRowColour, selectedRowColour;

private:
    void build();
    void rdmTableChanged() override;
    void rdmColumnsChanged() override;

    void handleSetDialogResult (int result, const SetRequest& request, juce::AlertWindow* window);

    std::unique_ptr<RDMController> ownController;
    RDMController* controller = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RDMManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RDMManager)
};
