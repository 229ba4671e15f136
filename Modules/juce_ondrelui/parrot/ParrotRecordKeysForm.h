#pragma once

#include "ParrotRecord.h"

namespace juce
{

/** A record's "data" in a streamed save (ControllableContainer::
    savesStreamed): per target its address and its keys, written as the
    plain form's object writes them. Into a saved text, the keys of each full
    run (ParrotRecord::keyRunLength) are the text the record keeps for that
    run, made once: keys are only ever added at the end, so a record being
    recorded costs what was added since its last text, not all its keys.
    Only a writer may read it; a copy (clone) is the plain form. */
class ParrotRecordKeysForm : public DynamicObject
{
public:
    struct Track
    {
        String address;
        /** The texts of the first runs of keys, and every key. */
        std::vector<SavedText::Ptr> runs;
        Array<ParrotRecord::Key> keys;
    };

    /** Tracks of one address are written as the last of them, where the
        first stood, as an object's property set twice is. */
    explicit ParrotRecordKeysForm (std::vector<Track> tracks);

    void writeAsJSON (OutputStream&, int indentLevel, bool allOnOneLine, int maximumDecimalPlaces) override;
    Ptr clone() override;

    /** The text of keys [from, from + count): "[time, value], ..." as the
        plain form's list holds them between its brackets. */
    static SavedText::Ptr makeRun (const Array<ParrotRecord::Key>& keys, int from, int count);

private:
    DynamicObject::Ptr makePlain() const;
    void writeKeys (OutputStream&, const Track&, int decimals, SavedTextBuilder* text) const;

    std::vector<Track> tracks;

    JUCE_DECLARE_NON_COPYABLE (ParrotRecordKeysForm)
};

} // namespace juce
