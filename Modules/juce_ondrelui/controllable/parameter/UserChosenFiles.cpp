namespace juce
{

namespace
{
    const char* const userChosenFilesKey = "chosenFiles";

    /** Without preferences (tests, a start before they are read): this run only. */
    StringArray& userChosenFilesOfThisRun()
    {
        static StringArray files;
        return files;
    }

    PropertySet* userChosenFilesStore()
    {
        auto* engine = Engine::mainEngine;
        return engine != nullptr ? engine->getPreferences() : nullptr;
    }
}

StringArray UserChosenFiles::getAll()
{
    auto files = userChosenFilesOfThisRun();
    if (auto* store = userChosenFilesStore())
        files.mergeArray (StringArray::fromLines (store->getValue (userChosenFilesKey)));
    files.removeEmptyStrings();
    return files;
}

void UserChosenFiles::add (const File& file)
{
    if (file == File())
        return;

    auto path = realPathOf (file);
    if (path.isEmpty())
        path = file.getFullPathName();

    auto update = [&path] (StringArray& files)
    {
        files.removeString (path);
        files.insert (0, path);
        files.removeRange (maxFiles, files.size());
    };

    update (userChosenFilesOfThisRun());
    if (auto* store = userChosenFilesStore())
    {
        auto stored = StringArray::fromLines (store->getValue (userChosenFilesKey));
        stored.removeEmptyStrings();
        update (stored);
        store->setValue (userChosenFilesKey, stored.joinIntoString ("\n"));
    }
}

} // namespace juce
