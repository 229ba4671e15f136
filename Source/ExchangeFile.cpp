#include "ExchangeFile.h"

#include "LVEngine.h"
#include "ExchangeIdRemapper.h"
#include "GDTF/GDTFImporter.h"
#include "GDTF/MVRImporter.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/ChannelFamily/ChannelFamily.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"

using namespace juce;

namespace
{
    /** The selected items of a manager as exchange data: an array, or null when none. */
    var selectedItemsOf (ControllableContainer* manager)
    {
        var list;
        if (manager == nullptr)
            return list;

        const auto children = manager->getAllContainers (false);
        for (auto& ref : children)
            if (auto* item = dynamic_cast<BaseItem*> (ref.get()))
                if (item->isSelected && item->savedWithManager)
                    list.append (item->getJSONData());
        return list;
    }

    /** The "ID" held by each item of a manager. */
    Array<int> idsOf (ControllableContainer* manager)
    {
        Array<int> ids;
        if (manager == nullptr)
            return ids;

        for (auto& ref : manager->getAllContainers (false))
            if (auto* item = ref.get())
                if (auto* p = dynamic_cast<IntParameter*> (item->getControllableByName ("id")))
                    ids.add (p->intValue());
        return ids;
    }

    ControllableContainer* managerOf (const LVEngine::ManagerKind& kind, bool create)
    {
        return kind.access.get != nullptr ? kind.access.get (create) : nullptr;
    }

    /** Why a file of no kind the console reads is not imported, naming it. */
    String notAnImportableKind (const File& file)
    {
        return file.getFileName() + " is not imported: the console reads exchange (.reder), GDTF (.gdtf), MVR (.mvr)"
                                     " and USITT ASCII (.asc) files";
    }
}

ExchangeFile::ExchangeFile (LVEngine& e) : engine (e) {}

StringArray ExchangeFile::getKeys()
{
    StringArray keys;
    for (auto* kind : LVEngine::getManagerKinds (LVEngine::ManagerWalk::exchangeExport))
        keys.add (kind->key);
    return keys;
}

var ExchangeFile::getSelectionData()
{
    // A selected fixture type takes the families of its channels' types with it.
    if (auto* types = FixtureTypeManager::getInstanceWithoutCreating())
    {
        Array<ChannelFamily*> families;
        for (auto* ft : types->getItemsArray())
        {
            if (! ft->isSelected)
                continue;
            for (auto* channel : ft->chansManager.getItemsArray())
                if (auto* type = dynamic_cast<ChannelType*> (channel->channelType->getLinkedContainer()))
                    if (type->family != nullptr)
                        families.addIfNotAlreadyThere (type->family);
        }

        if (auto* sm = InspectableSelectionManager::mainSelectionManager)
            for (auto* f : families)
                sm->selectInspectable (f, false, true);
    }

    // A key without a manager ("dashboards") is written empty.
    var data (new DynamicObject());
    for (auto* kind : LVEngine::getManagerKinds (LVEngine::ManagerWalk::exchangeExport))
        data.getDynamicObject()->setProperty (kind->key, selectedItemsOf (managerOf (*kind, false)));
    return data;
}

Result ExchangeFile::exportSelectionToFile (const File& file)
{
    // JUCE's writer ends lines with "\r\n" on a stream and writes no byte-order
    // mark; the file is replaced only once the whole text is on disk.
    const auto written = ProjectFileWriter::writeJSON (file, getSelectionData(), false);
    if (! written.wasWritten())
    {
        const String error = "Could not export the selection to " + file.getFullPathName() + " (" + written.error + ")";
        NLOGERROR ("LVEngine", error);
        return Result::fail (error);
    }

    NLOG ("LVEngine", "Exported selection to " << file.getFullPathName());
    return Result::ok();
}

void ExchangeFile::exportSelection()
{
    auto chooser = std::make_shared<FileChooser> ("Save a reder", File::getCurrentWorkingDirectory(), "*.reder");
    WeakReference<ControllableContainer> owner (&engine);
    chooser->launchAsync (FileBrowserComponent::saveMode | FileBrowserComponent::canSelectFiles
                              | FileBrowserComponent::warnAboutOverwriting,
                          [this, owner, chooser] (const FileChooser& fc)
    {
        const File typed = fc.getResult();
        if (owner.get() == nullptr || typed == File())
            return;

        // A name that does not end in the extension Import lists gets it.
        // The chooser asked about the name as typed, so a file under the
        // full name is asked about here.
        const File f = withExchangeExtension (typed);
        if (f == typed || ! f.exists())
        {
            exportSelectionWithMessage (f);
            return;
        }

        AlertWindow::showOkCancelBox (MessageBoxIconType::WarningIcon, "File already exists",
                                      "There's already a file called: " + f.getFullPathName() + "\n\nAre you sure you want to overwrite it?",
                                      "Overwrite", "Cancel", nullptr,
                                      ModalCallbackFunction::create ([this, owner, f] (int result)
        {
            if (result == 1 && owner.get() != nullptr)
                exportSelectionWithMessage (f);
        }));
    });
}

File ExchangeFile::withExchangeExtension (const File& file)
{
    if (file.hasFileExtension ("reder"))
        return file;

    // Another extension stays part of the name: "show.v2" is written as
    // "show.v2.reder", which Import lists and reads.
    const String name = file.getFileName();
    return file.getSiblingFile (name + (name.endsWithChar ('.') ? "reder" : ".reder"));
}

void ExchangeFile::exportSelectionWithMessage (const File& file)
{
    const auto result = exportSelectionToFile (file);
    if (result.failed())
        Engine::showMessage (MessageBoxIconType::WarningIcon, "Export failed", result.getErrorMessage(), "OK");
}

void ExchangeFile::importFiles()
{
    auto chooser = std::make_shared<FileChooser> ("Load some files", File::getCurrentWorkingDirectory(), "*.reder,*.gdtf,*.mvr,*.asc");
    WeakReference<ControllableContainer> owner (&engine);
    chooser->launchAsync (FileBrowserComponent::openMode | FileBrowserComponent::canSelectFiles | FileBrowserComponent::canSelectMultipleItems,
                          [this, owner, chooser] (const FileChooser& fc)
    {
        if (owner.get() == nullptr)
            return;

        // A name typed into the chooser may be of any kind: each one refused
        // is in the log already, and the window shows them all in one box.
        StringArray refused;
        for (auto& f : fc.getResults())
            if (! importFile (f))
                refused.add (notAnImportableKind (f));

        if (! refused.isEmpty() && Engine::hasMainWindow())
            Engine::showMessage (MessageBoxIconType::WarningIcon, "Not imported", refused.joinIntoString ("\n"), "OK");
    });
}

bool ExchangeFile::importFile (const File& file)
{
    const String ext = file.getFileExtension().toLowerCase();
    if (ext == ".reder")
    {
        importRederFile (file);
        return true;
    }

    if (ext == ".gdtf")
    {
        GDTFImporter::importGDTF (file);
        CrashDumpUploader::republishRecoveryStateInSteps();
        return true;
    }

    if (ext == ".asc")
    {
        Assistant::getInstance()->importAsciiFile (file);
        CrashDumpUploader::republishRecoveryStateInSteps();
        return true;
    }

    if (ext == ".mvr")
    {
        if (MVRImporter::importMVR (file))
            CrashDumpUploader::republishRecoveryStateInSteps();
        return true;
    }

    NLOGERROR ("LVEngine", notAnImportableKind (file));
    return false;
}

void ExchangeFile::importRederFile (const File& file)
{
    if (! file.existsAsFile())
    {
        NLOGERROR ("LVEngine", "Could not read " << file.getFullPathName());
        return;
    }

    var data;
    const auto parsed = SafeJSON::parse (file.loadFileAsString(), data);
    if (parsed.failed() || data.getDynamicObject() == nullptr)
    {
        NLOGERROR ("LVEngine", file.getFileName() << " is not an exchange file, nothing imported"
                                << (parsed.failed() ? " (" + parsed.getErrorMessage() + ")" : String()));
        return;
    }

    importReder (data, file.getFileName());
    CrashDumpUploader::republishRecoveryStateInSteps();
}

bool ExchangeFile::acceptsEntries (const var& data, const String& sourceName)
{
    for (auto* kind : LVEngine::getManagerKinds (LVEngine::ManagerWalk::exchangeImport))
    {
        const var list = data.getProperty (kind->key, var());
        if (! list.isArray() || list.size() == 0 || kind->access.addImported == nullptr)
            continue;

        auto* manager = dynamic_cast<BaseManagerCore*> (managerOf (*kind, true));
        if (manager == nullptr)
            continue;

        // The list's own line, if any, is logged by the check under its name.
        if (const auto r = LoadCheck::asNewItems (*manager, list); r.failed())
        {
            NLOGERROR ("LVEngine", (sourceName.isNotEmpty() ? sourceName : String ("The exchange data"))
                                    << " is not imported, nothing was added: its \"" << kind->key << "\" list is refused ("
                                    << r.getErrorMessage() << ")");
            return false;
        }
    }
    return true;
}

void ExchangeFile::importReder (var input, const String& sourceName)
{
    if (input.getDynamicObject() == nullptr)
        return;

    // Checked before the numbers are settled: that walk recurses, the check does not.
    if (! acceptsEntries (input, sourceName))
        return;

    // Imported objects never take the number of an object already here.
    ExchangeIdRemapper ids;
    for (auto& key : ExchangeIdRemapper::getIdentifiedKeys())
        if (auto* kind = LVEngine::findManagerKind (key))
            ids.setTakenIds (key, idsOf (managerOf (*kind, false)));
    const var data = ids.remap (input);

    for (auto* kind : LVEngine::getManagerKinds (LVEngine::ManagerWalk::exchangeImport))
    {
        const String key (kind->key);
        const var list = data.getProperty (key, var());
        if (! list.isArray())
        {
            if (! list.isVoid())
                NLOGWARNING ("LVEngine", "\"" << key << "\" of the exchange data is not a list, nothing of it is imported");
            continue;
        }
        if (list.size() == 0)
            continue;

        if (kind->access.addImported == nullptr)
        {
            NLOGWARNING ("LVEngine", "\"" << key << "\" of exchange files is not imported");
            continue;
        }

        kind->access.addImported (list);
    }

    engine.assignDefaultChannelTargets();
}
