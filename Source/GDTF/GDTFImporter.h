#pragma once

#include "GDTFModeLayout.h"
#include "GDTFValues.h"

class InflateBudget;

class FixtureType;
class FixtureTypeChannel;
class FixtureTypeVirtualChannel;
class ChannelType;

/** Turns a GDTF description (a zip archive holding "description.xml") into
    one fixture type per DMX mode, with its channels, logical channels and
    virtual dimmers, and adds the channel families and types of every GDTF
    attribute the project does not know yet. Runs on the message thread; keeps
    nothing between runs. Every message goes to the log under "LVEngine". */
class GDTFImporter
{
public:
    /** Every DMX mode of the file. */
    static void importGDTF (const juce::File& file);

    /** The one mode of that name of a GDTF archive found inside another
        archive; the fixture type made, or null. */
    static FixtureType* importGDTFArchive (juce::InputStream& archive, const juce::String& modeName);

    /** The import proper, on "description.xml": an empty mode name imports
        every mode. Returns the last fixture type made, or null. */
    static FixtureType* importGDTFDescription (juce::InputStream& description, const juce::String& modeName);

    /** The import of a description already parsed (readArchiveDocument). */
    static FixtureType* importGDTFDocument (const juce::XmlElement& root, const juce::String& modeName);

    /** "description.xml" of a GDTF archive on a seekable stream, parsed; null
        with the error logged when it cannot be read or is no XML. A budget,
        when given, is asked for the description's bytes before they are
        inflated; overBudget then tells that it refused them (nothing is logged).
        The log names the file when given its name. */
    static std::unique_ptr<juce::XmlElement> readArchiveDocument (juce::InputStream& archive, InflateBudget* budget, bool& overBudget,
                                                                  const juce::String& fileName = {});

    /** A description's bytes parsed, with the encoding and depth checks of
        the import; null with the error logged. */
    static std::unique_ptr<juce::XmlElement> parseDescription (juce::InputStream& description);

    /** The console's channel-type name of a GDTF attribute; most keep their name. */
    static juce::String translateAttribute (const juce::String& gdtfAttribute);

    enum class ArchiveStatus { ok, noDescription, unreadable, overBudget };

    /** Reads the top-level "description.xml" of a zip archive on a seekable
        stream. Only stored and deflated entries can be read; the reason of an
        unreadable one goes to error. A budget, when given, pays for the
        description's bytes before they are read. */
    static ArchiveStatus readDescription (juce::InputStream& archive, juce::MemoryBlock& description, juce::String& error,
                                          InflateBudget* budget = nullptr);

    /** Whether no element of the text is nested deeper than maxDepth: deeper
        documents are refused before they reach the recursive XML parser. */
    static bool isXmlDepthWithin (const juce::String& text, int maxDepth);

    static constexpr const char* logSource = "LVEngine";
    static constexpr int maxXmlDepth = 400;
    static constexpr juce::int64 maxDescriptionBytes = 128 * 1024 * 1024;

private:
    explicit GDTFImporter (const juce::String& modeName);

    struct Mode;

    FixtureType* importDocument (const juce::XmlElement& root);
    void importFixtureTypeElement (const juce::XmlElement& fixtureType);
    void readAttributeDefinitions (const juce::XmlElement& attributes);
    void importMode (const juce::String& typeName, const juce::XmlElement& mode);
    void readChannel (Mode& m, const juce::XmlElement& channel);
    void makeChannels (Mode& m);
    FixtureTypeChannel* makeChannel (Mode& m, const GDTFModeLayout::Entry& entry);
    FixtureTypeVirtualChannel* getVirtualDimmer (Mode& m, int subFixtureId);
    ChannelType* findChannelType (const juce::String& name) const;
    void indexGeometries (const juce::XmlElement& geometries);

    const juce::String requestedMode;
    std::map<juce::String, ChannelType*> channelTypes;
    std::map<juce::String, const juce::XmlElement*> geometryIndex;
    // Name of any geometry below a top-level geometry -> that top-level geometry's name.
    std::map<juce::String, juce::String> topLevelOf;
    FixtureType* lastCreated = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GDTFImporter)
};
