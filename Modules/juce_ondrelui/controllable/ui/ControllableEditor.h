#pragma once

namespace juce
{

/** The inspector row of a controllable: its name on the left, its own widget
    on the right, and the remove button and enable toggle when every edited
    controllable allows them. It edits the controllable with its selected
    equivalents. */
class ControllableEditor : public InspectableEditor,
                           public Button::Listener,
                           public Controllable::AsyncListener,
                           public DragAndDropContainer,
                           public Label::Listener
{
public:
    ControllableEditor (Array<Controllable*> controllables, bool isRoot);
    ~ControllableEditor() override;

    Array<WeakReference<Controllable>> controllables;
    WeakReference<Controllable> controllable;
    Label label { "Label" };
    std::unique_ptr<ControllableUI> ui;
    std::unique_ptr<ImageButton> removeButton;
    std::unique_ptr<ImageButton> enableButton;
    int baseHeight = 0;
    int subContentHeight = 0;
    int labelWidth = 160;
    int minWidgetWidth = 100;
    bool labelVisible = true;
    /** Dragging the label more than 30 pixels starts a drag of the controllable
        ({"type": its type, "dataType": "Controllable"}): dashboards and recorders take it. */
    bool dragEnabled = true;
    static constexpr int dragThreshold = 30;

    void mouseDown (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void resized() override;

    virtual void rebuildUI (bool resizeAfter);
    virtual void placeExtraComponents (Rectangle<int>&) {}

    void buttonClicked (Button* b) override;
    void labelTextChanged (Label* l) override;
    void newMessage (const Controllable::ControllableEvent& e) override;

protected:
    bool allEnabled() const;

private:
    JUCE_DECLARE_NON_COPYABLE (ControllableEditor)
};

} // namespace juce
