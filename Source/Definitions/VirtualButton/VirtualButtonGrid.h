#pragma once

#include "Definitions/Common/PagedSurfaceGrid.h"
#include <unordered_map>

class LVEngine;
class VirtualButton;

/** The paged grid of virtual buttons: "Page -", the page label and "Page +"
    above "Button cols" x "Button rows" cells, each showing the button placed
    on the current page (or page 0) at its row and column, coloured by its
    status. Made by the engine at start-up, headless too, and shown by the
    "Virtual buttons grid" panel, which does not own it.

    Threads: cells, pages and cellToButton live on the message thread; a call
    of initCells, goToPage, rebuildPage or updateButtons from another thread
    is posted there. The current page is read from any thread. */
class VirtualButtonGrid : public PagedSurfaceGridOf<VirtualButtonGrid>
{
public:
    VirtualButtonGrid();
    ~VirtualButtonGrid() override;

    LUMIVAR_DECLARE_SINGLETON (VirtualButtonGrid)

    /** Set by the engine; initCells does nothing without it. */
    LVEngine* engine = nullptr;

    /** The most cells built, whatever the settings ask. */
    static constexpr int maxCells = 10000;

    /** Row after row; cell number n (from 1) is row (n - 1) / colCount + 1, column (n - 1) % colCount + 1. */
    juce::OwnedArray<juce::TextButton> cellButtons;
    int rowCount = 1, colCount = 1;

    /** Recreates the cells from "Button cols" and "Button rows", then rebuilds the page. */
    void initCells();
    /** Shows page (1 at least), moving the controllers' current-page feedback with it. */
    void goToPage (int page) override;
    /** Page 1 rebuilt, without feedback (a project loads). */
    void showFirstPage();
    /** Refills the cells of the current page (the first button in list order keeps a cell). */
    void rebuildPage();
    /** Every shown button's status and feedback, and the cells' colours. */
    void updateButtons (bool forceStatusFeedback);
    /** Clears every cell's "/virtbutton/0/c/r" (0, then ""); unless clearOnly, every button resends. */
    void resendFeedback (bool clearOnly);

    /** The button shown on cell n (from 1); with create, a new one placed there
        when the cell is empty. Null for a number outside the cells. */
    VirtualButton* getButtonAtCell (int cellNumber, bool create);
    void deleteButtonAtCell (int cellNumber);
    /** The button cell index (from 0) shows, or null. */
    VirtualButton* getButtonShownAt (int cellIndex) const;

    /** A button leaves the project: no cell shows it any more (message thread). */
    void forgetButton (VirtualButton* button);

    /** The colour of a cell: the button's custom colour, else its status's. */
    static juce::Colour getCellColour (VirtualButton* button, int status);
    /** A playback button's colour for its status (no target: status 0); the fader grid's too. */
    static juce::Colour getStatusColour (int status);

    /** The integer layout of a w x h grid. */
    struct Layout
    {
        int cellWidth, rowHeight, pageButtonWidth;
        juce::Rectangle<int> pageMinus, pageDisplay, pagePlus;
        juce::Rectangle<int> cell (int index, int cols) const;
    };
    static Layout computeLayout (int width, int height, int cols, int rows);

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** A cell's press: the button's, or a target word while the programmer awaits one. */
    void pressCell (int cellIndex);
    void releaseCell (int cellIndex);
    void pressCellButton (juce::Button* b) override;
    void releaseCellButton (juce::Button* b) override;

private:
    std::unordered_map<juce::Button*, VirtualButton*> cellToButton;

    /** Columns and rows within maxCells, with one warning when the settings ask more. */
    void readCellCounts();
    int cellIndexOf (juce::Button* b) const;
    bool isCellButton (juce::Button* b) const override    { return cellIndexOf (b) >= 0; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualButtonGrid)
};
