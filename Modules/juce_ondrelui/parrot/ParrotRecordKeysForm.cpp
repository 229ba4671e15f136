/*
 * Writes a record's keys as JSON, taking ready-made text runs where it can and formatting the
 * remaining keys one by one. writeAsJSON chooses the path: into a one-line SavedTextBuilder with
 * the matching decimals it goes through writeKeys, otherwise through the object makePlain builds.
 * makeRun and writeKeys must use the same separators and number format, since their output is
 * joined in one list.
 */
namespace juce
{

namespace
{
    var keyForm (const ParrotRecord::Key& k)   { return Array<var> { k.time, k.value }; }
}

ParrotRecordKeysForm::ParrotRecordKeysForm (std::vector<Track> made)
{
    for (auto& t : made)
    {
        // Tracks given as a, b, a end as a, b: the third takes the place of the first.
        auto same = std::find_if (tracks.begin(), tracks.end(), [&] (const Track& o) { return o.address == t.address; });
        if (same != tracks.end())
            *same = std::move (t);
        else
            tracks.push_back (std::move (t));
    }
    // Read as data it holds nothing: only a writer reads it.
    for (auto& t : tracks)
        setProperty (t.address, var());
}

SavedText::Ptr ParrotRecordKeysForm::makeRun (const Array<ParrotRecord::Key>& keys, int from, int count)
{
    SavedTextAssembly assembly;
    SavedTextBuilder run (assembly);
    for (int i = from; i < from + count; ++i)
    {
        if (i > from)
            run << ", ";
        JSON::writeToStream (run, keyForm (keys.getReference (i)), true, SavedText::decimals);
    }
    return run.finish();
}

void ParrotRecordKeysForm::writeKeys (OutputStream& out, const Track& track, int decimals, SavedTextBuilder* text) const
{
    out << '[';
    int from = 0;
    if (text != nullptr)
    {
        for (auto& run : track.runs)
        {
            if (from > 0)
                out << ", ";
            text->hold (run);
            // Each run stands for exactly keyRunLength keys, so after two runs the loop below
            // starts at key 2 * keyRunLength.
            from += ParrotRecord::keyRunLength;
        }
    }
    for (int i = from; i < track.keys.size(); ++i)
    {
        // Tested against 0, not from: the first loose key after a held run needs its separator
        // too.
        if (i > 0)
            out << ", ";
        JSON::writeToStream (out, keyForm (track.keys.getReference (i)), true, decimals);
    }
    out << ']';
}

void ParrotRecordKeysForm::writeAsJSON (OutputStream& out, int indentLevel, bool allOnOneLine, int decimals)
{
    // Runs are made with SavedText::decimals, so another precision cannot use them.
    auto* text = allOnOneLine && decimals == SavedText::decimals ? dynamic_cast<SavedTextBuilder*> (&out) : nullptr;
    if (text == nullptr)
    {
        // Indented, or not into a saved text: as the plain form writes itself.
        makePlain()->writeAsJSON (out, indentLevel, allOnOneLine, decimals);
        return;
    }

    // As DynamicObject writes itself on one line.
    out << '{';
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        if (i > 0)
            out << ", ";
        out << '"' << JSON::escapeString (tracks[i].address) << "\": ";
        writeKeys (out, tracks[i], decimals, text);
    }
    out << '}';
}

DynamicObject::Ptr ParrotRecordKeysForm::makePlain() const
{
    DynamicObject::Ptr plain (new DynamicObject());
    for (auto& t : tracks)
    {
        Array<var> list;
        list.ensureStorageAllocated (t.keys.size());
        for (auto& k : t.keys)
            list.add (keyForm (k));
        plain->setProperty (t.address, list);
    }
    return plain;
}

DynamicObject::Ptr ParrotRecordKeysForm::clone()
{
    return makePlain();
}

} // namespace juce
