#pragma once

namespace juce
{

/** The news of a newer version: the question, the change log, the download's
    progress and the three answers. */
class UpdateDialogWindow : public Component,
                           public Button::Listener
{
public:
    UpdateDialogWindow (const String& message, const String& version, const String& changelog, FloatParameter* progression);
    ~UpdateDialogWindow() override;

    String version;
    Label messageLabel;
    TextEditor changelogText;
    double progressValue = 0.0;
    std::unique_ptr<ProgressBar> progressBar;
    TextButton okButton, cancelButton { "Not now" }, skipButton { "Skip this version" };

    /** Asked by the buttons: download, or close the dialog (the skip is stored first). */
    std::function<void()> onDownload, onClose;

    void resized() override;
    void buttonClicked (Button* b) override;

    /** Shows it as a non-modal dialog titled with the news' title; the dialog owns it. */
    static DialogWindow* show (const String& title, UpdateDialogWindow* content);

private:
    WeakReference<Parameter> progression;
    struct ProgressFollower;
    std::unique_ptr<ProgressFollower> follower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateDialogWindow)
};

} // namespace juce
