namespace juce
{

FileDialogKeyboard::FileDialogKeyboard()
{
    Desktop::getInstance().addFocusChangeListener (this);
}

FileDialogKeyboard::~FileDialogKeyboard()
{
    Desktop::getInstance().removeFocusChangeListener (this);
    for (auto& b : browsers)
        if (auto* browser = b.getComponent())
            browser->removeListener (this);
}

TextEditor* FileDialogKeyboard::getFileNameBox (FileBrowserComponent& browser)
{
    // The only text editor among the browser's own children; the path box's
    // editor, while it has one, lies inside its combo box.
    for (auto* child : browser.getChildren())
        if (auto* box = dynamic_cast<TextEditor*> (child))
            return box;
    return nullptr;
}

FileBrowserComponent* FileDialogKeyboard::findBrowserIn (Component& c)
{
    if (auto* browser = dynamic_cast<FileBrowserComponent*> (&c))
        return browser;
    for (auto* child : c.getChildren())
        if (auto* browser = findBrowserIn (*child))
            return browser;
    return nullptr;
}

void FileDialogKeyboard::globalFocusChanged (Component* focused)
{
    for (auto* c = focused; c != nullptr; c = c->getParentComponent())
        if (auto* dialog = dynamic_cast<FileChooserDialogBox*> (c))
        {
            if (auto* browser = findBrowserIn (*dialog))
                adopt (*browser);
            return;
        }
}

void FileDialogKeyboard::adopt (FileBrowserComponent& browser)
{
    browsers.removeIf ([] (auto& b) { return b == nullptr; });
    severalFiles.removeIf ([] (auto& b) { return b == nullptr; });
    for (auto& b : browsers)
        if (b.getComponent() == &browser)
            return;

    auto* box = getFileNameBox (browser);
    if (box == nullptr)
        return;

    browsers.add (&browser);
    browser.addListener (this);
    if (! browser.isSaveMode() && box->isReadOnly())
    {
        severalFiles.add (&browser);
        updateTypingOf (browser);
    }

    box->onReturnKey = [safeBrowser = Component::SafePointer<FileBrowserComponent> (&browser),
                        chooseTyped = box->onReturnKey]
    {
        auto* b = safeBrowser.getComponent();
        auto* nameBox = b != nullptr ? getFileNameBox (*b) : nullptr;
        if (nameBox == nullptr || ! chooseTyped)
            return;

        // JUCE's step goes into a typed folder, or to a typed file's folder
        // keeping the file's name; a bare name is chosen at once. A path to a
        // file takes both steps.
        const String typed = nameBox->getText().trim();
        const bool pathToFile = typed.containsChar (File::getSeparatorChar())
                                && ! b->getRoot().getChildFile (typed).isDirectory();
        chooseTyped();
        if (pathToFile && safeBrowser != nullptr)
            chooseTyped();
    };

    // Selects the text as it takes the focus (JUCE's box selects all when focused).
    box->grabKeyboardFocus();
}

void FileDialogKeyboard::updateTypingOf (FileBrowserComponent& browser)
{
    if (auto* box = getFileNameBox (browser))
        box->setReadOnly (browser.getNumSelectedFiles() > 1);
}

void FileDialogKeyboard::selectionChanged()
{
    // JUCE names no browser here: every one that picks several files is looked at.
    for (auto& b : severalFiles)
        if (auto* browser = b.getComponent())
            updateTypingOf (*browser);
}

} // namespace juce
