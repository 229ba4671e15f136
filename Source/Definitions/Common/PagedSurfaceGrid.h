#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>
#include <functional>

class Programmer;

/** What the paged surfaces (the virtual buttons' and the fader columns'
    grids) share: "Page -", the page label and "Page +" above the cells, the
    current page, and how a cell button follows the pointer, or hands its
    number to the main programmer while an action awaits its object.

    Threads: the widgets live on the message thread; the current page is
    read from any thread. */
class PagedSurfaceGrid : public juce::Component,
                         protected juce::Button::Listener
{
public:
    ~PagedSurfaceGrid() override = default;

    juce::TextButton pageMinusButton { "Page -" }, pageDisplayButton { "Page 1" }, pagePlusButton { "Page +" };

    int getCurrentPage() const noexcept     { return currentPage.load(); }

    /** Shows page (1 at least), with the controllers' feedback. */
    virtual void goToPage (int page) = 0;

    /** A cell button pressed or released, by the pointer or a test. */
    virtual void pressCellButton (juce::Button* b) = 0;
    virtual void releaseCellButton (juce::Button* b) = 0;

    /** The page buttons' places in a grid w wide of cols columns cellWidth
        wide, on the top row (height high): a cell each, a third of the width
        each with fewer than three columns. */
    struct PageButtonsLayout
    {
        juce::Rectangle<int> pageMinus, pageDisplay, pagePlus;
    };
    static PageButtonsLayout layOutPageButtons (int w, int cols, int cellWidth, int height);

protected:
    PagedSurfaceGrid();

    std::atomic<int> currentPage { 1 };

    void setPageButtonBounds (const PageButtonsLayout& layout);
    /** The page label shows the current page. */
    void showPageNumber();

    /** True for a button of the grid's cells (not a page button). */
    virtual bool isCellButton (juce::Button* b) const = 0;

    /** The main programmer while its command line awaits an action's object, else null. */
    static Programmer* programmerAwaitingObject();
    /** True when the programmer's pending action takes an object of a type now. */
    static bool takesObject (Programmer& programmer);
    /** Types the object word and number into the programmer's line, then
        enter when the line can go. */
    static void typeObject (Programmer& programmer, const juce::String& word, int number);

    void buttonClicked (juce::Button* b) override;
    void buttonStateChanged (juce::Button* b) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PagedSurfaceGrid)
};

/** The jobs a grid singleton posts to the message thread. Grid derives from
    PagedSurfaceGridOf<Grid>. */
template <class Grid>
class PagedSurfaceGridOf : public PagedSurfaceGrid
{
public:
    /** Posts rebuildPage to the grid, if there is one when it runs. */
    static void postRebuildPage()
    {
        juce::MessageManager::callAsync ([]
        {
            if (auto* grid = Grid::getInstanceWithoutCreating())
                grid->rebuildPage();
        });
    }

protected:
    /** Posts job to the grid when called off the message thread; true when posted. */
    static bool postIfElsewhere (std::function<void (Grid&)> job)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            return false;
        juce::MessageManager::callAsync ([job = std::move (job)]
        {
            if (auto* grid = Grid::getInstanceWithoutCreating())
                job (*grid);
        });
        return true;
    }
};
