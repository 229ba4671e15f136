/*
 * Reads the scene out of an MVR archive and builds fixtures, types, interfaces and layouts from
 * it. The work has two phases over one XML tree: the first parses the GDTF descriptions into maps
 * held by the importer, the second walks the tree again and makes the console objects. A failure
 * in the first phase returns before the project is touched. In the second, the importer owns new
 * fixtures and layout paths until a list takes them, and addresses are gathered by file ID, then
 * patched once their universes exist.
 */
#include "MVRImporter.h"

#include "GDTFImporter.h"
#include "InflateBudget.h"
#include "Brain.h"
#include "ImportUndoStep.h"
#include "Common/DMX/device/DMXSACNDevice.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Layout/LayoutManager.h"

#include <climits>
#include <cmath>
#include <set>

using namespace juce;

#define MVR_LOG(text)          NLOG (MVRImporter::logSource, text)
#define MVR_LOG_WARNING(text)  NLOGWARNING (MVRImporter::logSource, text)
#define MVR_LOG_ERROR(text)    NLOGERROR (MVRImporter::logSource, text)

namespace
{
    /** The Brain's loading flag for the length of an import, lowered however it ends. */
    class MVRImporterLoadingFlag
    {
    public:
        MVRImporterLoadingFlag() : brain (Brain::getInstance())
        {
            // The value found here is what the destructor puts back. An import started while the
            // flag was already up therefore leaves it up for whoever raised it.
            if (brain != nullptr)
                wasLoading = brain->isLoading.exchange (true);
        }

        ~MVRImporterLoadingFlag()
        {
            if (brain != nullptr)
                brain->isLoading = wasLoading;
        }

    private:
        Brain* brain;
        bool wasLoading = false;

        JUCE_DECLARE_NON_COPYABLE (MVRImporterLoadingFlag)
    };

    // Only the element's tag is lowered, so the second argument must already be lower case:
    // "GDTFSpec" matches "gdtfspec", but passing "GDTFSpec" would match nothing.
    bool mvrTagIs (const XmlElement& e, const char* lowerCaseTag)
    {
        return e.getTagName().toLowerCase() == lowerCaseTag;
    }

    // Looks at direct children only; a tag of the same name deeper down is not found. Of several
    // matches the first in document order counts.
    const XmlElement* mvrFirstChild (const XmlElement& e, const char* lowerCaseTag)
    {
        for (auto* c : e.getChildIterator())
            if (mvrTagIs (*c, lowerCaseTag))
                return c;
        return nullptr;
    }

    String mvrTextOf (const XmlElement& e)
    {
        return e.getAllSubText().trim();
    }

    /** Optional sign, digits with at most one point, optional exponent: the
        only texts a matrix number may be (no "nan", no "inf", no hex). */
    bool mvrIsDecimalNumber (const String& s)
    {
        // The pointer walks a null-terminated text, so reading *p at the end gives 0, which
        // matches none of the tests below.
        auto p = s.getCharPointer();
        if (*p == '+' || *p == '-')
            ++p;

        int digits = 0;
        while (CharacterFunctions::isDigit (*p)) { ++p; ++digits; }
        if (*p == '.')
        {
            ++p;
            while (CharacterFunctions::isDigit (*p)) { ++p; ++digits; }
        }
        // Digits on either side of the point count together: "5." and ".5" pass, while "." or a
        // lone sign stops here.
        if (digits == 0)
            return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '+' || *p == '-')
                ++p;
            // An exponent needs at least one digit, so "1e" and "1e+" are refused.
            if (! CharacterFunctions::isDigit (*p))
                return false;
            while (CharacterFunctions::isDigit (*p))
                ++p;
        }
        // Anything left over makes the text invalid: "1.2.3" stops at its second point and "12mm"
        // at the first "m".
        return p.isEmpty();
    }

    /** The archive entry a "GDTFSpec" names: ".gdtf" is appended when it is not there. */
    String mvrGDTFFileName (const String& spec)
    {
        return spec.endsWithIgnoreCase (".gdtf") ? spec : spec + ".gdtf";
    }

    /** A run of at most ten digits as a number; -1 for anything else. */
    int64 mvrDigitsValue (const String& s)
    {
        // The length limit keeps the value far inside int64, so callers can compare it with their
        // own limits without overflow. Since a real value is 0 or more, -1 cannot be mistaken for
        // one.
        if (s.isEmpty() || s.length() > 10 || ! s.containsOnly ("0123456789"))
            return -1;
        return s.getLargeIntValue();
    }
}

//==============================================================================
int MVRImporter::parseId (const String& text)
{
    const String t = text.trim();
    auto p = t.getCharPointer();
    if (*p == '+')
        ++p;

    String digits;
    // Up to eleven digits are collected, one more than mvrDigitsValue accepts. A longer number is
    // thus refused there and not cut down to a wrong but valid ID: "12a" gives 12, "12345678901"
    // gives 0.
    while (CharacterFunctions::isDigit (*p) && digits.length() <= 10)
        digits += *p++;

    const int64 v = mvrDigitsValue (digits);
    // Ten digits can still exceed an int: "3000000000" ends as 0, which chooseFixtureId treats as
    // no ID.
    return v >= 1 && v <= INT_MAX ? (int) v : 0;
}

int MVRImporter::parseAddress (const String& text)
{
    const String t = text.trim();
    if (t.isEmpty())
        return 0;

    if (t.containsChar ('.'))
    {
        // "Universe.Address", both counted from 1.
        const int64 u = mvrDigitsValue (t.upToFirstOccurrenceOf (".", false, false));
        // Everything after the first point must be digits, so "1.2.3" leaves "2.3" here and is
        // refused.
        const int64 c = mvrDigitsValue (t.fromFirstOccurrenceOf (".", false, false));
        if (u < 0 || c < 0)
            return -1;
        // Tested before the upper limits: a zero in either part means unpatched even if the other
        // part is out of range, as in "0.600".
        if (u == 0 || c == 0)
            return 0;
        if (u > maxUniverse || c > 512)
            return -1;
        // Universe 2, channel 1 gives (2 - 1) * 512 + 1 = 513. The highest accepted pair,
        // 63999.512, gives exactly maxAddress, so the cast to int cannot overflow.
        return (int) ((u - 1) * 512 + c);
    }

    // A negative whole number counts as unpatched and gives no warning ("-5" is 0), but a minus
    // before anything else is an error ("-x" is -1).
    if (t.startsWithChar ('-'))
        return mvrDigitsValue (t.substring (1)) >= 0 ? 0 : -1;

    const int64 a = mvrDigitsValue (t.startsWithChar ('+') ? t.substring (1) : t);
    if (a < 0 || a > maxAddress)
        return -1;
    return (int) a;
}

std::optional<MVRImporter::Placement> MVRImporter::parseMatrix (const String& text)
{
    // Four brace groups of three numbers; anything between the groups but
    // white space makes the matrix unreadable.
    Array<double> t;
    auto p = text.getCharPointer();
    int groups = 0;
    for (;;)
    {
        p.incrementToEndOfWhitespace();
        if (p.isEmpty())
            break;
        if (*p != '{')
            return std::nullopt;
        ++p;

        String group;
        while (! p.isEmpty() && *p != '}')
            group += *p++;
        // The text ended inside a group, before its closing brace.
        if (p.isEmpty())
            return std::nullopt;
        ++p;

        StringArray numbers;
        numbers.addTokens (group, ",", {});
        if (numbers.size() != 3)
            return std::nullopt;
        for (auto& n : numbers)
        {
            const String s = n.trim();
            if (! mvrIsDecimalNumber (s))
                return std::nullopt;
            const double v = s.getDoubleValue();
            // "1e999" is a well-formed decimal text but has no finite double, so the value has to
            // be tested as well as the spelling.
            if (! std::isfinite (v))
                return std::nullopt;
            t.add (v);
        }
        ++groups;
    }

    if (groups != 4 || t.size() != 12)
        return std::nullopt;

    constexpr float degreesPerRadian = 57.29578f;
    Placement pl;
    // t holds u in 0 to 2, v in 3 to 5, w in 6 to 8 and the offset in 9 to 11. An offset of
    // {1000,2000,3000} millimetres becomes (1, 2, 3) metres.
    pl.position = { (float) (t[9] / 1000.0), (float) (t[10] / 1000.0), (float) (t[11] / 1000.0) };
    // Writers round: a sine a little above 1 is 1, not "no angle".
    pl.rotation = { (float) std::atan2 (t[5], t[8]) * degreesPerRadian,
                    (float) std::asin (jlimit (-1.0, 1.0, t[2])) * degreesPerRadian,
                    (float) std::atan2 (t[1], t[0]) * degreesPerRadian };

    // Checked again after narrowing: 1e300 is a finite double but does not fit a float.
    for (float v : { pl.position.x, pl.position.y, pl.position.z, pl.rotation.x, pl.rotation.y, pl.rotation.z })
        if (! std::isfinite (v))
            return std::nullopt;
    return pl;
}

//==============================================================================
bool MVRImporter::importMVR (const File& file, int64 inflateBudget)
{
    FileInputStream stream (file);
    if (! file.existsAsFile() || ! stream.openedOk())
    {
        MVR_LOG_ERROR ("the file " << file.getFileName() << " cannot be read");
        return false;
    }

    const ZipDirectory directory (stream);
    const auto* entry = directory.find (sceneEntryName);
    if (entry == nullptr)
    {
        MVR_LOG_ERROR ("the file " << file.getFileName() << " is not a valid MVVR File (no GeneralSceneDescription.xml in the archive)");
        return false;
    }

    // The scene is outside input: the GDTF description's caps hold for it.
    if (entry->sizeUnknown || entry->uncompressedSize > GDTFImporter::maxDescriptionBytes)
    {
        MVR_LOG_ERROR ("the file " << file.getFileName() << " is not a valid MVR File (GeneralSceneDescription.xml is larger than "
                                   << GDTFImporter::maxDescriptionBytes << " bytes)");
        return false;
    }

    InflateBudget budget (inflateBudget);
    if (! budget.take (entry->uncompressedSize))
    {
        MVR_LOG_ERROR ("the file " << file.getFileName() << " is not imported: its scene alone would inflate more than "
                                   << inflateBudget << " bytes");
        return false;
    }

    MemoryBlock bytes;
    auto in = ZipDirectory::open (stream, *entry);
    // The member must deliver exactly the size the directory states; a shorter result means a cut
    // or damaged archive.
    if (in == nullptr || in->readIntoMemoryBlock (bytes, (ssize_t) entry->uncompressedSize) != (size_t) entry->uncompressedSize)
    {
        MVR_LOG_ERROR ("the file " << file.getFileName() << " is not a valid MVR File (GeneralSceneDescription.xml cannot be read)");
        return false;
    }
    // The member stream reads through the file stream and moves its position, so it is let go
    // before GDTF members are opened on the same stream.
    in.reset();

    const String text = String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    std::unique_ptr<XmlElement> root;
    // Holds the depth message until a parse is attempted, which replaces it with the parser's own
    // error. The depth is tested on the text first because both the XML parser and the group walk
    // in forEachFixture recurse once per level.
    String parseError = "elements are nested more than " + String (GDTFImporter::maxXmlDepth) + " deep";
    if (GDTFImporter::isXmlDepthWithin (text, GDTFImporter::maxXmlDepth))
    {
        XmlDocument doc (text);
        root = doc.getDocumentElement();
        parseError = doc.getLastParseError();
    }

    if (root == nullptr)
    {
        MVR_LOG_ERROR ("the file " << file.getFileName() << " is not a valid MVR File (GeneralSceneDescription.xml: "
                                   << (parseError.isNotEmpty() ? parseError : String ("no XML")) << ")");
        return false;
    }

    // The importer keeps references to the stream, the directory and the budget, so these are
    // declared before it and outlive it.
    MVRImporter importer (stream, directory, budget);
    if (! importer.readGDTFFiles (*root, file.getFileName()))
        return false;

    ImportUndoStep::run ("Import " + file.getFileName(), [&]
    {
        // Lives only inside the undo step's function. The flag must be back at its earlier value
        // before finishLikeALoad runs, since that returns at once while loading is on.
        const MVRImporterLoadingFlag loading;
        importer.importScene (*root);
    });
    finishLikeALoad();

    MVR_LOG ("Import done !");
    return true;
}

void MVRImporter::finishLikeALoad()
{
    // The import held the Brain's loading flag, which holds back what a load
    // redoes at its end: the layouts' data, the patch checks, the output.
    auto* brain = Brain::getInstanceWithoutCreating();
    // With the flag still up, the import ran inside a load, and the work below is left to that
    // load's end.
    if (brain == nullptr || brain->isLoading)
        return;
    for (auto* layout : LayoutManager::getInstance()->getItemsArray())
        layout->computeData (true);
    FixtureManager::getInstance()->checkAllPatches();
    brain->markAllChannelsDirty();
}

//==============================================================================
MVRImporter::MVRImporter (InputStream& a, const ZipDirectory& d, InflateBudget& b) : archive (a), directory (d), budget (b) {}

MVRImporter::~MVRImporter() = default;

// Both phases use this walk, so they see the same fixtures in the same order. Directly in a child
// list only fixtures and group objects count; inside a group, any element that is not a fixture is
// searched further, which passes through nested child lists. A fixture's own children are not
// searched.
void MVRImporter::forEachFixture (const XmlElement& root, const std::function<void (const XmlElement&)>& visit)
{
    // Fixtures at any depth below a group object; the groups leave no trace.
    std::function<void (const XmlElement&)> group = [&] (const XmlElement& g)
    {
        for (auto* child : g.getChildIterator())
        {
            if (mvrTagIs (*child, "fixture"))
                visit (*child);
            else
                group (*child);
        }
    };

    for (auto* scene : root.getChildIterator())
        if (mvrTagIs (*scene, "scene"))
            for (auto* layers : scene->getChildIterator())
                if (mvrTagIs (*layers, "layers"))
                    for (auto* layer : layers->getChildIterator())
                        if (mvrTagIs (*layer, "layer"))
                            for (auto* childList : layer->getChildIterator())
                                if (mvrTagIs (*childList, "childlist"))
                                    for (auto* child : childList->getChildIterator())
                                    {
                                        if (mvrTagIs (*child, "fixture"))
                                            visit (*child);
                                        else if (mvrTagIs (*child, "groupobject"))
                                            group (*child);
                                    }
}

//==============================================================================
bool MVRImporter::readGDTFFiles (const XmlElement& root, const String& mvrName)
{
    bool withinBudget = true;
    forEachFixture (root, [&] (const XmlElement& fixture)
    {
        const auto* specElement = mvrFirstChild (fixture, "gdtfspec");
        // Skips the fixtures importFixture would skip as well, so no budget goes to a file that no
        // imported fixture uses. The walk itself cannot be stopped, so once the budget is spent
        // the remaining visits return here.
        if (! withinBudget || specElement == nullptr || mvrFirstChild (fixture, "gdtfmode") == nullptr)
            return;

        const String spec = mvrTextOf (*specElement);
        // Remembers missing files too, so a spec shared by many fixtures is warned about once.
        if (! specsLookedUp.insert (spec).second)
            return;

        const String fileName = mvrGDTFFileName (spec);
        const auto* entry = directory.find (fileName);
        if (entry == nullptr)
        {
            MVR_LOG_WARNING ("the GDTF file " << fileName << " is not in the archive, its fixtures get an empty fixture type");
            return;
        }

        // Two names of one stored member are one file, read once.
        memberOfSpec[spec] = entry->localHeaderOffset;
        // "Spot" and "Spot.gdtf" lead to the same entry and so the same offset: the second spec is
        // recorded in memberOfSpec but reads nothing.
        if (descriptions.count (entry->localHeaderOffset) == 0)
            withinBudget = readGDTFFile (fileName, *entry);
    });

    if (! withinBudget)
        MVR_LOG_ERROR ("the file " << mvrName << " is not imported: reading the GDTF file " << spentOn << " would inflate more than "
                                   << budget.getTotal() << " bytes in all");
    return withinBudget;
}

// Fills the descriptions slot of one member. The return value speaks only of the budget: a file
// that is too large or cannot be opened returns true with a null description, and the import goes
// on with an empty type.
bool MVRImporter::readGDTFFile (const String& fileName, const ZipDirectory::Entry& entry)
{
    // Creates the slot as null before anything can fail. A failed member thus counts as read and
    // is not tried again under another name.
    auto& description = descriptions[entry.localHeaderOffset];
    if (entry.sizeUnknown || entry.uncompressedSize > maxGDTFBytes)
    {
        MVR_LOG_ERROR ("the GDTF file " << fileName << " is larger than " << maxGDTFBytes << " bytes, not read");
        return true;
    }

    MemoryBlock inflated;
    auto member = ZipDirectory::open (archive, entry);
    if (member == nullptr)
    {
        MVR_LOG_ERROR ("the GDTF file " << fileName << " cannot be opened");
        return true;
    }

    // A stored member is read where it lies (only its description is taken
    // out); a deflated one has to be inflated whole first.
    if (entry.method != ZipDirectory::stored)
    {
        if (! budget.take (entry.uncompressedSize))
        {
            spentOn = fileName;
            return false;
        }
        member->readIntoMemoryBlock (inflated, (ssize_t) entry.uncompressedSize);
        // The memory stream does not copy the block, so inflated has to outlive member; it is
        // declared first and destroyed last.
        member = std::make_unique<MemoryInputStream> (inflated, false);
    }

    bool overBudget = false;
    description = GDTFImporter::readArchiveDocument (*member, &budget, overBudget);
    if (overBudget)
        spentOn = fileName;
    return ! overBudget;
}

//==============================================================================
void MVRImporter::importScene (const XmlElement& root)
{
    forEachFixture (root, [this] (const XmlElement& fixture) { importFixture (fixture); });

    // The order matters: patching looks up the interfaces made here, and the last, partly filled
    // batch must be handed over before patching, since refused fixtures drop out of the maps then.
    // The same removal must still find their paths in the importer's arrays, so the layouts are
    // filled last.
    createUniverses();
    handPendingFixtures();
    patchFixtures();
    fillLayouts();
}

void MVRImporter::importFixture (const XmlElement& element)
{
    const auto* specElement = mvrFirstChild (element, "gdtfspec");
    const auto* modeElement = mvrFirstChild (element, "gdtfmode");
    if (specElement == nullptr || modeElement == nullptr)
        return;

    const int fileId = chooseFixtureId (element);
    Fixture* fixture = nullptr;
    // An ID seen before means the same fixture written again: its type and name stay, further
    // addresses are added, and a later matrix replaces the placement.
    if (auto found = fixturesById.find (fileId); found != fixturesById.end())
    {
        fixture = found->second;
    }
    else
    {
        auto* type = getFixtureType (mvrTextOf (*specElement), mvrTextOf (*modeElement));

        // Made with its ID: an ID the project holds gives the next free one
        // and the holder keeps its own, whatever the loading flag says.
        var params (new DynamicObject());
        params.getDynamicObject()->setProperty ("ID", fileId);
        fixture = pendingFixtures.add (new Fixture (params));
        fixturesById[fileId] = fixture;
        addressesById[fileId];

        // Unnamed, it takes its type's name.
        const String name = element.getStringAttribute ("name");
        if (name.isNotEmpty())
            fixture->userName->setValue (name);
        fixture->devTypeParam->setTargetContainer (type);
    }

    readAddresses (element, addressesById[fileId]);

    if (const auto* matrix = mvrFirstChild (element, "matrix"))
        if (const auto placement = parseMatrix (mvrTextOf (*matrix)))
            place (*fixture, *placement);

    // Must come last: handing over the batch may delete this very fixture if the list refuses it.
    if (pendingFixtures.size() >= fixtureBatchSize)
        handPendingFixtures();
}

// Takes "FixtureID", then "UnitNumber", then the first number from 1000 that no fixture of the
// file holds so far. Two fixtures without IDs get 1000 and 1001. IDs already in the project are
// not looked at here.
int MVRImporter::chooseFixtureId (const XmlElement& element) const
{
    int id = 0;
    if (const auto* e = mvrFirstChild (element, "fixtureid"))
        id = parseId (mvrTextOf (*e));
    if (id == 0)
        if (const auto* e = mvrFirstChild (element, "unitnumber"))
            id = parseId (mvrTextOf (*e));
    if (id == 0)
    {
        id = firstUnnumberedId;
        while (fixturesById.count (id) > 0)
            ++id;
    }
    return id;
}

// Returns one shared type per member and mode, making it on first use. Specs with no file in the
// archive are cached by text instead, as they have no member offset. The result can be null if the
// type list refuses even the empty type.
FixtureType* MVRImporter::getFixtureType (const String& spec, const String& mode)
{
    const String key = spec + " - " + mode;
    const auto member = memberOfSpec.find (spec);
    if (member == memberOfSpec.end())
    {
        auto cached = typeCache.find (key);
        if (cached == typeCache.end())
            cached = typeCache.emplace (key, makeEmptyType (key)).first;
        return cached->second;
    }

    const auto typeKey = std::make_pair (member->second, mode);
    if (auto cached = typesOfMembers.find (typeKey); cached != typesOfMembers.end())
        return cached->second;

    FixtureType* type = nullptr;
    // The description is null when the member could not be read. That case and a failed import of
    // the mode both fall through to the empty type, which is cached too and so not made again for
    // the next fixture.
    if (const auto* description = descriptions[member->second].get())
        type = GDTFImporter::importGDTFDocument (*description, mode);
    if (type == nullptr)
        type = makeEmptyType (key);
    typesOfMembers[typeKey] = type;
    return type;
}

FixtureType* MVRImporter::makeEmptyType (const String& name)
{
    auto* type = FixtureTypeManager::getInstance()->addItem (new FixtureType (var()), var(), false, true);
    if (type != nullptr)
        type->setNiceName (name);
    return type;
}

void MVRImporter::readAddresses (const XmlElement& element, Array<int>& addresses)
{
    const auto* list = mvrFirstChild (element, "addresses");
    if (list == nullptr)
        return;

    // Only "Address" children: "Network" elements share the list.
    for (auto* child : list->getChildIterator())
    {
        if (! mvrTagIs (*child, "address"))
            continue;

        const String text = mvrTextOf (*child);
        // A result of 0 means unpatched on purpose and passes silently; only a negative one is
        // logged. The texts are shortened because they come straight from the file and may be of
        // any length.
        const int a = parseAddress (text);
        if (a < 0)
            MVR_LOG_WARNING ("the address \"" << text.substring (0, 40) << "\" of fixture " << element.getStringAttribute ("name").substring (0, 80)
                                              << " is no DMX address (1 to " << maxAddress << ", or universe.address), not patched");
        else if (a > 0)
            addresses.addIfNotAlreadyThere (a);
    }
}

void MVRImporter::place (Fixture& fixture, const Placement& p)
{
    // Layouts are made with the first readable placement, so a scene without one adds no layouts.
    if (! layoutsMade)
    {
        layoutsMade = true;
        createLayouts();
    }

    fixture.position->setVector (p.position.x, p.position.y, p.position.z);
    fixture.rotation->setVector (p.rotation.x, p.rotation.y, p.rotation.z);

    // One path per fixture and layout: a fixture written twice stands where
    // its last placement puts it (a second path would take another name).
    const Point<float> front (p.position.x, p.position.z), top (p.position.x, p.position.y), side (p.position.y, p.position.z);
    if (auto placed = pathsOf.find (&fixture); placed != pathsOf.end())
    {
        placed->second[0]->position->setPoint (front.x, front.y);
        placed->second[1]->position->setPoint (top.x, top.y);
        placed->second[2]->position->setPoint (side.x, side.y);
        return;
    }

    // The order front, top, side is relied on by index above and when handPendingFixtures removes
    // a refused fixture's paths.
    pathsOf[&fixture] = { frontPaths.add (Layout::createFixturePath (&fixture, front.x, front.y)),
                          topPaths.add (Layout::createFixturePath (&fixture, top.x, top.y)),
                          sidePaths.add (Layout::createFixturePath (&fixture, side.x, side.y)) };
}

void MVRImporter::createLayouts()
{
    auto* layouts = LayoutManager::getInstance();
    auto make = [layouts] (const char* name)
    {
        auto* layout = layouts->addItem (nullptr, var(), false, true);
        if (layout != nullptr)
            layout->userName->setValue (name);
        return layout;
    };

    frontLayout = make ("MVR Front layout");
    topLayout = make ("MVR Top layout");
    sideLayout = make ("MVR Side layout");
}

//==============================================================================
void MVRImporter::handPendingFixtures()
{
    if (pendingFixtures.isEmpty())
        return;

    Array<Fixture*> batch;
    for (auto* f : pendingFixtures)
        batch.add (f);
    // Releases the fixtures without deleting them, as the manager's list is to own them now. Those
    // it does not contain afterwards still belong to this function.
    pendingFixtures.clear (false);

    auto* manager = FixtureManager::getInstance();
    manager->addItems (batch, var(), false);

    // One the list refused is forgotten with all the file said of it.
    for (auto* f : batch)
    {
        if (manager->containsItem (f))
            continue;

        for (auto it = fixturesById.begin(); it != fixturesById.end(); ++it)
        {
            if (it->second == f)
            {
                // Erased first because the key is read through the iterator, which the next line
                // invalidates.
                addressesById.erase (it->first);
                fixturesById.erase (it);
                break;
            }
        }
        if (auto placed = pathsOf.find (f); placed != pathsOf.end())
        {
            // removeObject also deletes the path. This happens before the fixture is deleted,
            // because the paths were made for that fixture.
            frontPaths.removeObject (placed->second[0]);
            topPaths.removeObject (placed->second[1]);
            sidePaths.removeObject (placed->second[2]);
            pathsOf.erase (placed);
        }
        delete f;
    }
}

void MVRImporter::createUniverses()
{
    std::set<int> used;
    for (auto& [id, list] : addressesById)
        for (int a : list)
            used.insert ((a - 1) / 512 + 1);

    auto* interfaces = InterfaceManager::getInstance();
    for (int k : used)
    {
        auto* added = interfaces->addItem (new DMXInterface(), var(), false, true);
        auto* dmx = dynamic_cast<DMXInterface*> (added);
        // A refused interface leaves its universe out of the map; patchFixtures then still sets
        // the address but no target interface.
        if (dmx == nullptr)
            continue;

        dmx->setNiceName ("MVR universe " + String (k));
        // Set before the device is asked for, as the universe number can only go to an sACN
        // device.
        dmx->dmxType->setValueWithData (DMXDevice::SACN);
        if (auto* sacn = dynamic_cast<DMXSACNDevice*> (dmx->getCurrentDMXDevice()))
            sacn->universe->setValue (k);
        universes[k] = dmx;
    }
}

void MVRImporter::patchFixtures()
{
    for (auto& [fileId, list] : addressesById)
    {
        auto* fixture = fixturesById[fileId];
        if (fixture == nullptr)
            continue;

        for (int a : list)
        {
            auto* patch = fixture->patchs.addItem (nullptr, var(), false, true);
            if (patch == nullptr)
                continue;

            // The interface first: at address 0 its check does nothing, and
            // the address then patches once (the other way round, a check
            // without interface would switch the patch off).
            const auto universe = universes.find ((a - 1) / 512 + 1);
            if (universe != universes.end())
                patch->targetInterface->setTargetContainer (universe->second);
            // The inverse of parseAddress: 1025 gives universe 1024 / 512 + 1 = 3 and channel 1024
            // % 512 + 1 = 1.
            patch->address->setValue ((a - 1) % 512 + 1);
        }
    }
}

void MVRImporter::fillLayouts()
{
    const std::pair<Layout*, OwnedArray<LVPath>*> views[] { { frontLayout, &frontPaths }, { topLayout, &topPaths }, { sideLayout, &sidePaths } };
    for (auto& [layout, paths] : views)
    {
        // Null if no fixture was placed or the layout was refused. Paths gathered for a refused
        // layout stay owned here and are deleted by the clears at the end.
        if (layout == nullptr)
            continue;

        Array<LVPath*> list;
        for (auto* p : *paths)
            list.add (p);
        // Gives up ownership without deleting. From here a path belongs to the layout if its list
        // took it; the others are deleted below.
        paths->clear (false);

        layout->paths.addItems (list, var(), false);
        for (auto* p : list)
            if (! layout->paths.containsItem (p))
                delete p;
        layout->fitToPaths();
    }

    frontPaths.clear();
    topPaths.clear();
    sidePaths.clear();
    // Its pointers lead to paths that are now handed over or deleted, so none may be kept.
    pathsOf.clear();
}
