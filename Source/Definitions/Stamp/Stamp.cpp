/*
 * Lets video pixels drive channel values: a selected sub-fixture is placed in the video rectangle
 * by its layout position, and the pixel there feeds the mappings of its channels. computeData
 * builds flat entries and terms from the selection, layout and mappings, and swaps them in under
 * valuesLock. videoFrameReceived writes the picture under imageLock. applyEntry reads both and
 * takes no lock of its own; lockForCycle takes the two together. update rebuilds when the layout
 * has changed and queues the stamp while it is on.
 */
#include "Stamp.h"
#include "StampManager.h"
#include "Brain.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Layout/Layout.h"
#include "Definitions/Common/ParameterFactory.h"
#include <cmath>

using namespace juce;
using namespace ParameterFactory;

const ConsoleItemKind Stamp::kind { "Stamp", "ID of this Stamp", "Name of this Stamp", "New Stamp" };

// The entries are matched to EngineLists by position, so their order here has to follow its
// declaration.
const Stamp::EngineLists Stamp::engineLists {
    &Brain::registerStamp, &Brain::getStampById, &Brain::unregisterStamp, &Brain::queueStampUpdate, &Brain::removeFromPendingLists,
    &Brain::soloPoolStampStarted, &Brain::addSwoppedStamp, &Brain::removeSwoppedStamp, nullptr,
    &SubFixtureChannel::addStamp, &SubFixtureChannel::removeStamp
};

namespace
{
    constexpr uint32 stampFourCCBGRA = NDIVideoFrame::makeFourCC ('B', 'G', 'R', 'A');
    constexpr uint32 stampFourCCBGRX = NDIVideoFrame::makeFourCC ('B', 'G', 'R', 'X');
}

Stamp::Stamp (var params, NDIManager* ndiManager)
    : RunningSource (params, kind)
{
    addLayerParameter();
    updateNiceName();

    ndiSource = new NDIDeviceParameter ("NDI Source", ndiManager);
    addControllable (ndiSource);

    layoutId = addInteger (*this, "Layout ID", "Wich layout do you want to use for placing pixels ?", 0, 0);

    videoPosition = new Point2DParameter ("Video position", "Position of the video (center point)");
    addControllable (videoPosition);

    videoSize = new Point2DParameter ("Video size", "Size of the video");
    videoSize->setBounds (0, 0, 999, 999);
    videoSize->setDefaultPoint (1, 1);
    addControllable (videoSize);

    addSwitchParameters ("Enable or disable this Stamp", "Start this Stamp", "Stop this Stamp");
    addMasterParameters ("Start and stop the Stamp when size is modified", "Master of this Stamp", "Flash master of this Stamp");
    addFadeParameters();
    addSoloPoolParameter();

    selection.setNiceName ("Selections");
    addChildContainer (&selection, false);
    mappings.selectItemOnAdd = false;
    mappings.itemTypeName = StampMapping::typeName;
    addChildContainer (&mappings, false);

    // A transparent picture stands in until the first frame, so pixels is already set and
    // applyEntry reads black.
    resizeImage (10, 10);
    mirrorLevels();

    // A manager passed in wins over the singleton. The one chosen is remembered, so the destructor
    // unsubscribes from the same one.
    if (auto* manager = ndiManager != nullptr ? ndiManager : NDIManager::getInstance())
    {
        followedManager = manager;
        manager->addNDIManagerListener (this);
    }

    // Comes last, when the parameters, child containers and picture exist, since the engine can
    // reach the stamp from here on.
    registerInEngine();
}

Stamp::~Stamp()
{
    // The device first, outside every engine lock: its thread delivers under
    // its own lock and then takes imageLock.
    leaveDevice();
    if (followedManager != nullptr)
        followedManager->removeNDIManagerListener (this);

    const BrainStructureLock structure;
    leaveEngine();

    {
        const SpinLock::ScopedLockType sl (valuesLock);
        channelEntries.clear();
        terms.clear();
    }

    mappings.clear();
    selection.clear();
}

//==============================================================================
void Stamp::switchedOn()
{
    computeData();
}

void Stamp::lockForCycle()
{
    // valuesLock comes before imageLock, and unlockAfterCycle releases them in reverse. A frame
    // that arrives in between waits at imageLock, so the picture stays the same for the whole
    // phase.
    valuesLock.enter();
    imageLock.enter();
}

void Stamp::unlockAfterCycle()
{
    imageLock.exit();
    valuesLock.exit();
}

//==============================================================================
void Stamp::update (double now)
{
    // Tested before isOn, so a stamp that is off also rebuilds when it is updated.
    if (! computed || layoutChangedSinceBuild())
        computeData();

    mirrorLevels();

    if (! isOn)
        return;

    // Queued on each update while on, because the picture and the fade level move without any
    // parameter being edited.
    queueUpdate();
    killAtFadeOutEnd (now);
}

bool Stamp::layoutChangedSinceBuild()
{
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* layout = brain != nullptr ? brain->getLayoutById (layoutId->intValue()) : nullptr;
    // Catches another layout under the same ID as well as a changed ID. With no layout now and
    // none at the last build, both are null and nothing counts as changed.
    if (layout != builtLayout.load())
        return true;
    return layout != nullptr && layout->positionsVersion.load() != builtLayoutVersion.load();
}

void Stamp::computeData()
{
    // The selection's channels stay alive until the stamp has joined them;
    // the engine only waits for the hand-over of the results below.
    const BrainStructureLock structure;
    const ScopedLock cl (computeLock);
    if (isDeleting)
        return;

    auto* brain = Brain::getInstanceWithoutCreating();
    auto* layout = brain != nullptr ? brain->getLayoutById (layoutId->intValue()) : nullptr;
    if (layout == nullptr)
    {
        // Kept as they are; a running stamp tries again each cycle.
        builtLayout = nullptr;
        computed = false;
        return;
    }

    // The layout computes first, because buildComputation reads its sub-fixture positions.
    layout->computeData (true);
    auto built = buildComputation (*layout);

    {
        const SpinLock::ScopedLockType sl (valuesLock);
        channelEntries.swap (built.entries);
        terms.swap (built.terms);
        builtLayout = layout;
        computed = true;
    }
    // The replaced arrays are freed here, outside the lock.
    built = {};

    if (! isOn)
        return;

    // Has to follow the swap, as the channels to join are those of the new entries.
    attachToEntries();
    queueUpdate();
}

Stamp::Computation Stamp::buildComputation (Layout& layout)
{
    Computation c;

    // The rectangle, in single precision.
    const var position = videoPosition->getValue(), size = videoSize->getValue();
    // The position is the centre: centre (2, 1) with size (4, 2) spans 0 to 4 across and 0 to 2
    // upwards.
    const float cx = position[0], cy = position[1];
    const float w = size[0], h = size[1];
    const float left = cx - w * 0.5f, right = cx + w * 0.5f;
    const float bottom = cy - h * 0.5f, top = cy + h * 0.5f;
    // A zero width makes left, right and xEnd equal, so the test below accepts no point and the
    // division by right - left never meets zero. A negative width makes xEnd equal to left, with
    // the same result; the height works alike.
    const float xEnd = jmax (left, right), yEnd = jmax (bottom, top);

    // The mappings' settings, read once.
    std::vector<std::pair<ChannelType*, Term>> mapped;
    {
        const ScopedLock ml (mappings.items.getLock());
        for (auto* m : mappings.items)
        {
            if (m == nullptr)
                continue;
            Term t;
            t.component = m->getComponent();
            t.mode = m->getMode();
            t.baseValue = m->baseValue->floatValue();
            const var in = m->inputRange->getValue(), out = m->outputRange->getValue();
            t.inLow = in[0];
            t.inHigh = in[1];
            t.outLow = out[0];
            t.outHigh = out[1];
            mapped.push_back ({ m->getChannelType(), t });
        }
    }

    const ScopedLock sl (CommandSelectionManager::getSelectionLock());
    selection.computeSelection();
    const ScopedLock ll (layout.layoutLock);
    // Noted before the positions are read, so a later change that raises the version makes
    // layoutChangedSinceBuild return true.
    builtLayoutVersion = layout.positionsVersion.load();

    std::unordered_map<SubFixtureChannel*, size_t> entryOf;
    std::vector<std::vector<Term>> termsOfEntry;
    for (auto* sf : selection.computedSelectedSubFixtures)
    {
        if (sf == nullptr || ! layout.subFixturePositions.contains (sf))
            continue;
        const auto point = layout.subFixturePositions[sf];
        if (point == nullptr)
            continue;
        const float px = point->x, py = point->y;
        // The left and bottom edges belong to the rectangle, the right and top edges do not, so
        // two rectangles side by side do not both take a point on their common edge. As a negated
        // acceptance, the test also turns away NaN coordinates.
        if (! (left <= px && px < xEnd && bottom <= py && py < yEnd))
            continue;

        // x to the right; y 1 at the bottom edge, since picture rows run down.
        const float x = (px - left) / (right - left);
        // In a rectangle from 0 to 2 in height, a point at 0.5 gets y 0.75, in the lower part of
        // the picture.
        const float y = 1.0f - (py - bottom) / (top - bottom);

        for (auto& [type, term] : mapped)
        {
            auto* ch = type != nullptr ? sf->getChannel (type) : nullptr;
            if (ch == nullptr)
                continue;
            // Several mappings to one channel type share a single entry; their terms keep the
            // order of the mappings, which matters because applyEntry runs them one after another.
            auto [it, isNew] = entryOf.try_emplace (ch, c.entries.size());
            if (isNew)
            {
                Entry e;
                e.channel = ch;
                e.subFixture = sf;
                e.x = x;
                e.y = y;
                c.entries.push_back (e);
                termsOfEntry.emplace_back();
            }
            termsOfEntry[it->second].push_back (term);
        }
    }

    for (size_t e = 0; e < c.entries.size(); ++e)
    {
        // Entries with 2 and 3 terms get firstTerm 0 and 2, so each one's terms form one unbroken
        // run in the shared array.
        c.entries[e].firstTerm = (int) c.terms.size();
        c.entries[e].numTerms = (int) termsOfEntry[e].size();
        c.terms.insert (c.terms.end(), termsOfEntry[e].begin(), termsOfEntry[e].end());
    }
    return c;
}

void Stamp::subFixtureDeleted (SubFixture* subFixture)
{
    // Its channels may be gone already: they are dropped by their sub-fixture, never read.
    Array<SubFixtureChannel*> dropped;
    {
        const SpinLock::ScopedLockType sl (valuesLock);
        for (auto& entry : channelEntries)
            if (entry.subFixture == subFixture)
            {
                if (entry.channel != nullptr)
                    dropped.add (entry.channel);
                // The entry is blanked in place, so the list keeps its length until the next
                // build.
                entry.channel = nullptr;
                entry.subFixture = nullptr;
            }
    }
    for (auto* ch : dropped)
        channels.forget (ch);
}

bool Stamp::getPixelPosition (SubFixture* subFixture, Point<float>& position)
{
    const SpinLock::ScopedLockType sl (valuesLock);
    // Blanked entries hold a null sub-fixture, which a null argument would match without the
    // second test. Entries of one sub-fixture share the same x and y, so the first match is
    // enough.
    for (auto& entry : channelEntries)
        if (entry.subFixture == subFixture && subFixture != nullptr)
        {
            position = { entry.x, entry.y };
            return true;
        }
    return false;
}

int Stamp::getNumMappingsFor (SubFixtureChannel* channel)
{
    const SpinLock::ScopedLockType sl (valuesLock);
    const auto* entry = Channels::find (channelEntries, channel);
    return entry != nullptr ? entry->numTerms : 0;
}

float Stamp::applyEntry (const Entry& entry, float v, double now) const noexcept
{
    // The channel keeps itself dirty while the stamp runs (isRunning): no mark here.
    const float level = fadeFrom (1.0f, now) * masterLevel();

    // Without a picture the colour stays black and the terms still run, so an absolute mapping
    // sets its value even then.
    float rgb[3] = { 0.0f, 0.0f, 0.0f };
    if (pixels != nullptr && imageWidth > 0 && imageHeight > 0)
    {
        // The product is cut to a whole number: at width 10 and x 0.5, 9 * 0.5 = 4.5 reads column
        // 4.
        const int col = jlimit (0, imageWidth - 1, (int) ((float) (imageWidth - 1) * entry.x));
        const int row = jlimit (0, imageHeight - 1, (int) ((float) (imageHeight - 1) * entry.y));
        const uint8* p = pixels + row * lineStride + col * 4;
        const int alpha = p[3];
        for (int k = 0; k < 3; ++k)
        {
            // Stored colours are premultiplied, which is undone here: 64 at alpha 128 gives 64 *
            // 255 / 128 = 127. Alpha 0 is handled apart to avoid dividing by zero, and the limit
            // of 255 catches a colour larger than its alpha.
            int c = p[2 - k];   // blue, green, red in memory
            if (alpha < 255)
                c = alpha == 0 ? 0 : jmin (255, c * 255 / alpha);
            rgb[k] = (float) c / 255.0f;
        }
    }

    for (int i = entry.firstTerm; i < entry.firstTerm + entry.numTerms; ++i)
    {
        // Each term works on the value left by the one before; an absolute term discards what the
        // earlier ones produced.
        const auto& m = terms[(size_t) i];
        float p = 0.0f;
        if (m.component == StampMapping::luma)
        {
            // Takes the strongest of the three colours, not a weighted sum, so pure blue counts as
            // much as white.
            const float largest = jmax (rgb[0], rgb[1], rgb[2]);
            p = largest > 0.0f ? largest : 0.0f;
        }
        else
        {
            p = rgb[jlimit (0, 2, m.component)];
        }

        // Equal ends make a step at that value.
        float t = m.inHigh == m.inLow ? (p >= m.inLow ? 1.0f : 0.0f)
                                      : (p - m.inLow) / (m.inHigh - m.inLow);
        // Colours outside the input range hold at its nearer end. A reversed range inverts: from 1
        // to 0, a colour of 0.25 gives 0.75.
        t = jlimit (0.0f, 1.0f, t);
        // The level scales the travel from outLow, not outLow itself: for an output of 0.2 to 1, t
        // 0.5 and level 0.5, s is 0.2 + 0.8 * 0.25 = 0.4.
        const float s = m.outLow + (m.outHigh - m.outLow) * (t * level);

        // Attracted moves the value towards the base by the level before adding s: from 0.2 with
        // base 0.8 and level 0.5 it reaches 0.5, plus s.
        switch (m.mode)
        {
            case StampMapping::absolute:    v = m.baseValue + s; break;
            case StampMapping::attracted:   v = v + (m.baseValue - v) * level + s; break;
            default:                        v = v + s; break;
        }
    }
    return v;
}

//==============================================================================
void Stamp::videoFrameReceived (const NDIVideoFrame& frame)
{
    // BGRX has no alpha in its fourth byte, so its pixels are copied as opaque.
    const bool hasAlpha = frame.fourCC == stampFourCCBGRA;
    if (! hasAlpha && frame.fourCC != stampFourCCBGRX)
        return;
    // An unusable frame leaves the last picture standing. A negative stride would become a huge
    // offset in the size_t arithmetic below.
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || frame.stride <= 0)
        return;

    // Held for the whole copy, so a reader under the same lock never sees half of one frame and
    // half of the next.
    const ScopedLock il (imageLock);
    if (frame.width != imageWidth || frame.height != imageHeight)
        resizeImage (frame.width, frame.height);
    if (pixels == nullptr)
        return;

    // Row by row with both strides; a short line gives only what it holds.
    const int rows = jmin (frame.height, imageHeight);
    const int cols = jmin (frame.width, imageWidth, frame.stride / 4);
    for (int y = 0; y < rows; ++y)
    {
        const uint8* src = frame.pixels + (size_t) y * (size_t) frame.stride;
        uint8* dst = pixels + (size_t) y * (size_t) lineStride;
        for (int x = 0; x < cols; ++x, src += 4, dst += 4)
        {
            const int a = hasAlpha ? src[3] : 255;
            if (a == 255)
            {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
            else
            {
                // The frame's alpha is straight, the picture's premultiplied.
                dst[0] = (uint8) ((src[0] * a + 127) / 255);
                // Adding 127 rounds to the nearest value: 201 at alpha 128 becomes 101, where
                // plain division gives 100.
                dst[1] = (uint8) ((src[1] * a + 127) / 255);
                dst[2] = (uint8) ((src[2] * a + 127) / 255);
            }
            dst[3] = (uint8) a;
        }
    }
}

void Stamp::resizeImage (int width, int height)
{
    setImage (Image (Image::ARGB, width, height, true));
}

void Stamp::setImage (const Image& newImage)
{
    const ScopedLock il (imageLock);
    if (! image.isValid() || image.getWidth() != newImage.getWidth() || image.getHeight() != newImage.getHeight())
    {
        // The bitmap data refers to the old image's pixels, so it is released before that image is
        // replaced.
        bitmap.reset();
        image = newImage.convertedToFormat (Image::ARGB);
    }
    if (bitmap == nullptr)
    {
        bitmap = std::make_unique<Image::BitmapData> (image, Image::BitmapData::readWrite);
        pixels = bitmap->data;
        lineStride = bitmap->lineStride;
        imageWidth = bitmap->width;
        imageHeight = bitmap->height;
    }
}

Rectangle<int> Stamp::getImageBounds() const
{
    const ScopedLock il (imageLock);
    return { imageWidth, imageHeight };
}

//==============================================================================
NDIInputDevice* Stamp::getCurrentDevice() const
{
    const ScopedLock dl (deviceLock);
    return currentDevice;
}

void Stamp::connectToSource()
{
    if (isClearing)
        return;

    // Under the list's lock a listed device stays alive; one the list no
    // longer holds is on its way out and is not taken up.
    auto* manager = followedManager;
    // The manager's lock comes before deviceLock. Without a manager, deviceLock is taken here and
    // again below, which works because a CriticalSection is re-entrant.
    const ScopedLock list (manager != nullptr ? manager->sourcesLock : deviceLock);
    auto* d = ndiSource->getDevice();
    if (d != nullptr && (manager == nullptr || manager->getDeviceWithName (d->name) != d))
        d = nullptr;

    const ScopedLock dl (deviceLock);
    // Leaving early for an unchanged device keeps the stamp's listener from being taken off and
    // added again.
    if (d == currentDevice)
        return;

    if (currentDevice != nullptr)
        currentDevice->removeNDIInputListener (this);
    currentDevice = d;
    if (d == nullptr)
        return;

    d->addNDIInputListener (this);
    NLOG (niceName, "Now listening to NDI Device : " << d->name);
}

void Stamp::leaveDevice()
{
    const ScopedLock dl (deviceLock);
    if (currentDevice != nullptr)
        currentDevice->removeNDIInputListener (this);
    currentDevice = nullptr;
}

void Stamp::deviceInRemoved (NDIInputDevice* d)
{
    // Before the device goes: the parameter's own change reaches the
    // message thread only later.
    const ScopedLock dl (deviceLock);
    // The removal of a device other than the current one changes nothing here.
    if (d != nullptr && d == currentDevice)
    {
        d->removeNDIInputListener (this);
        currentDevice = nullptr;
    }
}

//==============================================================================
void Stamp::onOwnParameterChangedInternal (Parameter* p)
{
    RunningSource::onOwnParameterChangedInternal (p);

    if (p == ndiSource)
        connectToSource();

    // Entries hold positions relative to the rectangle, so a new device or picture size needs no
    // rebuild, while these three do.
    if (p == layoutId || p == videoPosition || p == videoSize)
        requestCompute();
}

void Stamp::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    // Selection and mappings are both read by buildComputation, so a change inside either one asks
    // for a new build.
    requestCompute();
}
