#pragma once

namespace juce
{

/** A target parameter as a target button that opens a chooser of the tree,
    then the target's name or one button per parent container that reopens the
    chooser at that level, and, when the parameter has a learn check, a "Learn"
    toggle that makes the next matching controllable that changes the target. */
class TargetParameterUI : public ParameterUI,
                          public Button::Listener,
                          public ControllableContainer::AsyncContainerListener
{
public:
    TargetParameterUI (Array<TargetParameter*> parameters, const String& noTargetText = "[Click to select an element]");
    ~TargetParameterUI() override;

    String noTargetText;
    Label label;
    std::unique_ptr<ImageButton> targetButton;

    Array<TargetParameter*> targetParameters;
    TargetParameter* targetParameter;

    std::unique_ptr<BoolParameter> learnParam;
    std::unique_ptr<BoolToggleUI> learnUI;

    std::unique_ptr<ControllableChooserPopupMenu> controllableChooser;
    std::unique_ptr<ContainerChooserPopupMenu> containerChooser;

    bool useCustomShowFullAddress = false, customShowFullAddress = false;
    bool useCustomShowParentName = false, customShowParentName = false;
    int customParentLabelLevel = -1;
    bool useCustomShowLearnButton = false, customShowLearnButton = false;

    /** A path button: it holds the container the chooser reopens above. */
    struct PathButton : public TextButton
    {
        PathButton (const String& text, ControllableContainer* c);
        WeakReference<ControllableContainer> container;
    };
    OwnedArray<PathButton> parentButtons;

    void paint (Graphics& g) override;
    void resized() override;
    void mouseDownInternal (const MouseEvent& e) override;
    void refreshStateInternal() override;
    void valueChanged (const var&) override;

    /** Rebuilds the text and the path buttons from the present target. */
    void updateLabel();
    /** Opens the chooser below startFrom (null: the root); nothing while disabled. */
    void showPopupAndGetTarget (ControllableContainer* startFrom = nullptr);

    /** What the choosers hand back: applied with undo on the selection; null changes nothing. */
    void controllableChosen (Controllable* c);
    void containerChosen (ControllableContainer* c);

    /** The chooser's depth limit below startFrom for the parameter's search level. */
    static int maxLevelBelow (int searchLevel, ControllableContainer* root, ControllableContainer* startFrom);

    /** The framework's target picture: a ring round a dot. */
    static Image createTargetImage();

    void buttonClicked (Button* b) override;
    void newMessage (const Parameter::ParameterEvent& e) override;
    void newMessage (const ContainerAsyncEvent& e) override;
    using ParameterUI::newMessage;

private:
    ControllableContainer* rootForChooser() const;
    void setLearning (bool learn);
    WeakReference<ControllableContainer> learningRoot;

    JUCE_DECLARE_NON_COPYABLE (TargetParameterUI)
};

} // namespace juce
