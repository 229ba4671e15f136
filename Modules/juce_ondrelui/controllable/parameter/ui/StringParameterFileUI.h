#pragma once

namespace juce
{

/** A file parameter as its path with "Browse..." and a button that shows the
    file in the system's file browser. The menu switches between relative and
    absolute paths. */
class StringParameterFileUI : public StringParameterUI,
                              public Button::Listener
{
public:
    explicit StringParameterFileUI (Array<Parameter*> parameters);
    ~StringParameterFileUI() override;

    Array<FileParameter*> fileParams;
    FileParameter* fileParam;
    TextButton browseButton { "Browse..." };
    std::unique_ptr<ImageButton> revealButton;

    enum FileMenuIds { forceRelativeId = 30, forceAbsoluteId = 31, showInExplorerId = 32 };

    /** The folder the chooser opens in: the current file's, else the last chosen one, else the project's. */
    File getBrowseStartFolder();
    /** What the chooser returns. An empty result (a dismissed dialog) changes nothing in any
        mode; outside save mode neither does a path that does not exist. What
        is taken is the user's choice (UserChosenFiles). */
    void fileChosen (const File& result);
    /** A typed path is the user's choice too. */
    void labelTextChanged (Label* l) override;

    /** The folder of the last file any file widget chose, for this run. */
    static File lastChosenFolder;

    void handleMenuChoice (int id) override;
    void onFeedbackStateEvent() override;
    void addPopupMenuItems (PopupMenu* menu) override;
    void placeSideComponents (Rectangle<int>& area) override;
    void buttonClicked (Button* b) override;

private:
    std::unique_ptr<FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (StringParameterFileUI)
};

} // namespace juce
