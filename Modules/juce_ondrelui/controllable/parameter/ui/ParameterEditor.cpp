/*
 * Builds a parameter's inspector row and, below its widget, an optional second row chosen by
 * control mode: the reference target, the expression text or the animation curve.
 * refreshControlModeUI tears the second row down, rebuilds it and sets baseHeight and
 * subContentHeight, from which resized places the row in the bottom strip. It runs from the
 * constructor, on a queued control mode event and when the widget's height changes. The two labels
 * are held by unique_ptr, while the reference and animation rows are plain children found by id
 * and deleted by hand.
 */
#include <juce_ondrelui/automation/ui/ParameterAutomationEditor.h>

namespace juce
{

namespace
{
    // The sub-rows are children found by their ids, so the editor's class stays as it is.
    const char* const referenceRowID = "referenceUI";
    const char* const automationRowID = "automationEditor";

    /** The animation row. The parameter destroys its animation as soon as it
        has told its listeners of a new control mode, and the curve's editor
        has a worker reading that curve: the row drops the editor when told,
        before the editor's own queued event comes. */
    struct AnimationRow : public Component,
                          public ParameterListener
    {
        explicit AnimationRow (Parameter* p)
            : parameter (p),
              editor (std::make_unique<ParameterAutomationEditor> (p->getAutomation()))
        {
            setComponentID (automationRowID);
            addAndMakeVisible (editor.get());
            p->addParameterListener (this);
        }

        ~AnimationRow() override
        {
            if (auto* p = parameter.get(); p != nullptr && ! p->isBeingDestroyed)
                p->removeParameterListener (this);
        }

        void onParameterControlModeChanged (Parameter*) override
        {
            if (MessageManager::existsAndIsCurrentThread())
                editor.reset();
        }

        void resized() override
        {
            // The editor is gone between a control mode change and the deletion of this row, so a
            // layout in that interval must accept an empty row.
            if (editor != nullptr)
                editor->setBounds (getLocalBounds());
        }

        WeakReference<Parameter> parameter;
        std::unique_ptr<ParameterAutomationEditor> editor;
    };

    // A JUCE parent does not own its children, so the child has to be deleted here. An id with no
    // child does nothing, which lets refreshControlModeUI clear both rows without knowing which
    // one was shown.
    void deleteChildWithID (Component& parent, const char* id)
    {
        if (auto* old = parent.findChildWithID (id))
        {
            parent.removeChildComponent (old);
            delete old;
        }
    }
}

ParameterEditor::ParameterEditor (Array<Parameter*> list, bool root)
    : ControllableEditor (asBaseClassArray<Controllable> (list), root),
      parameter (list.isEmpty() ? nullptr : list.getFirst())
{
    for (auto* p : list)
        parameters.add (p);

    auto* p = parameter.get();
    // Baseline for newMessage, which compares later range events with it.
    lastHasRange = p != nullptr && p->hasRange();
    updateLabelFont();

    if (p != nullptr && ! p->isBeingDestroyed)
        p->addAsyncParameterListener (this);

    // During construction a virtual call runs this class's version, so a subclass override does
    // not take part in this first build.
    refreshControlModeUI();
}

ParameterEditor::~ParameterEditor()
{
    if (auto* p = parameter.get(); p != nullptr && ! p->isBeingDestroyed)
        p->removeAsyncParameterListener (this);
    expressionLabel.reset();
    equalsLabel.reset();
    // The base destructor would only detach these rows. When a row is absent the lookup gives
    // null, and deleting null does nothing.
    delete findChildWithID (automationRowID);
    delete findChildWithID (referenceRowID);
}

void ParameterEditor::updateLabelFont()
{
    auto* p = parameter.get();
    if (p == nullptr || ui == nullptr || ! ui->canBeEdited (true))
        return;

    label.setFont (label.getFont().withStyle (p->valueOverridden ? Font::bold : Font::plain));
}

void ParameterEditor::refreshControlModeUI()
{
    auto* p = parameter.get();
    if (p == nullptr || inspectable == nullptr)
        return;

    // A widget that has no height yet counts as one standard row.
    baseHeight = ui != nullptr && ui->getHeight() > 0 ? ui->getHeight() : UISizes::rowHeight();
    subContentHeight = 0;

    if (expressionLabel != nullptr)
        expressionLabel->removeListener (this);
    expressionLabel.reset();
    equalsLabel.reset();
    deleteChildWithID (*this, automationRowID);
    deleteChildWithID (*this, referenceRowID);

    // A reference without a target, or an automation mode without a curve, adds no row:
    // subContentHeight stays 0 and the editor keeps the widget's height.
    if (p->controlMode == Parameter::REFERENCE && p->getReferenceTarget() != nullptr)
    {
        auto* referenceUI = p->getReferenceTarget()->createTargetUI();
        referenceUI->setComponentID (referenceRowID);
        addAndMakeVisible (referenceUI);
        subContentHeight = 18;
    }
    else if (p->controlMode == Parameter::EXPRESSION)
    {
        equalsLabel = std::make_unique<Label> (String(), "=");
        equalsLabel->setJustificationType (Justification::topLeft);
        equalsLabel->setColour (Label::textColourId, Colour (0xFF999999));
        addAndMakeVisible (equalsLabel.get());

        expressionLabel = std::make_unique<Label> (String(), p->getExpressionText());
        expressionLabel->addListener (this);
        // A single click opens the text for editing, and losing the focus keeps what was typed.
        expressionLabel->setEditable (true, false, false);
        expressionLabel->setJustificationType (Justification::topLeft);
        expressionLabel->setColour (Label::textColourId, Colour (0xFFFF922F));
        expressionLabel->setColour (Label::backgroundColourId, Colour (0xFF555555));
        expressionLabel->setColour (Label::backgroundWhenEditingColourId, Colour (0xFF000000));
        expressionLabel->setColour (Label::textWhenEditingColourId, Colour (0xFFFFFFFF));
        expressionLabel->setColour (CaretComponent::caretColourId, Colour (0xFFFFA500));
        addAndMakeVisible (expressionLabel.get());
        subContentHeight = 18;
    }
    else if (p->controlMode == Parameter::AUTOMATION && p->getAutomation() != nullptr)
    {
        addAndMakeVisible (new AnimationRow (p));
        subContentHeight = 100;
    }

    // setSize calls resized only when the size changes. Switching from a reference to an
    // expression keeps the same height, so the new children would get no bounds without the direct
    // call.
    const int newHeight = baseHeight + subContentHeight;
    if (newHeight != getHeight())
        setSize (getWidth(), newHeight);
    else
        resized();
}

void ParameterEditor::resized()
{
    ControllableEditor::resized();

    auto* p = parameter.get();
    if (p == nullptr || p->controlMode == Parameter::MANUAL)
        return;

    const int w = getWidth(), h = getHeight();
    // With a widget 16 high and an expression row, h is 16 + 18 = 34, hs is 16 and y is 18, which
    // leaves a gap of 2 under the widget. The outer jmax turns the -2 of an absent row into 0.
    const int hs = jmax (0, jmin (h, subContentHeight - 2));
    const int y = h - hs;

    if (auto* referenceUI = findChildWithID (referenceRowID))
        referenceUI->setBounds (0, y, w, hs);
    if (auto* automationRow = findChildWithID (automationRowID))
        automationRow->setBounds (0, y, w, hs);
    if (expressionLabel == nullptr)
        return;

    // Both labels are created and reset together, so the null test on expressionLabel covers
    // equalsLabel too.
    const int e = jmin (w, 60);
    equalsLabel->setBounds (0, y, e, hs);
    expressionLabel->setBounds (e, y, w - e, hs);
}

void ParameterEditor::childBoundsChanged (Component* child)
{
    // Comparing with baseHeight ignores moves and width changes, and stops the layout started by
    // refreshControlModeUI from rebuilding again once the height is recorded.
    if (ui != nullptr && child == ui.get() && ui->getHeight() != baseHeight)
        refreshControlModeUI();
}

void ParameterEditor::labelTextChanged (Label* l)
{
    if (l != expressionLabel.get())
    {
        ControllableEditor::labelTextChanged (l);
        return;
    }

    // Read once: an expression set may rebuild the editor holding this label.
    const String expression = l->getText();
    if (auto* p = parameter.get(); p != nullptr && inspectable != nullptr)
        for (auto* e : p->getSelectedEquivalentParameters())
            if (! e->controlModeLocked)
                e->setControlExpression (expression);
}

void ParameterEditor::newMessage (const Parameter::ParameterEvent& e)
{
    auto* p = parameter.get();
    if (p == nullptr)
        return;

    updateLabelFont();

    // Only gaining or losing a range counts: going from 0 : 1 to 0 : 5 keeps the widget. The flag
    // is stored before rebuildUI so that later events compare with the new state.
    if (e.type == Parameter::ParameterEvent::RANGE_CHANGED && p->hasRange() != lastHasRange && p->editorRebuildsOnRange)
    {
        lastHasRange = p->hasRange();
        rebuildUI (true);
    }
    else if (e.type == Parameter::ParameterEvent::CONTROL_MODE_CHANGED)
    {
        refreshControlModeUI();
    }
}

} // namespace juce
