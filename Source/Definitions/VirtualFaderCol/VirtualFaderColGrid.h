#pragma once

#include "Definitions/Common/PagedSurfaceGrid.h"
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

class LVEngine;
class VirtualFaderCol;
class VirtualFaderElement;
class VirtualFaderSlider;
class VirtualFaderButton;

/** The paged surface of the virtual fader columns: "Page -", the page label
    and "Page +" above "Fader cols" columns, each of "Rotary number" rotaries,
    "Above button numbers" buttons, one fader "Fader Size" rows high and
    "Below button numbers" buttons, above the column's label. Each widget
    shows the element of the column placed on the current page (or page 0)
    at its column number; moves and presses reach that element, or hand the
    widget's number to the main programmer while an action awaits its object.

    Cells are numbered from 1 over the whole grid, column after column, and
    within a column rotaries, above buttons, fader, below buttons: the
    programmer's "virtualfaderelement" n names cell n.

    Made by the engine at start-up, headless too, and shown by the "Virtual
    faders grid" panel, which does not own it.

    Threads: widgets and maps live on the message thread; initCells,
    rebuildPage, updateFaders, updateButtons and goToPage called from another
    thread are posted there. The current page is read from any thread. */
class VirtualFaderColGrid : public PagedSurfaceGridOf<VirtualFaderColGrid>,
                            private juce::Slider::Listener
{
public:
    VirtualFaderColGrid();
    ~VirtualFaderColGrid() override;

    LUMIVAR_DECLARE_SINGLETON (VirtualFaderColGrid)

    /** Set by the engine; initCells does nothing without it. */
    LVEngine* engine = nullptr;

    /** The most cells built, whatever the settings ask. */
    static constexpr int maxCells = 10000;

    /** The widgets of one column, top to bottom. */
    struct Column
    {
        juce::OwnedArray<juce::Slider> rotaries;
        juce::OwnedArray<juce::Label> rotaryLabels;
        juce::OwnedArray<juce::TextButton> aboveButtons, belowButtons;
        std::unique_ptr<juce::Slider> fader;
        std::unique_ptr<juce::Label> faderLabel, columnLabel;
    };
    juce::OwnedArray<Column> columns;

    /** The dimensions built (within maxCells). */
    int numColumns = 1, numRotaries = 1, numAboveButtons = 1, faderSize = 1, numBelowButtons = 1;

    /** The grid's current page, or page 1 while there is no grid. Any thread. */
    static int getShownPage();

    /** Recreates every widget from the engine's five size settings, then rebuilds the page. */
    void initCells();
    /** Refills the widgets from the columns of the current page: a widget
        keeps the element of the first column in list order that fills it,
        the column label and columnsByNumber the last. */
    void rebuildPage();
    /** The faders and rotaries follow their targets' values; each element
        reports its value when forced or when it changed. */
    void updateFaders (bool force);
    /** Every column button recomputes its status; the cells take its colour. */
    void updateButtons (bool force);

    /** Shows page (1 at least): the page-0 feedback cleared before and after,
        the page rebuilt, then "/virtfaders/page". */
    void goToPage (int page) override;
    /** Page 1, its cells rebuilt, without feedback (a project loads). */
    void showFirstPage();
    /** 0, then "", on every page-0 address of the grid's columns, rotaries and buttons. */
    void clearFeedback();

    /** The elements shown on cell n (from 1); with create, made (with their
        column when missing) on the current page. Null for a cell of another
        kind or outside the grid. */
    VirtualFaderSlider* getSliderElement (int cellNumber, bool createIfMissing);
    VirtualFaderButton* getButtonElement (int cellNumber, bool createIfMissing);
    /** The column shown as number n on the current page, else a new one with
        the grid's numbers of elements; null outside 1 ... numColumns. */
    VirtualFaderCol* getOrCreateColumn (int columnNumber);
    /** The column shown as number n on the current page, or null. */
    VirtualFaderCol* getShownColumn (int columnNumber) const;
    /** Loads the element of fromCell's saved data into toCell's elements (made when missing). */
    void copyElement (int fromCell, int toCell);
    /** The element of the cell goes "disabled" with no custom text. */
    void clearElement (int cellNumber);
    /** Selects the column n of the current page, made when missing. */
    void selectColumn (int columnNumber);

    /** The column number holding cell n (from 1). */
    int columnOfCell (int cellNumber) const;
    int cellsPerColumn() const noexcept     { return numRotaries + numAboveButtons + 1 + numBelowButtons; }
    int getCellCount() const noexcept       { return (int) cellWidgets.size(); }
    /** The widget of cell index i (from 0), or null. */
    juce::Component* getCellWidget (int cellIndex) const;
    /** The element shown on a widget, or null. */
    VirtualFaderElement* getElementShownOn (juce::Component* widget) const;

    /** What the fader (rotary 0) or rotary n of column c of the shown page
        reads, empty without an element there. Any thread: elsewhere than the
        message thread it is the value the widget took at the last refresh. */
    std::optional<float> getShownSliderValue (int column, int rotary);

    /** An element or a column is being destroyed: no widget or number keeps it. */
    void forget (VirtualFaderElement* element);
    void forget (VirtualFaderCol* column);

    void paint (juce::Graphics&) override {}
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    void pressCellButton (juce::Button* b) override;
    void releaseCellButton (juce::Button* b) override;

private:
    /** Cell index -> widget; per widget, its cell index. */
    std::vector<juce::Component*> cellWidgets;
    std::unordered_map<juce::Component*, int> widgetToCell;
    std::unordered_map<juce::Slider*, VirtualFaderSlider*> sliderToElement;
    std::unordered_map<juce::Button*, VirtualFaderButton*> buttonToElement;
    std::map<int, VirtualFaderCol*> columnsByNumber;

    /** The slider values shown, by cell index, for readers on other threads. */
    struct ShownValues
    {
        int columns = 0, rotaries = 0, cellsPerColumn = 1, faderPosition = 0;
        std::vector<std::optional<float>> values;
    };
    juce::CriticalSection shownValuesLock;
    ShownValues shownValues;
    /** The cell index of column c's fader (rotary 0) or rotary n, -1 outside the grid. */
    static int sliderCellIndex (const ShownValues& dims, int column, int rotary);

    /** The five dimensions from the settings, within maxCells (one warning when cut). */
    void readDimensions();
    void createColumnWidgets (int columnNumber);
    void resetWidgets();
    void fillColumn (VirtualFaderCol& column, Column& widgets);

    /** The element shown on cell n's widget (a Widget, else null), or with
        createIfMissing the one make (column, place in the column) gives from
        the column shown there, made when missing. */
    template <class Widget, class Element, class Make>
    Element* elementOfCell (int cellNumber, bool createIfMissing, std::unordered_map<Widget*, Element*>& shown, Make&& make);

    int cellOf (juce::Component* widget) const;
    bool isCellButton (juce::Button* b) const override    { return cellOf (b) >= 0; }
    /** The main programmer's pending action takes the widget's number; false when none awaits it. */
    bool offerToProgrammer (juce::Component* widget, bool skipRepeat);

    void sliderValueChanged (juce::Slider* s) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderColGrid)
};
