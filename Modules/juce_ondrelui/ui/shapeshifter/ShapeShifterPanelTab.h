#pragma once

namespace juce
{

/** The tab of one content in a panel header: its name and a close button. */
class ShapeShifterPanelTab : public Component,
                             public Button::Listener,
                             public ShapeShifterContent::ContentNotifier::Listener
{
public:
    explicit ShapeShifterPanelTab (ShapeShifterContent* content);
    ~ShapeShifterPanelTab() override;

    class TabListener
    {
    public:
        virtual ~TabListener() = default;
        virtual void askForRemoveTab (ShapeShifterPanelTab*) {}
        virtual void tabNameChanged (ShapeShifterPanelTab*) {}
    };

    ShapeShifterContent* content;
    Label panelLabel;
    std::unique_ptr<ImageButton> closeButton;
    bool selected = false;

    void setSelected (bool value);
    void clearContent();
    int getLabelWidth() const;

    void paint (Graphics& g) override;
    void resized() override;
    void buttonClicked (Button*) override;
    /** The temporary full view of this tab's content, or back from it. */
    void mouseDoubleClick (const MouseEvent& e) override;
    /** The label's font, when it differs; true when it changed. */
    bool setLabelFont (const Font& font);
    void newMessage (const ShapeShifterContent::ShapeShifterContentEvent& e) override;

    void addShapeShifterTabListener (TabListener* l)      { tabListeners.add (l); }
    void removeShapeShifterTabListener (TabListener* l)   { tabListeners.remove (l); }

private:
    ListenerList<TabListener, Array<TabListener*, CriticalSection>> tabListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeShifterPanelTab)
};

} // namespace juce
