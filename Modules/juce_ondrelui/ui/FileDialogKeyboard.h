#pragma once

namespace juce
{

/** Makes JUCE's own file dialogs (shown where the desktop offers no native
    one) take typing as a desktop program's do, for as long as it lives:
    - the file name box has the keyboard focus, its text selected, as soon as
      a dialog opens, so typing a name and Return saves or opens it;
    - in a dialog that picks several files, whose box JUCE makes read-only,
      the box takes a typed name while at most one file is picked;
    - Return on a typed path to a file chooses that file at once (JUCE only
      goes to its folder first, and waits for a second Return).
    None of the framework's dialogs asks for a read-only file name box, so a
    read-only one in an open dialog is taken as that of several files. */
class FileDialogKeyboard : private FocusChangeListener,
                           private FileBrowserListener
{
public:
    FileDialogKeyboard();
    ~FileDialogKeyboard() override;

    /** The file name box of a file dialog's browser; null when it has none. */
    static TextEditor* getFileNameBox (FileBrowserComponent& browser);

private:
    static FileBrowserComponent* findBrowserIn (Component& c);
    void globalFocusChanged (Component* focused) override;
    void adopt (FileBrowserComponent& browser);
    /** A several-files box takes typing only while at most one file is picked. */
    void updateTypingOf (FileBrowserComponent& browser);

    void selectionChanged() override;
    void fileClicked (const File&, const MouseEvent&) override {}
    void fileDoubleClicked (const File&) override {}
    void browserRootChanged (const File&) override {}

    /** The browsers adopted so far; a dead one is dropped at the next change. */
    Array<Component::SafePointer<FileBrowserComponent>> browsers;
    /** The adopted browsers that pick several files. */
    Array<Component::SafePointer<FileBrowserComponent>> severalFiles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileDialogKeyboard)
};

} // namespace juce
