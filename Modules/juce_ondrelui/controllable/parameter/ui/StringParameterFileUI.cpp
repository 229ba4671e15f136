/*
 * Adds a file chooser and a reveal button to the string widget, and some path options to its menu.
 * Browse opens an asynchronous dialog whose result goes to fileChosen, which checks it, remembers
 * its folder and sets the value as one undoable step. Typed paths take the base class's route
 * through labelTextChanged. Setting a path may delete this widget, so the code that runs around
 * such a change relies on weak references or touches no members afterwards.
 */
namespace juce
{

File StringParameterFileUI::lastChosenFolder;

StringParameterFileUI::StringParameterFileUI (Array<Parameter*> list)
    : StringParameterUI (list),
      fileParam (dynamic_cast<FileParameter*> (parameter.get()))
{
    // The list may hold other kinds of parameter; just the file ones are collected. fileParam is
    // null when the main parameter is not a file, which the handlers below check.
    for (auto* p : list)
        if (auto* f = dynamic_cast<FileParameter*> (p))
            fileParams.add (f);

    browseButton.addListener (this);
    browseButton.setEnabled (canBeEdited (true));
    addAndMakeVisible (browseButton);

    revealButton.reset (AssetManager::createImageButton (AssetManager::getInstance()->explorerImage));
    revealButton->addListener (this);
    addAndMakeVisible (revealButton.get());
    // The base constructor laid the row out before these buttons existed, using its own
    // placeSideComponents(), so the layout is repeated now.
    resized();
}

StringParameterFileUI::~StringParameterFileUI()
{
    browseButton.removeListener (this);
    revealButton->removeListener (this);
}

void StringParameterFileUI::placeSideComponents (Rectangle<int>& area)
{
    // Pieces are cut from the right, and what remains in area is the text field. An area of 200 by
    // 20 gives 20 to the reveal button, 2 to the gap and 60 to Browse, leaving 118.
    const int t = jmin (area.getWidth(), area.getHeight());
    revealButton->setBounds (area.removeFromRight (t));
    area.removeFromRight (jmin (2, area.getWidth()));
    browseButton.setBounds (area.removeFromRight (jmin (60, area.getWidth())));
}

void StringParameterFileUI::onFeedbackStateEvent()
{
    refreshState();
    browseButton.setEnabled (canBeEdited (true));
}

File StringParameterFileUI::getBrowseStartFolder()
{
    if (fileParam != nullptr)
    {
        const File current = fileParam->getFile();
        // The parent is used even when the current path is a folder, so the dialog opens where
        // that folder can be seen and picked again.
        if (current != File() && current.exists())
            return current.getParentDirectory();
    }
    if (lastChosenFolder != File())
        return lastChosenFolder;
    if (Engine::mainEngine != nullptr)
        return Engine::mainEngine->getFile().getParentDirectory();
    return {};
}

void StringParameterFileUI::buttonClicked (Button* b)
{
    if (fileParam == nullptr)
        return;

    if (b == &browseButton)
    {
        const String filter = fileParam->fileTypeFilter.trim().isEmpty() ? String ("*") : fileParam->fileTypeFilter;
        // The chooser is kept in a member because launchAsync returns at once and the object must
        // outlive the open dialog.
        chooser = std::make_unique<FileChooser> ("Select a file", getBrowseStartFolder(), filter, true);

        int flags = fileParam->saveMode ? FileBrowserComponent::saveMode : FileBrowserComponent::openMode;
        flags |= fileParam->directoryMode ? FileBrowserComponent::canSelectDirectories : FileBrowserComponent::canSelectFiles;
        if (fileParam->saveMode)
            flags |= FileBrowserComponent::warnAboutOverwriting;

        // The widget can be deleted while the dialog is open; the callback then does nothing.
        Component::SafePointer<StringParameterFileUI> safe (this);
        chooser->launchAsync (flags, [safe] (const FileChooser& fc)
        {
            if (safe == nullptr)
                return;
            const File result = fc.getResult();
            // The chooser is done with; it goes once its callback returns.
            MessageManager::callAsync ([safe] { if (safe != nullptr) safe->chooser.reset(); });
            // Comes last, since taking the path may delete this widget; the chooser's release is
            // already posted and checks for that itself.
            safe->fileChosen (result);
        });
    }
    else if (b == revealButton.get())
    {
        const File f = fileParam->getFile();
        if (f.existsAsFile())
            f.revealToUser();
    }
}

void StringParameterFileUI::fileChosen (const File& result)
{
    auto* p = parameter.get();
    // A dismissed dialog gives an empty File, which leaves the value as it was.
    if (p == nullptr || fileParam == nullptr || result == File())
        return;
    // A save target need not exist yet, but a path to open must.
    if (! fileParam->saveMode && ! result.exists())
        return;

    // The folder and the user's choice are stored before the value is set, because no member may
    // be touched once that has rebuilt the editor.
    lastChosenFolder = result.getParentDirectory();
    UserChosenFiles::add (result);
    p->setUndoableValueOnSelection (p->stringValue(), result.getFullPathName());
}

void StringParameterFileUI::labelTextChanged (Label* l)
{
    // A path that changes its object's parameters rebuilds the editor holding this field.
    WeakReference<Parameter> file (fileParam);
    // Decided before the base call, since valueLabel may be gone after it.
    const bool typedHere = l == &valueLabel;
    StringParameterUI::labelTextChanged (l);
    // Uses locals alone, as this widget may no longer exist. The file is asked for after the value
    // is set, so it is the one the typed path leads to; an emptied field adds nothing.
    if (auto* p = dynamic_cast<FileParameter*> (file.get()); typedHere && p != nullptr && p->stringValue().isNotEmpty())
        UserChosenFiles::add (p->getFile());
}

void StringParameterFileUI::addPopupMenuItems (PopupMenu* menu)
{
    StringParameterUI::addPopupMenuItems (menu);
    if (fileParam == nullptr)
        return;

    menu->addSeparator();
    // The tick shows the current flag, and choosing the item flips it in handleMenuChoice.
    menu->addItem (forceRelativeId, "Force Relative Path", true, fileParam->forceRelativePath);
    menu->addItem (forceAbsoluteId, "Force Absolute Path", true, fileParam->forceAbsolutePath);
    menu->addItem (showInExplorerId, "Show in Explorer");
}

void StringParameterFileUI::handleMenuChoice (int id)
{
    StringParameterUI::handleMenuChoice (id);
    if (fileParam == nullptr)
        return;

    switch (id)
    {
        case forceRelativeId:
            fileParam->setForceRelativePath (! fileParam->forceRelativePath);
            break;

        case forceAbsoluteId:
        {
            // Also sets force-relative to the old force-absolute.
            fileParam->setForceAbsolutePath (! fileParam->forceAbsolutePath);
            // Stored again, so the path takes the new form.
            fileParam->setValue (fileParam->getAbsolutePath(), false, true, true);
            break;
        }

        case showInExplorerId:
        {
            const File f = fileParam->getFile();
            // Folders count here as well as files; a path that does not exist is ignored.
            if (f.exists())
                f.revealToUser();
            break;
        }

        default:
            break;
    }
}

} // namespace juce
