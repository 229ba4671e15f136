/*
 * Shows the update news and turns the three answers into the callbacks onDownload and onClose.
 * While the dialog lives, a timer copies the download's progress parameter into progressValue,
 * which the progress bar reads.
 */
namespace juce
{

/** Copies "Progression" into the bar's value on the message thread. */
struct UpdateDialogWindow::ProgressFollower : public Timer
{
    explicit ProgressFollower (UpdateDialogWindow& d) : dialog (d) { startTimer (50); }
    void timerCallback() override
    {
        // The parameter is held weakly: once it is deleted the cast gives null and the bar stays
        // at its last value.
        if (auto* p = dynamic_cast<FloatParameter*> (dialog.progression.get()))
            dialog.progressValue = p->floatValue();
    }
    UpdateDialogWindow& dialog;
};

UpdateDialogWindow::UpdateDialogWindow (const String& message, const String& v, const String& changelog, FloatParameter* p)
    : version (v), progression (p)
{
    const Colour text (204, 204, 204);
    messageLabel.setText (message, dontSendNotification);
    messageLabel.setColour (Label::textColourId, text);
    addAndMakeVisible (messageLabel);

    changelogText.setMultiLine (true);
    changelogText.setReadOnly (true);
    changelogText.setColour (TextEditor::backgroundColourId, Colour (24, 24, 24));
    changelogText.setColour (TextEditor::textColourId, text);
    changelogText.setText (changelog, false);
    addAndMakeVisible (changelogText);

    // The bar keeps a reference to progressValue, which must therefore outlive it; the declaration
    // order in the class sees to that.
    progressBar = std::make_unique<ProgressBar> (progressValue);
    addAndMakeVisible (*progressBar);
    follower = std::make_unique<ProgressFollower> (*this);

    okButton.setButtonText ("Update to " + version);
    for (auto* b : { &okButton, &cancelButton, &skipButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    setSize (600, 600);
}

UpdateDialogWindow::~UpdateDialogWindow()
{
    follower.reset();
}

void UpdateDialogWindow::resized()
{
    // At 600 by 600 the inner area is 580 by 580. The message, buttons, bar and gaps take 148 of
    // the height, so the change log gets 432. The jmin calls keep each piece within what is left
    // of a small window.
    auto r = getLocalBounds().reduced (10);
    messageLabel.setBounds (r.removeFromTop (jmin (100, r.getHeight())));
    r.removeFromTop (10);

    auto buttons = r.removeFromBottom (20);
    cancelButton.setBounds (buttons.removeFromRight (jmin (100, buttons.getWidth())));
    buttons.removeFromRight (10);
    okButton.setBounds (buttons.removeFromRight (jmin (100, buttons.getWidth())));
    buttons.removeFromRight (40);
    skipButton.setBounds (buttons.removeFromRight (jmin (120, buttons.getWidth())));

    r.removeFromBottom (10);
    progressBar->setBounds (r.removeFromBottom (8));
    changelogText.setBounds (r);
}

void UpdateDialogWindow::buttonClicked (Button* b)
{
    if (b == &okButton)
    {
        // The dialog stays open to show the progress; disabling the buttons keeps a second click
        // from starting another download.
        for (auto* button : { &okButton, &cancelButton, &skipButton })
            button->setEnabled (false);
        if (onDownload != nullptr)
            onDownload();
        return;
    }

    if (b == &skipButton)
        AppUpdater::setSkipVersion (version);
    if (onClose != nullptr)
        onClose();
}

DialogWindow* UpdateDialogWindow::show (const String& title, UpdateDialogWindow* content)
{
    DialogWindow::LaunchOptions options;
    options.content.setOwned (content);
    options.dialogTitle = title;
    options.dialogBackgroundColour = Colour (34, 34, 34);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    return options.launchAsync();
}

} // namespace juce
