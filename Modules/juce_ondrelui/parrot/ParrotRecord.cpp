/*
 * Stores recorded keys in one track per target and turns them into saved data and back. A track is
 * found by its live target, or carries a pending address until resolvePending links it or merges
 * it into the track that target already has. Changes to recorded keys and length are made and
 * counted under the record's lock, and the wider notification goes out after the lock is released.
 * Saving copies the tracks under that lock and builds the output from the copy.
 */
namespace juce
{

ParrotRecord::ParrotRecord() : BaseItem ("Record", true)
{
}

ParrotRecord::~ParrotRecord()
{
    clearKeys();
}

const ParrotRecord::Track* ParrotRecord::findTrack (Controllable* target) const
{
    // Tracks that are unresolved or whose target was deleted hold a null reference, so a null
    // argument would otherwise match one of them.
    if (target == nullptr)
        return nullptr;

    for (auto& t : tracks)
        if (t.target.get() == target)
            return &t;
    return nullptr;
}

ParrotRecord::Track& ParrotRecord::trackFor (Controllable* target)
{
    if (auto* existing = findTrack (target))
        return const_cast<Track&> (*existing);

    tracks.push_back ({ target, {}, {}, {} });
    // The reference lasts until the list next grows or shrinks, so callers use it at once, under
    // the lock.
    return tracks.back();
}

void ParrotRecord::countChange() noexcept
{
    // Under the lock, with the change: a save that reads the change reads a
    // change count past the one before it, from whichever thread it came.
    ControllableContainer::countSavedFormChangeElsewhere();
}

void ParrotRecord::addKey (Controllable* target, double time, const var& value)
{
    if (target == nullptr)
        return;

    {
        const ScopedLock sl (lock);
        trackFor (target).keys.add ({ time, value });
        // The length never shrinks here: keys at 1.5 and then 1.2 leave it at 1.5.
        totalTime = jmax (totalTime, time);
        countChange();
    }
    noteSavedFormChangedOnAnyThread();
}

void ParrotRecord::clearKeys()
{
    {
        const ScopedLock sl (lock);
        tracks.clear();
        totalTime = 0.0;
        countChange();
    }
    noteSavedFormChangedOnAnyThread();
}

double ParrotRecord::getTotalTime() const
{
    const ScopedLock sl (lock);
    return totalTime;
}

void ParrotRecord::setTotalTime (double seconds)
{
    {
        const ScopedLock sl (lock);
        totalTime = seconds;
        countChange();
    }
    noteSavedFormChangedOnAnyThread();
}

Array<ParrotRecord::Key> ParrotRecord::getKeys (Controllable* target) const
{
    const ScopedLock sl (lock);
    auto* track = findTrack (target);
    // The copy is complete before the lock is released, so the caller can read it while recording
    // goes on.
    return track != nullptr ? track->keys : Array<Key>();
}

int ParrotRecord::getNumKeys (Controllable* target) const
{
    const ScopedLock sl (lock);
    auto* track = findTrack (target);
    return track != nullptr ? track->keys.size() : 0;
}

bool ParrotRecord::hasKeys() const
{
    const ScopedLock sl (lock);
    // A loaded track may hold no keys at all, so a non-empty track list is not proof enough.
    for (auto& t : tracks)
        if (! t.keys.isEmpty())
            return true;
    return false;
}

Controllable* ParrotRecord::resolveAddress (const String& address)
{
    auto* root = Engine::mainEngine;
    return root != nullptr && address.isNotEmpty() ? root->getControllableForAddress (address, true) : nullptr;
}

void ParrotRecord::resolvePending()
{
    bool changed = false;
    {
        const ScopedLock sl (lock);
        // No increment in the loop header: erasing already yields the next track, and a further
        // step would skip it.
        for (auto it = tracks.begin(); it != tracks.end();)
        {
            if (it->pendingAddress.isEmpty())
            {
                ++it;
                continue;
            }

            auto* c = resolveAddress (it->pendingAddress);
            if (c == nullptr)
            {
                ++it;
                continue;
            }

            // The same target loaded under two spellings keeps one list, in saved order.
            if (auto* existing = findTrack (c))
            {
                // Appended before the erase, which shifts the later tracks and would leave this
                // pointer stale. Adding at the end also keeps the existing track's finished runs
                // valid. Times are not sorted.
                const_cast<Track*> (existing)->keys.addArray (it->keys);
                it = tracks.erase (it);
                changed = true;
                continue;
            }

            it->target = c;
            // An empty address marks the track as linked: from here on a save asks the target for
            // its address.
            it->pendingAddress.clear();
            changed = true;
            ++it;
        }
        if (changed)
            countChange();
    }

    // A linked track is saved under its target's address; two merged are saved as one.
    if (changed)
        noteSavedFormChangedOnAnyThread();
}

StringArray ParrotRecord::getPendingAddresses() const
{
    const ScopedLock sl (lock);
    StringArray result;
    for (auto& t : tracks)
        if (t.pendingAddress.isNotEmpty())
            result.add (t.pendingAddress);
    return result;
}

void ParrotRecord::readKeys (const var& saved, Array<Key>& into, double& longest)
{
    auto* elements = saved.getArray();
    if (elements == nullptr)
        return;

    for (auto& e : *elements)
    {
        // Anything but [time, value] with a numeric time is skipped.
        if (! e.isArray() || e.size() < 1 || ! (e[0].isDouble() || e[0].isInt() || e[0].isInt64()))
            continue;

        const double time = (double) e[0];
        // An element holding just a time still becomes a key, with a void value.
        into.add ({ time, e.size() > 1 ? e[1] : var() });
        longest = jmax (longest, time);
    }
}

var ParrotRecord::getJSONData (bool includeNonOverriden)
{
    var data = BaseItem::getJSONData (includeNonOverriden);
    auto* object = data.getDynamicObject();
    if (object == nullptr)
        return data;

    // The targets' addresses: kept while they stay as they are. The keys
    // mark the record as they are recorded; a streamed save's text holds
    // the runs of keys made before and makes those recorded since.
    const bool streamed = ControllableContainer::savesStreamed();
    std::vector<ParrotRecordKeysForm::Track> saved;
    double length = 0.0;
    {
        const ScopedLock sl (lock);
        saved.reserve (tracks.size());
        for (auto& t : tracks)
        {
            // A deleted target's keys are not saved; an unresolved one keeps its address.
            String address = t.pendingAddress;
            if (address.isEmpty())
            {
                auto* c = t.target.get();
                if (c == nullptr)
                    continue;
                SavedText::noteFormReadsAddressOf (*c);
                address = c->getControlAddress();
            }
            // Runs are completed before the track is copied, so the copy carries the text of every
            // full run along with all its keys.
            if (streamed)
                keepRunsOf (t);
            saved.push_back ({ address, streamed ? t.runs : std::vector<SavedText::Ptr>(), t.keys });
        }
        length = totalTime;
    }

    DynamicObject::Ptr keys (new ParrotRecordKeysForm (std::move (saved)));
    object->setProperty ("data", streamed ? var (keys.get()) : var (keys->clone().get()));
    object->setProperty ("totalTime", length);
    return data;
}

void ParrotRecord::keepRunsOf (Track& track)
{
    // Integer division leaves the unfinished run out: 1300 keys give 2 full runs, starting at keys
    // 0 and 512, and the last 276 wait. Runs made by earlier saves are kept, so just the missing
    // ones are built.
    const auto full = (size_t) (track.keys.size() / keyRunLength);
    while (track.runs.size() < full)
        track.runs.push_back (ParrotRecordKeysForm::makeRun (track.keys, (int) track.runs.size() * keyRunLength, keyRunLength));
}

void ParrotRecord::loadItemData (var data)
{
    clearKeys();

    double longest = 0.0;
    // Filled outside the lock and moved in at the end together with the length, so other threads
    // don't meet a half-loaded list.
    std::vector<Track> loaded;
    if (auto* saved = data.getProperty ("data", var()).getDynamicObject())
    {
        for (auto& property : saved->getProperties())
        {
            Track track;
            const String address = property.name.toString();
            if (auto* c = resolveAddress (address))
                track.target = c;
            else
                track.pendingAddress = address;

            readKeys (property.value, track.keys, longest);
            loaded.push_back (std::move (track));
        }
    }

    const var savedTotal = data.getProperty ("totalTime", var());

    const ScopedLock sl (lock);
    tracks = std::move (loaded);
    // Without a saved length the latest key time serves: keys at 0.5 and 2.25 give 2.25. A saved
    // length is taken as it is, even when shorter than the last key's time.
    totalTime = savedTotal.isVoid() ? longest : (double) savedTotal;
}

} // namespace juce
