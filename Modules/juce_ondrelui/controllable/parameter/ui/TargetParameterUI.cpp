/*
 * Shows what a target parameter points at and lets the user pick another target through a chooser
 * or by learning. updateLabel is the hub: it turns the current target into one label or a row of
 * path buttons and ends in resized(). Clicks lead to showPopupAndGetTarget, whose choosers answer
 * to controllableChosen or containerChosen; these only set the parameter, and valueChanged then
 * rebuilds the display. Learning takes another route: the toggle's event makes setLearning listen
 * to the root container, and the first fitting feedback event sets the target.
 */
namespace juce
{

TargetParameterUI::PathButton::PathButton (const String& text, ControllableContainer* c)
    : TextButton (text), container (c)
{
    setColour (TextButton::buttonColourId, Colour::fromFloatRGBA (0.4f, 0.4f, 0.4f, 0.3f));
    setColour (TextButton::buttonOnColourId, Colour (0xFF666666));
}

Image TargetParameterUI::createTargetImage()
{
    // The ring spans 4 to 28 and the dot 12 to 20, so both are centred on 16 in the 32-pixel
    // square.
    Image image (Image::ARGB, 32, 32, true);
    Graphics g (image);
    g.setColour (Colours::white.withAlpha (0.9f));
    g.drawEllipse (4.0f, 4.0f, 24.0f, 24.0f, 3.0f);
    g.fillEllipse (12.0f, 12.0f, 8.0f, 8.0f);
    return image;
}

TargetParameterUI::TargetParameterUI (Array<TargetParameter*> list, const String& text)
    : ParameterUI (asBaseClassArray<Parameter> (list), -1),
      noTargetText (text),
      targetParameters (list),
      targetParameter (list.isEmpty() ? nullptr : list.getFirst())
{
    setInterceptsMouseClicks (true, true);
    // paint() brightens the background under the mouse, so entering and leaving must cause a
    // repaint.
    setRepaintsOnMouseActivity (true);
    showEditWindowOnDoubleClick = false;

    targetButton.reset (AssetManager::createImageButton (createTargetImage()));

    // Without a controllableCheck there is nothing to learn with, so learnParam and learnUI stay
    // null; the other methods test them for that reason.
    if (targetParameter != nullptr && targetParameter->controllableCheck != nullptr)
    {
        learnParam = std::make_unique<BoolParameter> ("Learn", "When this parameter is on, any parameter that changes will be auto assigned to this target", false);
        learnParam->addAsyncParameterListener (this);
        learnUI.reset (learnParam->createImageToggle (Image(), Image()));
        addAndMakeVisible (learnUI.get());
    }

    addAndMakeVisible (targetButton.get());
    targetButton->addListener (this);

    label.setFont (Font (14.0f));
    label.setInterceptsMouseClicks (false, false);
    // Shown or hidden as the path says: over path buttons it would hide them.
    addChildComponent (label);
    updateLabel();
}

TargetParameterUI::~TargetParameterUI()
{
    // Listeners come off while their sources still exist: first the root container, then
    // learnParam. The toggle goes before learnParam because it displays that parameter.
    setLearning (false);
    parentButtons.clear();
    controllableChooser.reset();
    containerChooser.reset();
    learnUI.reset();
    if (learnParam != nullptr)
        learnParam->removeAsyncParameterListener (this);
    learnParam.reset();
    targetButton.reset();
}

void TargetParameterUI::updateLabel()
{
    // The old buttons go before the null test below, so a widget whose parameter is gone keeps no
    // path buttons.
    for (auto* b : parentButtons)
        removeChildComponent (b);
    parentButtons.clear();

    if (parameter == nullptr || targetParameter == nullptr)
        return;

    // targetParameter is a plain pointer that never turns null by itself, so the test of parameter
    // above is what guards its use.
    auto* tp = targetParameter;
    const bool readOnly = tp->feedbackOnly || forceFeedbackOnly;
    const bool showFullAddress = useCustomShowFullAddress ? customShowFullAddress : tp->showFullAddress;
    const bool showParentName = useCustomShowParentName ? customShowParentName : tp->showParentName;
    const int labelLevel = customParentLabelLevel >= 0 ? customParentLabelLevel : tp->targetLabelLevel;
    // One override on this widget is enough to bypass the parameter's own label functions, which
    // would otherwise take precedence over the address and the path.
    const bool custom = useCustomShowFullAddress || useCustomShowParentName || customParentLabelLevel >= 0;

    String text;
    auto* root = tp->rootContainer.get();

    // The target's parents, nearest first, as the path shows them.
    auto buildPath = [&] (const String& targetName, ControllableContainer* directParent)
    {
        if (showParentName)
        {
            int visited = 0;
            // The walk stops at the root or at a container without a parent, and neither is shown.
            // Since visited starts at 0 and is compared with <=, level 0 shows one parent and
            // level 1 shows two: for t inside B inside A, level 1 gives "A > B > t".
            for (auto* p = directParent; p != nullptr && p != root && p->parentContainer != nullptr && visited <= labelLevel;
                 p = p->parentContainer.get())
            {
                // A skipped container does not count towards the level, so the walk goes one
                // container further up instead.
                if (p->skipInTargetLabel)
                    continue;
                text = p->niceName + " > " + text;
                // The walk goes outwards from the target, so inserting at the front puts the
                // outermost parent leftmost. A read-only widget gets no buttons, only the text.
                if (! readOnly)
                    parentButtons.insert (0, new PathButton (p->niceName + " >", p));
                ++visited;
            }
        }
        if (! readOnly)
            parentButtons.add (new PathButton (targetName, directParent));
        text += targetName;
    };

    if (tp->targetType == TargetParameter::CONTAINER)
    {
        if (auto* c = tp->targetContainer.get())
        {
            if (! custom && tp->customContainerLabel != nullptr)
                text = tp->customContainerLabel (c);
            else if (showFullAddress)
                text = c->getControlAddress();
            else
                buildPath (c->niceName, c->parentContainer.get());
        }
    }
    else if (auto* c = tp->target.get())
    {
        if (! custom && tp->customControllableLabel != nullptr)
            text = tp->customControllableLabel (c);
        else if (showFullAddress)
            text = c->getControlAddress();
        else
            buildPath (c->niceName, c->parentContainer.get());
    }

    if (parentButtons.isEmpty())
    {
        // No text means the target did not resolve. The stored string, or else the ghost value, is
        // shown behind "### " so that the lost target can still be identified; only when both are
        // empty does noTargetText appear.
        if (text.isEmpty())
        {
            const auto stored = tp->stringValue();
            text = stored.isNotEmpty() ? "### " + stored
                 : tp->ghostValue.isNotEmpty() ? "### " + tp->ghostValue
                 : noTargetText;
        }
        label.setVisible (true);
    }
    else
    {
        // Buttons exist only when the widget is not read-only, so this hides the label behind
        // them. mouseDownInternal relies on that visibility too.
        label.setVisible (readOnly);
    }

    label.setText (text, dontSendNotification);
    for (auto* b : parentButtons)
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }
    // New buttons have no bounds yet and the label may have changed visibility, so the layout has
    // to run again.
    resized();
}

void TargetParameterUI::resized()
{
    int w = getWidth();
    const int h = getHeight();

    // The learn toggle takes its room on the right first, then the target button a square on the
    // left. At 200 by 20 with the toggle shown, the toggle starts at 150, w drops to 148, the
    // target button is 14 by 14 and the label gets x 22 and width 126. The jmin and jmax calls
    // keep widths from going negative in a narrow widget.
    if (learnUI != nullptr && learnUI->isVisible())
    {
        const int lw = jmin (w, 50);
        learnUI->setBounds (w - lw, 0, lw, h);
        w -= lw;
        w -= jmin (w, 2);
    }

    const int s = jmin (w, h);
    targetButton->setBounds (3, 3, jmax (0, s - 6), jmax (0, h - 6));

    int x = s + jmin (w - s, 2);
    const int r = w - x;

    if (label.isVisible())
    {
        label.setBounds (x, 2, r, h - 4);
        return;
    }

    for (auto* b : parentButtons)
    {
        const int bw = jmin (r, 80);
        b->setBounds (x, 0, bw, h);
        x += bw + jmin (2, jmax (0, r - bw));
    }
}

void TargetParameterUI::paint (Graphics& g)
{
    if (parameter == nullptr || targetParameter == nullptr)
        return;

    const bool hasTarget = targetParameter->target != nullptr || targetParameter->targetContainer != nullptr;
    const bool editable = canBeEdited (true);
    // Green marks a target that can be changed here, blue a target that is read-only, grey no
    // target at all.
    Colour c = hasTarget ? (editable ? Colour (0xFF99FF66) : Colour (0xFF18B5EF)) : Colour (0xFF666666);
    if (isMouseOver (false) && editable)
        c = c.brighter (0.4f);

    g.setGradientFill (ColourGradient (c, getWidth() * 0.5f, getHeight() * 0.5f, c.darker (0.4f), 2.0f, 2.0f, true));
    g.fillRoundedRectangle (targetButton->getBounds().expanded (2).toFloat(), 6.0f);
}

ControllableContainer* TargetParameterUI::rootForChooser() const
{
    if (targetParameter == nullptr)
        return nullptr;
    if (auto* r = targetParameter->rootContainer.get())
        return r;
    return Engine::mainEngine;
}

int TargetParameterUI::maxLevelBelow (int searchLevel, ControllableContainer* root, ControllableContainer* startFrom)
{
    if (searchLevel < 0)
        return -1;
    int depth = 0;
    // Each step from startFrom up to the root uses up one level, so reopening lower down does not
    // reach deeper than opening at the root. With a search level of 5 and a start two containers
    // below the root, 3 remain. A negative level is passed on as -1, and a used-up one stops at 0.
    for (auto* c = startFrom; c != nullptr && c != root; c = c->parentContainer.get())
        ++depth;
    return jmax (0, searchLevel - depth);
}

void TargetParameterUI::showPopupAndGetTarget (ControllableContainer* startFrom)
{
    if (parameter == nullptr || targetParameter == nullptr || ! parameter->enabled)
        return;

    auto* tp = targetParameter;
    auto* root = rootForChooser();
    if (startFrom == nullptr)
        startFrom = root;
    const int maxLevel = maxLevelBelow (tp->searchLevel, root, startFrom);
    // The choice arrives in a callback, by which time this widget may have been deleted; the safe
    // pointer then yields null and the choice is dropped.
    Component::SafePointer<TargetParameterUI> self (this);

    if (tp->targetType == TargetParameter::CONTROLLABLE)
    {
        auto onChosen = [self] (Controllable* c)
        {
            if (auto* ui = self.getComponent())
                ui->controllableChosen (c);
        };
        if (tp->customControllableChooser != nullptr)
        {
            tp->customControllableChooser (tp->allowedTypes, tp->excludedTypes, startFrom, onChosen);
            return;
        }
        // Held in a member, the chooser outlives this call; the next opening replaces it.
        controllableChooser = std::make_unique<ControllableChooserPopupMenu> (startFrom, 0, maxLevel, tp->allowedTypes, tp->excludedTypes,
                                                                             tp->controllableFilter.asFunction(), tp->target.get());
        controllableChooser->showAndGetControllable (onChosen);
    }
    else
    {
        auto onChosen = [self] (ControllableContainer* c)
        {
            if (auto* ui = self.getComponent())
                ui->containerChosen (c);
        };
        if (tp->customContainerChooser != nullptr)
        {
            tp->customContainerChooser (startFrom, onChosen);
            return;
        }
        containerChooser = std::make_unique<ContainerChooserPopupMenu> (startFrom, maxLevel, tp->containerFilter.asFunction(), tp->allowedTypes,
                                                                       tp->excludedTypes, tp->searchLevel != 0, tp->targetContainer.get());
        containerChooser->showAndGetContainer (onChosen);
    }
}

void TargetParameterUI::controllableChosen (Controllable* c)
{
    // The parameter is tested again because it may have gone between opening the chooser and
    // choosing.
    if (c != nullptr && parameter != nullptr && targetParameter != nullptr)
        targetParameter->setTargetControllable (c, true, true);
}

void TargetParameterUI::containerChosen (ControllableContainer* c)
{
    if (c != nullptr && parameter != nullptr && targetParameter != nullptr)
        targetParameter->setTargetContainer (c, true, true);
}

void TargetParameterUI::mouseDownInternal (const MouseEvent& e)
{
    // The label lets clicks through, so a click on the text lands here. With path buttons showing,
    // the label is hidden and the bare area between them opens nothing.
    if (e.eventComponent == this && e.mods.isLeftButtonDown() && ! e.mods.isRightButtonDown()
        && canBeEdited (true) && label.isVisible())
        showPopupAndGetTarget (nullptr);
}

void TargetParameterUI::buttonClicked (Button* b)
{
    if (b == targetButton.get())
    {
        showPopupAndGetTarget (nullptr);
        return;
    }

    for (auto* pb : parentButtons)
    {
        if (pb != b)
            continue;
        ControllableContainer* start = nullptr;
        // Starting one container above the button's own lets the user swap that container for a
        // sibling: with B inside A, the button "B >" opens the chooser at A.
        if (auto* c = pb->container.get())
            start = c->parentContainer.get();
        // The button's container may have been deleted or have no parent. The target's own parent
        // is tried next, and a start that is still null makes the chooser open at the root.
        if (start == nullptr && targetParameter != nullptr && parameter != nullptr)
        {
            if (auto* t = targetParameter->target.get())
                start = t->parentContainer.get();
            else if (auto* tc = targetParameter->targetContainer.get())
                start = tc->parentContainer.get();
        }
        showPopupAndGetTarget (start);
        return;
    }
}

void TargetParameterUI::setLearning (bool learn)
{
    // Leaving the old root first means a repeated call never registers twice. The root is
    // remembered because rootForChooser() could give another container by the time learning stops;
    // the weak reference covers a root deleted meanwhile.
    if (auto* r = learningRoot.get())
        r->removeAsyncContainerListener (this);
    learningRoot = nullptr;

    if (learn && parameter != nullptr && targetParameter != nullptr)
        if ((learningRoot = rootForChooser()) != nullptr)
            learningRoot->addAsyncContainerListener (this);
}

void TargetParameterUI::newMessage (const Parameter::ParameterEvent& e)
{
    if (learnParam != nullptr && e.parameter == learnParam.get())
    {
        // The toggle's events end here, since the base class handles those of the displayed
        // parameter.
        if (e.type == Parameter::ParameterEvent::VALUE_CHANGED)
            setLearning (learnParam->boolValue());
        return;
    }
    ParameterUI::newMessage (e);
}

void TargetParameterUI::newMessage (const ContainerAsyncEvent& e)
{
    if (e.type != ContainerAsyncEvent::CONTROLLABLE_FEEDBACK_UPDATE || learnParam == nullptr || ! learnParam->boolValue()
        || parameter == nullptr || targetParameter == nullptr)
        return;

    auto* c = e.targetControllable.get();
    auto* tp = targetParameter;
    // Feedback from the current target, from this parameter or from the learn toggle must not
    // count as a choice.
    if (c == nullptr || c == tp->target.get() || c == tp || c == learnParam.get())
        return;
    const auto type = c->getTypeString();
    // An excluded type loses even if it is also allowed, and an empty allowed list admits every
    // type that is not excluded.
    if (tp->excludedTypes.contains (type) || (! tp->allowedTypes.isEmpty() && ! tp->allowedTypes.contains (type)))
        return;
    if (tp->controllableCheck == nullptr || ! tp->controllableCheck (c))
        return;

    // Learning goes off before the target is set. The listener is only removed when the toggle's
    // event arrives, and until then the boolValue() test above turns away further feedback.
    learnParam->setValue (false);
    tp->setTargetControllable (c, true, true);
}

void TargetParameterUI::valueChanged (const var&)
{
    // A target set by other means, such as the chooser, ends learning as well.
    if (learnParam != nullptr)
        learnParam->setValue (false);
    updateLabel();
    repaint();
}

void TargetParameterUI::refreshStateInternal()
{
    label.setFont (Font (customTextSize > 0 ? (float) customTextSize : 14.0f));
    // The toggle's visibility must be settled before updateLabel(), whose layout reserves room
    // only for a visible toggle.
    if (learnUI != nullptr)
        learnUI->setVisible (useCustomShowLearnButton ? customShowLearnButton : true);
    updateLabel();
}

} // namespace juce
