#pragma once

namespace juce
{

/** The tab bar of a panel. A press on a tab selects it; dragging a tab
    sideways reorders it, up or down tears it off; dragging the bar itself
    drags the whole panel. Tabs that do not fit are hidden behind an arrow
    at the right end whose menu lists every tab; the selected tab always
    keeps a place in the bar. */
class ShapeShifterPanelHeader : public Component,
                                public ShapeShifterPanelTab::TabListener
{
public:
    ShapeShifterPanelHeader();
    ~ShapeShifterPanelHeader() override;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tabDrag (ShapeShifterPanelTab* tab, const MouseEvent& e) = 0;
        virtual void tabMove (ShapeShifterPanelTab* tab, int newIndex) = 0;
        virtual void tabSelect (ShapeShifterPanelTab* tab) = 0;
        virtual void askForRemoveTab (ShapeShifterPanelTab* tab) = 0;
        virtual void headerDrag (const MouseEvent& e) = 0;
    };

    OwnedArray<ShapeShifterPanelTab> tabs;

    void addTab (ShapeShifterPanelTab* tab, int index = -1);
    ShapeShifterPanelTab* addTab (ShapeShifterContent* content);
    void removeTab (ShapeShifterPanelTab* tab, bool doDelete = true);
    ShapeShifterPanelTab* getTabForContent (ShapeShifterContent* content);
    void clear();

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;

    /** Distances from the press point that start a drag. */
    static constexpr int headerDragThreshold = 8;
    static constexpr int tabReorderThreshold = 8;
    static constexpr int tabTearOffThreshold = 12;
    void paint (Graphics& g) override;
    void resized() override;

    /** Arrow width at the right end when some tabs do not fit. */
    static constexpr int overflowButtonWidth = 18;

    /** Shown only while some tab does not fit. */
    Component* getOverflowButton() const        { return overflowButton.get(); }
    /** The menu of every tab, the selected one ticked; item i + 1 is tab i. */
    PopupMenu getOverflowMenu() const;
    /** Selects tab i as a press on it would. */
    void selectTabAt (int index);

    void askForRemoveTab (ShapeShifterPanelTab* tab) override;
    void tabNameChanged (ShapeShifterPanelTab*) override       { resized(); }

    void addHeaderListener (Listener* l)        { listeners.add (l); }
    void removeHeaderListener (Listener* l)     { listeners.remove (l); }

private:
    ListenerList<Listener, Array<Listener*, CriticalSection>> listeners;
    std::unique_ptr<Button> overflowButton;

    /** Which tabs the bar shows at this width, in order. */
    Array<bool> visibleTabsForWidth (int width) const;
    void showOverflowMenu();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterPanelHeader)
};

} // namespace juce
