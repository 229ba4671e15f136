#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include "ZipDirectory.h"

class Fixture;
class FixtureType;
class Layout;
class LVPath;
class DMXInterface;
class InflateBudget;

/** Turns an MVR scene (a zip archive holding "GeneralSceneDescription.xml"
    and the GDTF files of its fixture types) into console fixtures with their
    types, patch, position and rotation, one sACN interface per DMX universe
    the scene addresses, and three layouts (front, top, side) with one path
    per placed fixture. Only layers, their child lists, group objects and
    fixtures are read. Every GDTF file the fixtures name is read first, each
    stored member once however many names point at it, within a budget of
    inflated bytes; only then is anything made. One import is one undo step;
    the Brain's loading flag is raised while it runs. Message thread only;
    every message goes to the log under "LVEngine". */
class MVRImporter
{
public:
    /** The whole import; false when the file is no readable MVR archive or
        reading it would inflate more than the budget (the error is logged
        and nothing is created). */
    static bool importMVR (const juce::File& file, juce::int64 inflateBudget = maxInflatedBytes);
    /** What a project load redoes at its end, after an import outside a load. */
    static void finishLikeALoad();

    static constexpr const char* logSource = "LVEngine";
    static constexpr const char* sceneEntryName = "GeneralSceneDescription.xml";
    /** The sACN universes: an address beyond the last one is refused. */
    static constexpr int maxUniverse = 63999;
    static constexpr int maxAddress = 512 * maxUniverse;
    /** Fixtures the file gives no ID take the first free one from here. */
    static constexpr int firstUnnumberedId = 1000;
    /** Fixtures handed to the fixture manager together while reading. */
    static constexpr int fixtureBatchSize = 20;
    /** An embedded GDTF file larger than this is not read. */
    static constexpr juce::int64 maxGDTFBytes = 512 * 1024 * 1024;
    /** What one import may take out of the archive in all: the scene, each
        deflated GDTF file and the description of each GDTF file. A real
        scene of a hundred fixture types takes a few hundred MB at most. */
    static constexpr juce::int64 maxInflatedBytes = (juce::int64) 1024 * 1024 * 1024;

    /** An "Address" text as an absolute address counted from 1 across
        universes of 512: "513" and "2.1" both give 513. 0 when it is 0 or
        less (unpatched); -1 when it is no address or beyond maxAddress. */
    static int parseAddress (const juce::String& text);

    struct Placement
    {
        juce::Vector3D<float> position;   // metres
        juce::Vector3D<float> rotation;   // degrees about x, y, z
    };

    /** A "Matrix" text, "{u}{v}{w}{o}" of three numbers each, the offset in
        millimetres; nothing unless it holds exactly twelve finite numbers. */
    static std::optional<Placement> parseMatrix (const juce::String& text);

    /** The leading integer of a trimmed text, 0 when it has none or it is
        not a valid ID (below 1 or too large). */
    static int parseId (const juce::String& text);

private:
    MVRImporter (juce::InputStream& archive, const ZipDirectory& directory, InflateBudget& budget);
    ~MVRImporter();

    /** Every fixture element the import reads, in the file's order: those
        of the layers' child lists and those at any depth below their group
        objects. */
    static void forEachFixture (const juce::XmlElement& root, const std::function<void (const juce::XmlElement&)>& visit);

    /** Reads the GDTF file of every fixture element, each stored member
        once; false, with the error logged, when the budget runs out. */
    bool readGDTFFiles (const juce::XmlElement& root, const juce::String& mvrName);
    /** False when the budget runs out; other faults are logged and the
        member's fixtures get an empty type. */
    bool readGDTFFile (const juce::String& fileName, const ZipDirectory::Entry& entry);

    void importScene (const juce::XmlElement& root);
    void importFixture (const juce::XmlElement& fixture);

    int chooseFixtureId (const juce::XmlElement& fixture) const;
    FixtureType* getFixtureType (const juce::String& spec, const juce::String& mode);
    FixtureType* makeEmptyType (const juce::String& name);
    void readAddresses (const juce::XmlElement& fixture, juce::Array<int>& addresses);
    void place (Fixture& fixture, const Placement& placement);
    void createLayouts();

    void handPendingFixtures();
    void createUniverses();
    void patchFixtures();
    void fillLayouts();

    juce::InputStream& archive;
    const ZipDirectory& directory;
    InflateBudget& budget;
    /** The file where the budget ran out. */
    juce::String spentOn;

    /** Each GDTF member's description by where the member is stored; null
        when it could not be read. */
    std::map<juce::int64, std::unique_ptr<juce::XmlElement>> descriptions;
    /** The member each GDTF spec names; a spec whose file is missing is not here. */
    std::map<juce::String, juce::int64> memberOfSpec;
    std::set<juce::String> specsLookedUp;

    /** Fixture types by member and mode, and those of missing files by "spec - mode". */
    std::map<std::pair<juce::int64, juce::String>, FixtureType*> typesOfMembers;
    std::map<juce::String, FixtureType*> typeCache;
    /** By the file's ID; the fixture's own "ID" differs when the project held it. */
    std::map<int, Fixture*> fixturesById;
    std::map<int, juce::Array<int>> addressesById;
    std::map<int, DMXInterface*> universes;

    /** Made and not yet handed to the fixture manager. */
    juce::OwnedArray<Fixture> pendingFixtures;

    /** Made at the first full matrix, null when the list refused one. */
    bool layoutsMade = false;
    Layout* frontLayout = nullptr;
    Layout* topLayout = nullptr;
    Layout* sideLayout = nullptr;
    juce::OwnedArray<LVPath> frontPaths, topPaths, sidePaths;
    /** Each placed fixture's front, top and side path. */
    std::map<Fixture*, std::array<LVPath*, 3>> pathsOf;

    JUCE_DECLARE_NON_COPYABLE (MVRImporter)
};
