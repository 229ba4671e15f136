/*
 * Looks up and installs a table of files held in memory. An install writes every entry into a new
 * folder beside the target, moves the present folder aside and renames the new one into its place,
 * so a failed write never leaves a half-filled target.
 */
#include "DashboardWebFiles.h"

namespace juce
{

const DashboardWebFiles::Entry* DashboardWebFiles::find (const String& name)
{
    // The match is exact, case included, and the result points into the table; an unknown name
    // gives null.
    for (int i = 0; i < getNumEntries(); ++i)
        if (name == getEntries()[i].name)
            return getEntries() + i;
    return nullptr;
}

namespace
{
    Result dashboardWebFilesWrite (const File& folder)
    {
        for (int i = 0; i < DashboardWebFiles::getNumEntries(); ++i)
        {
            const auto& e = DashboardWebFiles::getEntries()[i];
            const auto file = folder.getChildFile (e.name);
            // An entry's name may hold subfolders, so the parent is made for each file.
            if (! file.getParentDirectory().createDirectory())
                return Result::fail ("cannot create " + file.getParentDirectory().getFullPathName());
            if (! FileReplacer::replaceWithBytes (file, e.data, e.size))
                return Result::fail ("cannot write " + file.getFullPathName());
        }
        return Result::ok();
    }

    // Being in the same parent keeps the later moves plain renames. For "web" and "-new" this
    // gives ".web-new", or ".web-new2" if that is taken.
    File dashboardWebFilesSibling (const File& folder, const String& suffix)
    {
        return folder.getParentDirectory().getNonexistentChildFile ("." + folder.getFileName() + suffix, {}, false);
    }
}

Result DashboardWebFiles::install (const File& folder)
{
    if (folder == File())
        return Result::fail ("no folder");
    if (folder.existsAsFile())
        return Result::fail (folder.getFullPathName() + " is a file");

    auto parent = folder.getParentDirectory();
    if (auto made = parent.createDirectory(); made.failed())
        return Result::fail (made.getErrorMessage());

    const auto fresh = dashboardWebFilesSibling (folder, "-new");
    if (auto made = fresh.createDirectory(); made.failed())
        return Result::fail (made.getErrorMessage());

    // The target is still untouched here, so only the new folder needs removing.
    if (auto written = dashboardWebFilesWrite (fresh); written.failed())
    {
        fresh.deleteRecursively();
        return written;
    }

    // Renames within one folder: the old files go aside, the new take their place.
    File old;
    if (folder.exists())
    {
        old = dashboardWebFilesSibling (folder, "-old");
        if (! folder.moveFileTo (old))
        {
            fresh.deleteRecursively();
            return Result::fail ("cannot move " + folder.getFullPathName() + " aside");
        }
    }
    if (! fresh.moveFileTo (folder))
    {
        // old is still an empty File when there was no folder before, and then nothing is put
        // back.
        if (old != File())
            old.moveFileTo (folder);
        fresh.deleteRecursively();
        return Result::fail ("cannot move the new files to " + folder.getFullPathName());
    }
    // The old files go only once the new ones are in place; failing to delete them does not fail
    // the install.
    if (old != File())
        old.deleteRecursively();
    return Result::ok();
}

} // namespace juce
