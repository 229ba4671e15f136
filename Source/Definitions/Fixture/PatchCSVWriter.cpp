/*
 * Collects the DMX interfaces in list order, writes one row per patch of each fixture, and passes
 * the finished text to TextFileReplacer. The interface order matters because it yields the number
 * in the last column. Without a fixture manager the text is the header row alone.
 */
#include "PatchCSVWriter.h"
#include "Common/Files/TextFileReplacer.h"
#include "FixtureManager.h"
#include "Fixture.h"
#include "FixturePatch.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

using namespace juce;

String PatchCSVWriter::field (const String& text)
{
    if (! text.containsAnyOf (",\"\r\n"))
        return text;
    // An inner quote is doubled before the outer pair goes on: a "b" becomes "a ""b""".
    return "\"" + text.replace ("\"", "\"\"") + "\"";
}

String PatchCSVWriter::buildText()
{
    String text (header);

    Array<DMXInterface*> universes;
    if (auto* interfaces = InterfaceManager::getInstanceWithoutCreating())
    {
        const ScopedLock sl (interfaces->items.getLock());
        for (auto* i : interfaces->items)
            if (auto* d = dynamic_cast<DMXInterface*> (i))
                universes.add (d);
    }

    auto* fixtures = FixtureManager::getInstanceWithoutCreating();
    if (fixtures == nullptr)
        return text;

    const ScopedLock sl (fixtures->items.getLock());
    for (auto* f : fixtures->items)
    {
        auto* type = dynamic_cast<FixtureType*> (f->devTypeParam->targetContainer.get());
        const String lead = field (f->id->stringValue()) + "," + field (f->userName->stringValue()) + ","
                          + field (type != nullptr ? type->niceName : String()) + ",";

        const ScopedLock psl (f->patchs.items.getLock());
        // lead ends in a comma, so two more leave the last three of the six columns empty.
        if (f->patchs.items.isEmpty())
            text << lead << ",,\n";

        for (auto* p : f->patchs.items)
        {
            auto* universe = dynamic_cast<DMXInterface*> (p->targetInterface->targetContainer.get());
            // A patch with no DMX interface gives -1, since the array holds no null: both universe
            // columns stay empty and the address is still written.
            const int n = universes.indexOf (universe);
            const String address = p->address->stringValue();
            text << lead << field (n >= 0 ? universe->niceName : String()) << "," << address << ",";
            // The third interface (n = 2) and address 12 give 3.12.
            if (n >= 0)
                text << (n + 1) << "." << address;
            text << "\n";
        }
    }
    return text;
}

Result PatchCSVWriter::writeToFile (const File& file)
{
    return TextFileReplacer::write (file, buildText(), "PatchSheet");
}
