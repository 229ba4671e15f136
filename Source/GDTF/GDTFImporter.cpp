/*
 * Turns the description.xml of a GDTF archive into fixture types, one for each DMX mode imported.
 * The static entry points obtain an XML tree, or null with the reason logged or flagged, and hand
 * it to a fresh importer. That importer collects the known channel types, adds missing ones from
 * the attribute definitions and indexes the geometries before it reads modes, because channels
 * look all of these up. In a mode, every channel is first placed in a shared layout and only then
 * built. Layout entries point into the XML, so the tree must outlive the import.
 */
#include "GDTFImporter.h"
#include "GDTFLogicalChannelRecord.h"
#include "InflateBudget.h"
#include "ZipDirectory.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"

#include <cmath>

using namespace juce;

#define GDTF_LOG(text)          NLOG (GDTFImporter::logSource, text)
#define GDTF_LOG_WARNING(text)  NLOGWARNING (GDTFImporter::logSource, text)
#define GDTF_LOG_ERROR(text)    NLOGERROR (GDTFImporter::logSource, text)

namespace
{
    const String dummyName (GDTFChannelRecord::dummyName);

    // Tag names are compared without regard to case here, whereas the DMXMode and Break tags
    // further down must match exactly.
    bool isLogicalChannel (const XmlElement& e)   { return e.getTagName().equalsIgnoreCase ("LogicalChannel"); }
    bool isChannelFunction (const XmlElement& e)  { return e.getTagName().equalsIgnoreCase ("ChannelFunction"); }

    float readFloat (const XmlElement& e, const char* attribute, float fallback)
    {
        if (! e.hasAttribute (attribute))
            return fallback;

        // The bound keeps the narrowing to float in range; text that gives an infinite, undefined
        // or huge number counts as absent.
        const double v = e.getDoubleAttribute (attribute, fallback);
        return std::isfinite (v) && std::abs (v) < 1.0e30 ? (float) v : fallback;
    }

    // The pointers belong to the XML tree and are valid only as long as it is.
    Array<const XmlElement*> logicalChannelsOf (const XmlElement& channel)
    {
        Array<const XmlElement*> result;
        for (auto* c : channel.getChildIterator())
            if (isLogicalChannel (*c))
                result.add (c);
        return result;
    }

    String firstFollowerWithPrefix (const StringArray& followers, const String& prefix)
    {
        // The first match in file order wins; an empty result means no follower matches.
        for (auto& f : followers)
            if (f.startsWith (prefix))
                return f;
        return {};
    }
}

//==============================================================================
struct GDTFImporter::Mode
{
    String name;
    FixtureType* type = nullptr;
    // Null when the mode's Geometry names no top-level geometry; its channels are then placed
    // directly at their own offsets.
    const XmlElement* rootGeometry = nullptr;
    const XmlElement* dmxChannels = nullptr;
    // Full names of the followers in the mode's relations, as the file writes them. A channel
    // whose function is listed here is driven by a virtual dimmer.
    StringArray followers;
    // The next free sub-fixture number. Both maps below draw from it, so a geometry and a
    // reference numbered through subFixtureFor do not get the same one.
    int counter = 1;
    GDTFSubFixtureMap geometrySubFixtures, referenceSubFixtures;
    GDTFModeLayout layout;
    // One dimmer for each sub-fixture that needs it. The channels themselves sit in the fixture
    // type's virtual channel manager; these are only pointers to them.
    std::map<int, FixtureTypeVirtualChannel*> virtualDimmers;

    int subFixtureFor (GDTFSubFixtureMap& map, const String& key)
    {
        const auto found = map.find (key);
        if (found != map.end())
            return found->second;
        // With the counter at 3, a new key gets 3 and the counter moves to 4; asking for that key
        // again gives 3.
        return map[key] = counter++;
    }
};

//==============================================================================
GDTFImporter::GDTFImporter (const String& modeName) : requestedMode (modeName)
{
}

String GDTFImporter::translateAttribute (const String& a)
{
    // No result in this table is also a key, so translating a name twice changes nothing;
    // makeChannel relies on that when it translates names that may be translated already.
    static const std::map<String, String> table {
        { "Dimmer", "Intensity" },
        { "ColorAdd_R", "Red" }, { "ColorAdd_G", "Green" }, { "ColorAdd_B", "Blue" },
        { "ColorAdd_W", "White" }, { "ColorAdd_A", "Amber" },
        { "ColorRGB_Red", "Red" }, { "ColorRGB_Green", "Green" }, { "ColorRGB_Blue", "Blue" },
        { "ColorAdd_RY", "Amber" }, { "ColorAdd_UV", "UV" },
        { "ColorSub_C", "Cyan" }, { "ColorSub_M", "Magenta" }, { "ColorSub_Y", "Yellow" },
    };

    const auto found = table.find (a);
    // Names without a translation are kept as they are, so attributes unknown to the table still
    // get a channel type of their own name.
    return found != table.end() ? found->second : a;
}

//==============================================================================
GDTFImporter::ArchiveStatus GDTFImporter::readDescription (InputStream& archive, MemoryBlock& description, String& error,
                                                          InflateBudget* budget)
{
    static const String entryName ("description.xml");

    const ZipDirectory directory (archive);
    const int badNames = directory.getBadNames();
    // Unreadable names are only reported; the search for the description goes on among the other
    // entries.
    if (badNames > 0)
        GDTF_LOG_WARNING (badNames << (badNames == 1 ? " entry name in the archive is" : " entry names in the archive are")
                                   << " not UTF-8 text, skipped");
    const auto* entry = directory.find (entryName);
    if (entry == nullptr)
        return ArchiveStatus::noDescription;

    if (entry->method != ZipDirectory::stored && entry->method != ZipDirectory::deflated)
    {
        error = "description.xml is compressed with method " + String (entry->method) + ", only stored and deflated entries can be read";
        return ArchiveStatus::unreadable;
    }

    // Tested on the directory's figures, before anything is inflated.
    if (entry->sizeUnknown || entry->uncompressedSize > maxDescriptionBytes)
    {
        error = "description.xml is " + ZipDirectory::describeSize (*entry) + ", more than " + String (maxDescriptionBytes) + " bytes";
        return ArchiveStatus::unreadable;
    }

    // Charged only after the method and size tests, so an entry refused by those uses up none of
    // the shared budget.
    if (budget != nullptr && ! budget->take (entry->uncompressedSize))
    {
        error = "description.xml is " + ZipDirectory::describeSize (*entry);
        return ArchiveStatus::overBudget;
    }

    auto in = ZipDirectory::open (archive, *entry);
    if (in == nullptr)
    {
        error = "description.xml cannot be opened";
        return ArchiveStatus::unreadable;
    }

    description.reset();
    // The read is capped at the declared size, which is also the size the limit and the budget
    // were checked against. Fewer bytes than declared means a damaged entry, and the partial text
    // is not parsed.
    const auto expected = (size_t) entry->uncompressedSize;
    const auto got = in->readIntoMemoryBlock (description, (ssize_t) expected);
    if (got != expected)
    {
        error = "description.xml is damaged: " + String ((int64) got) + " of " + String ((int64) expected) + " bytes could be read";
        return ArchiveStatus::unreadable;
    }

    return ArchiveStatus::ok;
}

void GDTFImporter::importGDTF (const File& file)
{
    FileInputStream in (file);
    if (! in.openedOk())
    {
        GDTF_LOG_ERROR ("the file " << file.getFileName() << " cannot be read");
        return;
    }

    bool overBudget = false;   // no budget: never set
    if (const auto root = readArchiveDocument (in, nullptr, overBudget, file.getFileName()))
        importGDTFDocument (*root, {});
}

FixtureType* GDTFImporter::importGDTFArchive (InputStream& archive, const String& modeName)
{
    // The zip reader seeks; a stream inside another archive may not, so read it whole.
    MemoryBlock data;
    archive.readIntoMemoryBlock (data);
    // The stream refers to the block without copying it, so the block has to stay alive until the
    // document has been read.
    MemoryInputStream seekable (data, false);

    bool overBudget = false;
    const auto root = readArchiveDocument (seekable, nullptr, overBudget);
    return root != nullptr ? importGDTFDocument (*root, modeName) : nullptr;
}

std::unique_ptr<XmlElement> GDTFImporter::readArchiveDocument (InputStream& archive, InflateBudget* budget, bool& overBudget,
                                                               const String& fileName)
{
    // Reset on every call, so a caller that loops over archives can reuse one flag.
    overBudget = false;
    MemoryBlock description;
    String error;
    const String theFile = fileName.isEmpty() ? String ("the file") : "the file " + fileName;
    switch (readDescription (archive, description, error, budget))
    {
        case ArchiveStatus::noDescription:
            GDTF_LOG_ERROR (theFile << " is not a valid GDTF File (no description.xml in the archive)");
            return nullptr;
        case ArchiveStatus::unreadable:
            GDTF_LOG_ERROR (theFile << " is not a valid GDTF File (" << error << ")");
            return nullptr;
        // Nothing is logged in this case: the flag tells the caller why it got null.
        case ArchiveStatus::overBudget:
            overBudget = true;
            return nullptr;
        case ArchiveStatus::ok:
            break;
    }

    MemoryInputStream descriptionStream (description, false);
    return parseDescription (descriptionStream);
}

FixtureType* GDTFImporter::importGDTFDescription (InputStream& description, const String& modeName)
{
    const auto root = parseDescription (description);
    return root != nullptr ? importGDTFDocument (*root, modeName) : nullptr;
}

FixtureType* GDTFImporter::importGDTFDocument (const XmlElement& root, const String& modeName)
{
    // A new importer for each document, so geometries, channel types and the last created type
    // cannot leak from one import into the next.
    GDTFImporter importer (modeName);
    return importer.importDocument (root);
}

std::unique_ptr<XmlElement> GDTFImporter::parseDescription (InputStream& description)
{
    MemoryBlock data;
    // Reads no more than the limit, also for callers that pass a bare description without going
    // through the archive checks.
    description.readIntoMemoryBlock (data, (ssize_t) maxDescriptionBytes);
    // Handles a byte-order mark, which older exporters write, and reads bytes
    // that are not UTF-8 as Windows-1252 (said in the log) rather than as broken text.
    const auto* bytes = static_cast<const uint8*> (data.getData());
    const size_t size = data.getSize();
    // Found out first because UTF-16 bytes would fail the UTF-8 test below and be reported as
    // Windows-1252.
    const bool utf16 = size >= 2 && (CharPointer_UTF16::isByteOrderMarkBigEndian (bytes) || CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes));
    // Only the validity test skips the mark. The conversion below gets all the bytes, since it
    // uses the mark itself to recognise the encoding.
    const size_t bom = size >= 3 && CharPointer_UTF8::isByteOrderMark (bytes) ? 3 : 0;
    if (! utf16 && size > 1 && ! CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (bytes + bom), (int) (size - bom)))
        GDTF_LOG_WARNING ("description.xml is not UTF-8 text, read as Windows-1252");
    const auto text = String::createStringFromData (bytes, (int) size);

    std::unique_ptr<XmlElement> root;
    // Set in advance as the reason when the depth test fails; the parser's own message replaces it
    // once the parser has run.
    String parseError = "elements are nested more than " + String (maxXmlDepth) + " deep";
    // The depth is tested on the raw text because the parser, like the geometry walk later,
    // recurses into each nested element and deep nesting would exhaust the stack.
    if (isXmlDepthWithin (text, maxXmlDepth))
    {
        XmlDocument doc (text);
        root = doc.getDocumentElement();
        parseError = doc.getLastParseError();
    }

    if (root == nullptr)
    {
        GDTF_LOG_ERROR ("Invalid GDTF XML");
        if (parseError.isNotEmpty())
            GDTF_LOG ("GDTF XML: " << parseError);
    }
    return root;
}

bool GDTFImporter::isXmlDepthWithin (const String& text, int maxDepth)
{
    // Counts open elements in a single pass without building a tree. For "<a><b/><c></c></a>" the
    // depth goes 1, stays 1 at the self-closing b, reaches 2 at c and returns to 0, so a limit of
    // 2 accepts it and a limit of 1 does not.
    int depth = 0;
    auto p = text.getCharPointer();

    auto skipPast = [&p] (const char* end)
    {
        const auto found = CharacterFunctions::find (p, CharPointer_ASCII (end));
        if (found.isEmpty())
        {
            // Without the end mark the rest of the text belongs to the unfinished construct;
            // moving to the end also finishes the main loop.
            p = found;
            return;
        }
        p = found + (int) std::strlen (end);
    };

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        ++p;
        if (*p == '/')
        {
            --depth;
            skipPast (">");
        }
        else if (*p == '?')
        {
            // Declarations and processing instructions open no element.
            skipPast ("?>");
        }
        else if (*p == '!')
        {
            // The position is on the "!", so the marks are compared from there. Comments and CDATA
            // sections are skipped whole because a "<" inside them starts no element.
            if (CharacterFunctions::compareUpTo (p, CharPointer_ASCII ("!--"), 3) == 0)
                skipPast ("-->");
            else if (CharacterFunctions::compareUpTo (p, CharPointer_ASCII ("![CDATA["), 8) == 0)
                skipPast ("]]>");
            else
                skipPast (">");
        }
        else
        {
            // Quotes are tracked because an attribute value may contain ">", which does not end
            // the tag. The character just before the closing ">" tells whether the element closes
            // itself: in <a x="b/"> it is the quote, so the slash in the value is not mistaken for
            // one.
            juce_wchar quote = 0, previous = 0;
            while (! p.isEmpty())
            {
                const auto c = *p;
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
                previous = c;
                ++p;
            }

            // The depth grows only for tags that stay open, since the increment is not reached for
            // a self-closing one.
            if (previous != '/' && ++depth > maxDepth)
                return false;

            // Steps over the ">"; a tag cut off by the end of the text leaves nothing to step
            // over.
            if (! p.isEmpty())
                ++p;
        }
    }

    return true;
}

//==============================================================================
FixtureType* GDTFImporter::importDocument (const XmlElement& root)
{
    // Starts from the types already in the project, keyed by their nice names, so attributes with
    // the same name reuse them. Where two families hold the same name, the later one is used.
    for (auto* family : ChannelFamilyManager::getInstance()->items)
        for (auto* type : family->channelTypes.items)
            channelTypes[type->niceName] = type;

    bool anyFixtureType = false;
    for (auto* child : root.getChildIterator())
        if (child->getTagName().toLowerCase() == "fixturetype")
        {
            anyFixtureType = true;
            importFixtureTypeElement (*child);
        }

    if (! anyFixtureType)
    {
        GDTF_LOG_ERROR ("the GDTF description holds no FixtureType, nothing imported");
        return nullptr;
    }

    GDTF_LOG ("Import done !");
    // The type made for the last imported mode, or null when no mode made one. Types of earlier
    // modes remain in the manager although they are not returned.
    return lastCreated;
}

void GDTFImporter::importFixtureTypeElement (const XmlElement& fixtureType)
{
    const auto typeName = fixtureType.getStringAttribute ("Name");

    auto* definitions = fixtureType.getChildByName ("AttributeDefinitions");
    if (definitions == nullptr)
    {
        GDTF_LOG_ERROR ("import not finished, the fixture has no attributes tag");
        return;
    }

    auto* attributes = definitions->getChildByName ("Attributes");
    if (attributes == nullptr)
    {
        GDTF_LOG_ERROR ("import not finished, the fixture has no attributes list");
        return;
    }

    // Must precede the modes: channels only look types up by name and do not create them.
    readAttributeDefinitions (*attributes);

    auto* geometries = fixtureType.getChildByName ("Geometries");
    auto* modes = fixtureType.getChildByName ("DMXModes");
    // The attribute definitions have been read by now, so channel types they added stay in the
    // project even when the import stops here.
    if (geometries == nullptr || modes == nullptr)
    {
        GDTF_LOG_ERROR ("import not finished, the fixture has no geometries or DMX modes");
        return;
    }

    // Rebuilt for each fixture type, as geometry names have a meaning only within their own one.
    indexGeometries (*geometries);

    // Only DMXMode elements: stray text or other tags in the list are no modes.
    for (auto* mode : modes->getChildIterator())
        if (mode->getTagName() == "DMXMode" && (requestedMode.isEmpty() || mode->getStringAttribute ("Name") == requestedMode))
            importMode (typeName, *mode);

    GDTF_LOG ("ok");
}

void GDTFImporter::readAttributeDefinitions (const XmlElement& attributes)
{
    auto* families = ChannelFamilyManager::getInstance();

    for (auto* attribute : attributes.getChildIterator())
    {
        if (attribute->isTextElement())
            continue;

        // Translated before the lookup, so that "ColorAdd_R" finds an existing "Red" and makes no
        // second type.
        const auto name = translateAttribute (attribute->getStringAttribute ("Name"));
        if (name.isEmpty())
        {
            GDTF_LOG_WARNING ("GDTF: an attribute definition without a name is skipped");
            continue;
        }

        if (channelTypes.count (name) != 0)
            continue;

        // The part before the first dot names the family: "Color.RGB" gives "Color". Text without
        // a dot is used whole.
        auto group = attribute->getStringAttribute ("Feature").upToFirstOccurrenceOf (".", false, false);
        if (group.isEmpty())
            group = "Other";

        // A name whose short name is taken would be renamed by the list ("Gobo1" beside
        // "Gobo 1"), and every later import would add it again: such a name is the same one.
        auto sameName = [] (ControllableContainer* c, const String& n) { return c->niceName.equalsIgnoreCase (n) || c->shortName == toShortName (n); };

        ChannelFamily* family = nullptr;
        for (auto* f : families->items)
            if (sameName (f, group))
                family = f;

        if (family == nullptr)
        {
            auto* made = new ChannelFamily();
            made->setNiceName (group);
            family = families->addItem (made, var(), true, true);
            if (family == nullptr)
                continue;
        }

        // Only this family's types are compared here; an exact name in another family was already
        // caught by the lookup above.
        ChannelType* type = nullptr;
        for (auto* t : family->channelTypes.items)
            if (sameName (t, name))
                type = t;

        if (type == nullptr)
        {
            auto* made = new ChannelType();
            made->setNiceName (name);
            type = family->channelTypes.addItem (made, var(), true, true);
            if (type == nullptr)
                continue;
        }

        // Registered under the file's spelling even when an existing type with a slightly
        // different name was reused, because channels look it up by that spelling.
        channelTypes[name] = type;
    }
}

void GDTFImporter::indexGeometries (const XmlElement& geometries)
{
    geometryIndex.clear();
    // For a geometry nested at any depth, the name of the top-level geometry it sits in.
    // readChannel uses it when no reference names the channel's own geometry.
    topLevelOf.clear();

    // A std::function, since the lambda has to call itself.
    std::function<void (const XmlElement&, const String&)> mapBelow = [&] (const XmlElement& e, const String& top)
    {
        for (auto* child : e.getChildIterator())
        {
            // A Break carries a reference's DMX offset and is no geometry of its own.
            if (child->getTagName() == "Break")
                continue;

            const auto name = child->getStringAttribute ("Name");
            // The first geometry met under a repeated name keeps its entry.
            if (name.isNotEmpty() && topLevelOf.count (name) == 0)
                topLevelOf[name] = top;

            mapBelow (*child, top);
        }
    };

    for (auto* g : geometries.getChildIterator())
    {
        const auto name = g->getStringAttribute ("Name");
        geometryIndex[name] = g;
        mapBelow (*g, name);
    }
}

ChannelType* GDTFImporter::findChannelType (const String& name) const
{
    // Gives null for a name that neither the project nor the attribute definitions provided;
    // callers have to allow for that.
    const auto found = channelTypes.find (name);
    return found != channelTypes.end() ? found->second : nullptr;
}

//==============================================================================
void GDTFImporter::importMode (const String& typeName, const XmlElement& modeElement)
{
    Mode m;
    m.name = modeElement.getStringAttribute ("Name");

    auto* made = new FixtureType (var());
    made->setNiceName (typeName + " - " + m.name);
    m.type = FixtureTypeManager::getInstance()->addItem (made, var(), true, true);
    // Skips this mode only; the caller goes on with the next one.
    if (m.type == nullptr)
    {
        GDTF_LOG_ERROR ("GDTF: the fixture type for mode \"" << m.name << "\" could not be added");
        return;
    }

    // Recorded before the channels are read, so a mode without DMX channels is returned as well.
    lastCreated = m.type;

    if (auto* relations = modeElement.getChildByName ("Relations"))
        for (auto* r : relations->getChildIterator())
            if (r->getStringAttribute ("Follower").isNotEmpty())
                m.followers.add (r->getStringAttribute ("Follower"));

    const auto root = geometryIndex.find (modeElement.getStringAttribute ("Geometry"));
    // The index holds top-level geometries only, so a mode that names a nested one gets null here.
    m.rootGeometry = root != geometryIndex.end() ? root->second : nullptr;
    m.dmxChannels = modeElement.getChildByName ("DMXChannels");

    if (m.dmxChannels != nullptr)
    {
        // Comes before the channels because readChannel looks sub-fixtures up in these same two
        // maps and takes new numbers from this same counter.
        if (m.rootGeometry != nullptr)
            assignGDTFSubFixtureIds (*m.rootGeometry, m.dmxChannels, m.geometrySubFixtures, m.referenceSubFixtures, m.counter, 0);

        // All channels are placed before any is built, since the position of one in the fixture
        // type depends on the slots the others occupy.
        for (auto* channel : m.dmxChannels->getChildIterator())
            readChannel (m, *channel);

        makeChannels (m);
    }

    // Both steps work on the complete channel list and therefore come after the batch has been
    // added.
    m.type->linkVirtualMasters();
    m.type->chansManager.numberChannels();
}

void GDTFImporter::readChannel (Mode& m, const XmlElement& channel)
{
    const auto offsetText = channel.getStringAttribute ("Offset").trim();
    const auto geometry = channel.getStringAttribute ("Geometry");
    auto initialFunction = channel.getStringAttribute ("InitialFunction");

    // No address: a virtual channel, made from relations instead.
    if (offsetText.isEmpty() || offsetText.equalsIgnoreCase ("None"))
        return;

    const String label = "GDTF: channel \"" + (initialFunction.isNotEmpty() ? initialFunction : geometry)
                         + "\" (Offset \"" + offsetText + "\") of mode \"" + m.name + "\"";

    // Break 1 applies when the attribute is absent. "Overwrite" leaves the break to the geometry
    // references, so it is kept as a marker until the placements are known.
    int dmxBreak = 1;
    if (channel.hasAttribute ("DMXBreak"))
    {
        const auto breakText = channel.getStringAttribute ("DMXBreak").trim();
        if (breakText.equalsIgnoreCase ("Overwrite"))
        {
            dmxBreak = gdtfOverwriteBreak;
        }
        else if (! parseGDTFInt (breakText, dmxBreak))
        {
            GDTF_LOG_ERROR (label << " has an unreadable DMXBreak \"" << breakText << "\"; channel skipped");
            return;
        }
    }

    // Each comma-separated offset is one byte, the coarsest first: "5,6" is a 16-bit channel at
    // slots 5 and 6.
    StringArray offsetParts;
    offsetParts.addTokens (offsetText, ",", {});
    if (offsetParts.size() > 4)
    {
        GDTF_LOG_ERROR (label << " spans more than 4 bytes; channel skipped");
        return;
    }

    int firstSlot = 0;
    for (int i = 0; i < offsetParts.size(); ++i)
    {
        int v = 0;
        if (! parseGDTFInt (offsetParts[i], v))
        {
            GDTF_LOG_ERROR (label << " has an unreadable Offset; channel skipped");
            return;
        }

        // Only the first offset decides the place. "3,5" is reported and then occupies 3 and 4.
        if (i == 0)
            firstSlot = v;
        else if (v != firstSlot + i)
            GDTF_LOG_WARNING (label << ": its bytes are not consecutive; they are laid from its first offset");
    }

    GDTFChannelRecord record;
    record.byteCount = offsetParts.size();
    // Default and highlight are read with at most 16 bits, the finest resolution makeChannel gives
    // a channel, even when it covers 3 or 4 bytes.
    const int valueBytes = jmin (2, record.byteCount);

    String attribute = dummyName;
    auto logical = logicalChannelsOf (channel);
    if (! logical.isEmpty())
    {
        // The record is named after the first logical channel; makeChannel goes through the others
        // itself when there are several.
        const auto& lc = *logical.getFirst();
        attribute = lc.getStringAttribute ("Attribute");

        // A physical range is taken only from a lone function. With several functions no single
        // one speaks for the whole channel, and the range stays 0 to 0.
        if (lc.getNumChildElements() == 1 && isChannelFunction (*lc.getFirstChildElement()))
        {
            const auto& f = *lc.getFirstChildElement();
            record.physicalFrom = readFloat (f, "PhysicalFrom", 0.0f);
            record.physicalTo = readFloat (f, "PhysicalTo", 0.0f);
            if (attribute.isEmpty())
                attribute = f.getStringAttribute ("Attribute");
        }

        if (attribute.isEmpty())
            attribute = dummyName;
    }

    // Without an InitialFunction, the channel is matched to a relation by name. Geometry "Head"
    // and attribute "Dimmer" give the prefix "Head_Dimmer.Dimmer.", which matches the follower
    // "Head_Dimmer.Dimmer.Dimmer 1". The attribute is still untranslated here, as followers use
    // the file's own names.
    if (initialFunction.isEmpty() && attribute != dummyName)
        initialFunction = firstFollowerWithPrefix (m.followers, geometry + "_" + attribute + "." + attribute + ".");

    GDTFModeLayout::Entry entry;
    entry.element = &channel;
    entry.label = label;

    float value = 0.0f;
    // A value that cannot be read leaves the field unset, and makeChannel then keeps the
    // parameter's own default.
    if (parseGDTFDMXValue (getGDTFChannelDefault (channel), valueBytes, value))
        entry.defaultValue = value;
    if (parseGDTFDMXValue (channel.getStringAttribute ("Highlight"), valueBytes, value))
        entry.highlightValue = value;

    if (attribute == "NoFeature")
    {
        // A channel without a feature is named from its geometry and slot: on a geometry whose
        // name contains "rgbw", slot 3 becomes "Blue". Since "rgbw" also contains "rgb", the
        // second test has to exclude it. Slots beyond the colours keep "NoFeature".
        const auto g = geometry.toLowerCase();
        if (g.contains ("rgbw") && firstSlot >= 1 && firstSlot <= 4)
            attribute = StringArray { "Red", "Green", "Blue", "White" }[firstSlot - 1];
        else if (! g.contains ("rgbw") && g.contains ("rgb") && firstSlot >= 1 && firstSlot <= 3)
            attribute = StringArray { "Red", "Green", "Blue" }[firstSlot - 1];
    }

    record.name = attribute;
    record.initialFunction = initialFunction;

    Array<GDTFBreakPlacement> placements;
    if (m.rootGeometry != nullptr)
    {
        collectGDTFBreakOffsets (*m.rootGeometry, geometry, dmxBreak, placements);

        // A channel on a geometry inside a referenced geometry goes with each reference too.
        const auto top = topLevelOf.find (geometry);
        if (placements.isEmpty() && top != topLevelOf.end() && top->second != geometry)
            collectGDTFBreakOffsets (*m.rootGeometry, top->second, dmxBreak, placements);
    }

    // Works on a copy of the entry for each call, because the layout takes the entry over and one
    // channel may be placed once for every reference.
    auto store = [&] (int breakNumber, int64 address, int subFixtureId)
    {
        auto e = entry;
        e.record = record;
        e.record.subFixtureId = subFixtureId;
        const auto result = m.layout.place (breakNumber, address, std::move (e));
        if (result.failed())
            GDTF_LOG_ERROR (result.getErrorMessage());
        // Collected after each placement, so a warning appears in the log next to the channel that
        // caused it.
        for (auto& w : m.layout.takeWarnings())
            GDTF_LOG_WARNING (w);
    };

    if (placements.isEmpty())
    {
        // No reference supplies a break here, so "Overwrite" falls back to break 1.
        store (dmxBreak == gdtfOverwriteBreak ? 1 : dmxBreak, firstSlot, m.subFixtureFor (m.geometrySubFixtures, geometry));
        return;
    }

    // Offsets and slots both count from 1, hence the minus one: slot 3 in a reference at offset 10
    // lands at address 12. The sum is made in 64 bits so that large offsets cannot overflow. Each
    // reference name has its own sub-fixture.
    for (auto& p : placements)
        store (p.dmxBreak, (int64) firstSlot + p.dmxOffset - 1, m.subFixtureFor (m.referenceSubFixtures, p.referenceName));
}

//==============================================================================
void GDTFImporter::makeChannels (Mode& m)
{
    // The slots come back in the order of the fixture type's channels, including those that only
    // fill gaps or carry a fine byte.
    const auto slots = m.layout.layOut();
    for (auto& e : m.layout.takeErrors())
        GDTF_LOG_ERROR ("GDTF: mode \"" << m.name << "\": " << e);

    // One warning for each further break that has a slot at its address 1; the first slot's break
    // needs none.
    if (m.layout.getNumBreaks() > 1)
        for (auto& s : slots)
            if (s.breakAddress == 1 && s.dmxBreak != slots.front().dmxBreak)
                GDTF_LOG_WARNING ("GDTF: mode \"" << m.name << "\" uses several DMX breaks: break " << s.dmxBreak
                                  << " is laid from channel " << s.dmxChannel << " of the fixture type");

    // Made first and added as one batch: added one by one, every addition
    // would relink the virtual masters of all channels before it.
    Array<FixtureTypeChannel*> channels;
    for (auto& s : slots)
    {
        if (s.kind == GDTFModeLayout::SlotKind::channel)
        {
            channels.add (makeChannel (m, *s.entry));
            continue;
        }

        // A slot that only keeps the later channels at their addresses.
        auto* c = new FixtureTypeChannel (var());
        if (s.kind == GDTFModeLayout::SlotKind::fine)
            c->resolution->setValueWithData ("fine");
        channels.add (c);
    }

    // Distinct names up front: the list would otherwise search a free name for
    // each of a thousand "Channel"s. The numbering names them afterwards.
    for (int i = 0; i < channels.size(); ++i)
        channels[i]->setNiceName ("Channel " + String (i + 1));

    m.type->chansManager.addItems (channels, var(), false);

    // A channel the list did not take and that has no parent is still owned here and has to be
    // deleted. One that has a parent belongs to it and is left alone.
    for (auto* c : channels)
        if (! m.type->chansManager.containsItem (c) && c->parentContainer == nullptr)
            delete c;
}

FixtureTypeChannel* GDTFImporter::makeChannel (Mode& m, const GDTFModeLayout::Entry& entry)
{
    const auto& record = entry.record;
    const auto& element = *entry.element;

    // Not yet in any list: the caller owns it until makeChannels adds the batch.
    auto* c = new FixtureTypeChannel (var());

    // Channels of 3 or 4 bytes are treated as 16-bit ones, so their DMX values run from 0 to
    // 65535.
    const bool wide = record.byteCount >= 2;
    const int valueBytes = wide ? 2 : 1;
    const int maxValue = wide ? 65535 : 255;

    c->subFixtureId->setValue (record.subFixtureId);
    if (wide)
        c->resolution->setValueWithData ("16bits");

    const auto logical = logicalChannelsOf (element);
    const bool multiple = logical.size() >= 2;

    // The starts of all functions in all logical channels together, because a function ends where
    // the next one begins, whichever logical channel that one belongs to.
    Array<int> starts;
    if (multiple)
        for (auto* lc : logical)
            for (auto* f : lc->getChildIterator())
                if (isChannelFunction (*f))
                    starts.addIfNotAlreadyThere (gdtfDMXValueToDMX (f->getStringAttribute ("DMXFrom", "0/1"), valueBytes));

    std::vector<GDTFLogicalChannelRecord> records;
    for (auto* lc : logical)
    {
        GDTFLogicalChannelRecord r;
        // The attribute keeps the file's spelling for matching followers, while the name is
        // translated further down.
        r.name = r.attribute = lc->getStringAttribute ("Attribute");
        r.dmxFrom = 0;
        r.dmxTo = maxValue;
        const auto snap = lc->getStringAttribute ("Snap");
        r.snap = snap.equalsIgnoreCase ("Yes") || snap.equalsIgnoreCase ("On");

        if (! multiple)
        {
            r.physicalFrom = record.physicalFrom;
            r.physicalTo = record.physicalTo;
        }
        else
        {
            // Tells the first usable function from later ones. It is needed because the range
            // starts out as the full 0 to maximum, which no function could widen.
            bool any = false;
            for (auto* f : lc->getChildIterator())
            {
                // Skipped as a source of range, though its start is in the list above and still
                // ends the function before it.
                if (! isChannelFunction (*f) || f->getStringAttribute ("Attribute").equalsIgnoreCase ("NoFeature"))
                    continue;

                const int start = gdtfDMXValueToDMX (f->getStringAttribute ("DMXFrom", "0/1"), valueBytes);
                int end = maxValue;
                // Ends one below the nearest higher start: with starts 0 and 128 in 8 bits, the
                // first function covers 0 to 127 and the second 128 to 255.
                for (auto s : starts)
                    if (s > start)
                        end = jmin (end, s - 1);

                // Happens only for a start above the channel's highest value, which leaves the
                // function no room.
                if (end < start)
                    continue;

                // The logical channel spans from its lowest function to its highest: functions at
                // 10 to 99 and 100 to 199 give 10 to 199, with the physical start of the first and
                // the physical end of the last.
                if (! any || start < r.dmxFrom)
                {
                    r.dmxFrom = start;
                    r.physicalFrom = readFloat (*f, "PhysicalFrom", 0.0f);
                }

                if (! any || end > r.dmxTo)
                {
                    r.dmxTo = end;
                    r.physicalTo = readFloat (*f, "PhysicalTo", 1.0f);
                }

                any = true;
            }

            // Without a usable function the logical channel has no DMX range and is left out.
            if (! any)
                continue;
        }

        // A single logical channel may take the name readChannel found, from its function or from
        // an RGB geometry. With several, that name belongs to the first one alone and is not lent
        // to the rest.
        if ((r.name.isEmpty() || r.name == "NoFeature") && ! multiple && record.name != dummyName)
            r.name = record.name;

        if (r.name.isEmpty() || r.name == "NoFeature")
            continue;

        r.name = translateAttribute (r.name);
        records.push_back (r);
    }

    if (! multiple)
    {
        if (entry.defaultValue)
            c->defaultValue->setValue (*entry.defaultValue);

        if (entry.highlightValue)
        {
            c->highlightValue->setEnabled (true);
            c->highlightValue->setValue (*entry.highlightValue);
        }

        // The record's own name and range serve when the loop above kept no logical channel.
        String name = record.name;
        float from = record.physicalFrom, to = record.physicalTo;
        if (records.size() == 1)
        {
            name = records[0].name;
            from = records[0].physicalFrom;
            to = records[0].physicalTo;
            if (records[0].snap)
                c->fadeOrSnap->setValueWithData ("snap");
        }

        // Returned without a channel type: the channel only occupies its slots.
        if (name == dummyName)
            return c;

        name = translateAttribute (name);
        if (name == "Intensity")
            c->killedBySWOP->setValue (true);

        c->channelType->setTargetContainer (findChannelType (name));
        c->physicalRange->setPoint (from, to);

        // Followers are never stored empty, so a channel without an initial function cannot match
        // here.
        if (m.followers.contains (record.initialFunction))
            if (auto* dimmer = getVirtualDimmer (m, record.subFixtureId))
            {
                c->virtualMaster->setRootContainer (&m.type->virtualChansManager);
                c->virtualMaster->setTargetContainer (dimmer);
            }

        return c;
    }

    c->multipleAttributes->setValue (true);

    for (auto& r : records)
    {
        // An attribute without a channel type is logged and dropped; the other logical channels of
        // this channel are still made.
        auto* type = findChannelType (r.name);
        if (type == nullptr)
        {
            GDTF_LOG ("GDTF: unknown logical attribute " << r.name);
            continue;
        }

        auto* lc = c->logicalChannelsManager.addItem (nullptr, var(), false, false);
        if (lc == nullptr)
            continue;

        lc->channelType->setTargetContainer (type);
        // In raw DMX steps of the whole channel, so the upper bound is 255 or 65535 depending on
        // its resolution.
        lc->dmxRange->setBounds (0, 0, (float) maxValue, (float) maxValue);
        lc->dmxRange->setPoint ((float) r.dmxFrom, (float) r.dmxTo);
        lc->physicalRange->setPoint (r.physicalFrom, r.physicalTo);
        if (r.snap)
            lc->fadeOrSnap->setValueWithData ("snap");
        if (r.name == "Intensity")
            lc->killedBySWOP->setValue (true);

        // Default and highlight are given once for the whole channel as a fraction of its range;
        // this hands the value to the logical channel whose range contains it, rescaled to that
        // range. In 8 bits, DMX 192 within 128 to 255 becomes 64 / 127, about 0.5.
        auto setWithin = [&] (const std::optional<float>& fraction, Parameter* target)
        {
            if (! fraction)
                return;

            const float dmx = *fraction * (float) maxValue;
            // Outside this range the value concerns another logical channel, so the parameter is
            // neither set nor enabled.
            if (dmx < (float) r.dmxFrom || dmx > (float) r.dmxTo)
                return;

            // A range of a single DMX step would divide by zero, so it gives 0.
            const float v = r.dmxTo > r.dmxFrom ? (dmx - (float) r.dmxFrom) / (float) (r.dmxTo - r.dmxFrom) : 0.0f;
            target->setValue (jlimit (0.0f, 1.0f, v));
            target->setEnabled (true);
        };

        setWithin (entry.defaultValue, lc->defaultValue);
        setWithin (entry.highlightValue, lc->highlightValue);

        // Built from the untranslated attribute, as in readChannel. Any function of the logical
        // channel that follows a relation is enough to link it, whereas a single channel is
        // matched by its one initial function.
        const auto prefix = element.getStringAttribute ("Geometry") + "_" + r.attribute + "." + r.attribute + ".";
        if (firstFollowerWithPrefix (m.followers, prefix).isNotEmpty())
            if (auto* dimmer = getVirtualDimmer (m, record.subFixtureId))
            {
                lc->virtualMaster->setRootContainer (&m.type->virtualChansManager);
                lc->virtualMaster->setTargetContainer (dimmer);
            }
    }

    return c;
}

FixtureTypeVirtualChannel* GDTFImporter::getVirtualDimmer (Mode& m, int subFixtureId)
{
    // Made on first need and then shared by all channels of the sub-fixture, so a mode without
    // matching relations gets no virtual dimmer.
    const auto found = m.virtualDimmers.find (subFixtureId);
    if (found != m.virtualDimmers.end())
        return found->second;

    auto* v = m.type->virtualChansManager.addItem (nullptr, var(), false, false);
    // Not remembered when adding fails; the channel then simply stays without a virtual master.
    if (v == nullptr)
        return nullptr;

    v->channelType->setTargetContainer (findChannelType ("Intensity"));
    v->killedBySWOP->setValue (true);
    v->subFixtureId->setValue (subFixtureId);
    v->setNiceName ("Dimmer " + String (subFixtureId));
    m.virtualDimmers[subFixtureId] = v;
    return v;
}
