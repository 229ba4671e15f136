/*
 * Turns one row of an effect, meaning a selection, a curve and a list of parameters, into the
 * offset and speed factor of each driven channel. computeData resolves the selection, finds the
 * channels of each parameter's type and spreads them with positionPath where the selection gives a
 * position, or with indexPosition where only the order is known. The effect passes itself in and
 * collects the results. Edits to the curve and its type are mirrored into counters and integers,
 * which other threads can read without touching strings.
 */
#include "EffectRow.h"
#include "Effect.h"
#include "Brain.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/Common/ParameterFactory.h"
#include <cmath>

using namespace juce;
using namespace ParameterFactory;

namespace
{
    // Uses floor and not truncation, so negative input also lands in 0..1: -0.25 gives 0.75.
    double frac (double x)    { return x - std::floor (x); }

    int curveKindOf (const String& d)
    {
        if (d == "drawed") return EffectRow::drawed;
        if (d == "preset") return EffectRow::preset;
        if (d == "chaser") return EffectRow::chaser;
        if (d == "perlin") return EffectRow::perlinCurve;
        return EffectRow::unknownCurve;
    }

    int directionKindOf (const String& d)
    {
        if (d == "forward")  return EffectRow::forward;
        if (d == "backward") return EffectRow::backward;
        if (d == "bounce")   return EffectRow::bounce;
        return EffectRow::unknownDirection;
    }
}

EffectRow::EffectRow (var params)
    : BaseItem (textOr (params, "name", "EffectRow")),
      objectType (textOr (params, "type", "EffectRow")),
      objectData (params)
{
    saveAndLoadRecursiveData = true;
    curveContainer.saveAndLoadRecursiveData = true;
    curve.saveAndLoadRecursiveData = true;
    paramContainer.selectItemOnAdd = false;

    speed = addFloat (curveContainer, "Speed", "Effect of this Curve, relative to the effect speed", 1, 0);
    direction = new EnumParameter ("Direction", "");
    direction->addOption ("Forward", "forward")->addOption ("Backward", "backward")->addOption ("Bounce", "bounce");
    curveContainer.addControllable (direction);
    curveType = new EnumParameter ("Curve Type", "Use a preset curve or draw it here ?");
    curveType->addOption ("Drawed", "drawed")->addOption ("Preset", "preset")->addOption ("Chaser", "chaser")->addOption ("Perlin", "perlin");
    curveContainer.addControllable (curveType);

    // A new curve is a straight ramp from 0 to 1 over a length of 1, so position 0.25 reads 0.25.
    curve.selectItemOnAdd = false;
    curve.length->setValue (1);
    if (auto* first = curve.addKey (0, 0, false))
        first->easingType->setValueWithData ((int) Easing::LINEAR);
    curve.addKey (1, 1, false);
    curve.isSelectable = false;
    curve.editorCanBeCollapsed = true;
    curve.editorIsCollapsed = false;
    curveContainer.addChildContainer (&curve);

    curvePresetId = addInteger (curveContainer, "Curve preset ID", "ID of the curve preset you want to use", 1, 1, INT32_MAX);
    chaserFade = addFloat (curveContainer, "Chaser Fade", "", 0, 0, 1);
    chaserBuddying = addInteger (curveContainer, "Chaser Buddying", "Multiplies the chaser on time duration", 1, 1, INT32_MAX);
    curveOrigin = addFloat (curveContainer, "Curve Origin", "Y Value of the curve to use as origin", 0, 0, 1);

    addChildContainer (&curveContainer);
    addChildContainer (&selection);
    addChildContainer (&paramContainer);

    // Only a row made without data gets a first selection and parameter; one built from saved data
    // would otherwise end up with an extra of each.
    if (params.isVoid())
    {
        selection.addItem (nullptr, var(), false);
        paramContainer.addItem (nullptr, var(), false);
    }

    // Reads the parameters created above, so it has to come after them.
    updateDisplay();

    // Every row moves its own way, in every run.
    const int seed = Brain::getInstance()->withRandom ([] (Random& r) { return r.nextInt(); });
    // The sum is unsigned, so the largest seed wraps instead of overflowing.
    perlin.reseed ((uint32) seed + 1u);
}

EffectRow::~EffectRow()
{
    // Held first, for the parameters' own destructors and rowDeleted both change what the effect
    // plays from.
    holdStructureLock();
    // The parameters leave the effect's channel lists before the curve they are played with goes.
    paramContainer.clear();
    if (auto* effect = parentEffect.load())
        effect->rowDeleted (this);
}

void EffectRow::checkParentEffect()
{
    // computeData also writes this link, so a row that has been computed needs no walk.
    if (parentEffect.load() != nullptr)
        return;
    auto* manager = parentContainer.get();
    auto* effect = manager != nullptr ? manager->parentContainer.get() : nullptr;
    parentEffect = dynamic_cast<Effect*> (effect);
}

void EffectRow::updateDisplay()
{
    // Each setting is shown only with the curve type that uses it; the origin is the exception,
    // shown for all but the chaser.
    const String d = curveType->getValueDataAsString();
    curveKind = curveKindOf (d);
    directionKind = directionKindOf (direction->getValueDataAsString());

    curvePresetId->hideInEditor = d != "preset";
    curve.hideInEditor = d != "drawed";
    chaserFade->hideInEditor = d != "chaser";
    chaserBuddying->hideInEditor = d != "chaser";
    curveOrigin->hideInEditor = d == "chaser";
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void EffectRow::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c)
{
    // A key lies some levels below the curve, so the walk climbs from the changed container up to
    // this row and counts an edit if it passes the curve on the way.
    for (auto* inside = cc; inside != nullptr && inside != this; inside = inside->parentContainer.get())
        if (inside == &curve)
        {
            // Release order lets a thread that reads the new count with acquire also see the
            // writes made before it.
            curveEdits.fetch_add (1, std::memory_order_release);
            break;
        }

    // A new direction changes nothing in what is hidden, so it refreshes its mirror without an
    // editor rebuild.
    if (c == curveType)
        updateDisplay();
    else if (c == direction)
        directionKind = directionKindOf (direction->getValueDataAsString());
}

// Spreads elements by their order alone. With 8 elements, buddying and blocks 1 and 2 wings, H is
// 4: element 2 gives 2 / 4 = 0.5, and element 5 lies in the second wing, is mirrored to 4 - 1 - 1
// = 2 and gives 0.5 as well. The lower limits of 1 keep the divisors from being zero; count must
// be at least 1.
double EffectRow::indexPosition (int i, int count, int buddyingValue, int blocksValue, int wingsValue, bool& inWing, bool& centered)
{
    inWing = false;
    centered = false;
    const int bud = jmax (1, buddyingValue), wingCount = jmax (1, wingsValue);
    const int groups = (int) std::ceil ((float) count / (float) bud);
    const float H = (float) groups / (float) wingCount;
    const int ceilH = jmax (1, (int) std::ceil (H));
    const int wingSize = jmax (1, (int) std::round (H));
    const int floorH = (int) std::floor (H);

    // Buddies share a group number and so a position: with buddying 2, elements 0 and 1 are both
    // group 0. Wings are counted from 0 and the odd ones run backwards.
    int b = i / bud;
    if (((int) ((float) b / H)) % 2 == 1)
    {
        inWing = true;
        b = (int) (H - 1.0f - (float) (b % wingSize));
    }
    else if (b == floorH)
    {
        // The group on the axis exists only when the wings do not divide the groups evenly. With 5
        // groups and 2 wings H is 2.5, and group 2 is centered; the five then sit at 0, 1/3, 2/3,
        // 1/3 and 0.
        centered = H > (float) b;
    }

    // 64-bit: "Blocks" times the element index overflows 32 bits.
    const int64 pattern = ((int64) jmax (1, blocksValue) * (int64) b) % (int64) wingSize;
    // Blocks restart the pattern: 2 blocks over 8 groups and one wing give 0, 2, 4, 6, 0, 2, 4, 6,
    // each over 8.
    return (double) pattern / (double) ceilH;
}

// The counterpart of indexPosition for a known position. With 1 block and 2 wings, 0.4 gives 0.8,
// and 0.6 gives 1.2, whose fraction 0.2 is mirrored to 0.8. A position of exactly 1 is moved just
// below it, as the remainder would otherwise wrap it to the start.
double EffectRow::positionPath (double position, int blocksValue, int wingsValue, bool& inWing)
{
    inWing = false;
    double W = position;
    if (W == 1.0)
        W = 0.999999999;
    const double X = std::fmod ((double) jmax (1, blocksValue) * W, 1.0);
    const double Y = X * (double) jmax (1, wingsValue);
    double V = std::fmod (Y, 1.0);
    if (((int64) std::floor (Y)) % 2 != 0)
    {
        inWing = true;
        V = 1.0 - V;
    }
    return V;
}

// Returns false for a disabled row, leaving out, maxOffset and chaserCount untouched. Otherwise it
// appends one result for each enabled parameter, in list order.
bool EffectRow::computeData (Effect& owner, std::vector<ParamResult>& out)
{
    const ScopedLock cl (computeLock);

    // Done before the enabled check, so a disabled row still has its selection brought up to date.
    selection.computeSelectionWithHistory ({});

    if (enabled != nullptr && ! enabled->boolValue())
        return false;
    // The effect computing its rows names itself: the row's parent links are
    // written on the message thread while a start on another thread computes.
    parentEffect = &owner;

    // The results, copied under the selection lock (another computation may rewrite them).
    Array<SubFixture*> subFixtures;
    std::unordered_map<SubFixture*, double> positions, spanPositions;
    {
        const ScopedLock sl (CommandSelectionManager::getSelectionLock());
        subFixtures = selection.computedSelectedSubFixtures;
        for (auto* sf : subFixtures)
            if (selection.subFixtureToPosition.contains (sf))
            {
                // Subfixtures without a position are left out of both maps and are spread by index
                // further down.
                positions[sf] = (double) selection.subFixtureToPosition[sf];
                if (selection.subFixtureToNormalizedPosition.contains (sf))
                    spanPositions[sf] = (double) selection.subFixtureToNormalizedPosition[sf];
            }
    }
    // Counts the whole selection, including subfixtures that lack the channel types driven here.
    chaserCount = subFixtures.size();

    double maxZ = 0.0;
    for (auto* param : paramContainer.getItemsArray())
    {
        if (param == nullptr || (param->enabled != nullptr && ! param->enabled->boolValue()))
            continue;

        ParamResult result;
        result.param = param;

        auto* type = dynamic_cast<ChannelType*> (param->channelType->getLinkedContainer());
        if (type == nullptr)
        {
            // A parameter without a channel type still yields a result, with no channels in it.
            out.push_back (std::move (result));
            continue;
        }

        Array<SubFixture*> owners;
        for (auto* sf : subFixtures)
            if (auto* ch = sf != nullptr ? sf->getChannel (type) : nullptr)
            {
                // Both lists grow together, so index i names a channel and its subfixture. Those
                // without the channel are skipped and leave no gap: if 6 of 10 selected have it,
                // the spread by index runs over 6.
                result.channels.add (ch);
                owners.add (sf);
            }

        const int count = result.channels.size();
        const int bud = param->buddying->intValue(), blk = param->blocks->intValue(), wng = param->wings->intValue();
        const float k = param->speedShift->floatValue() + 1.0f;
        const bool randomSpeed = param->randomizeSpeedShift->boolValue();
        const bool randomOffsets = param->randomizeOffsets->boolValue();
        const bool invertSelection = param->invertWingsSelection->boolValue();
        const double start = param->elementsStart->floatValue(), spread = param->elementsSpread->floatValue();

        result.phases.reserve ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            bool inWing = false, centered = false;
            double V = 0;
            if (auto pos = positions.find (owners.getUnchecked (i)); pos != positions.end())
            {
                // Wings mirror over the span the positions occupy, not over the gap-padded range.
                auto span = wng > 1 ? spanPositions.find (pos->first) : spanPositions.end();
                // A single wing has nothing to mirror and takes the plain position. The centered
                // flag stays false on this path, and buddying plays no part.
                V = positionPath (span != spanPositions.end() ? span->second : pos->second, blk, wng, inWing);
            }
            else
                V = indexPosition (i, count, bud, blk, wng, inWing, centered);

            double Z = start + spread * V;
            if (invertSelection)
                Z = 1.0 - Z;
            // The scatter is a fixed function of Z, not a random draw: a recomputation with the
            // same settings gives the same offsets, and buddies with equal Z stay together. A
            // random speed is then derived from the Z that results.
            if (randomOffsets)
                Z = frac (std::sin (Z * 127.1) * 43758.5453);
            const double s = randomSpeed ? frac (std::sin (Z * 789.4) * 16845.1675) : Z;
            maxZ = jmax (maxZ, Z);

            // k - 1 is the speed shift again, so the factor runs from 1 at Z = 0 to 1 + shift at Z
            // = 1. With start 0, spread 1, shift 1 and V = 0.5, the offset is -0.5 and the factor
            // 1.5. Phases keep the order of the channels.
            result.phases.push_back ({ -Z, 1.0 + s * (double) (k - 1.0f), inWing, centered });
        }
        out.push_back (std::move (result));
    }

    // The largest Z over all the row's parameters, and never below 0, because the search starts
    // there.
    maxOffset = maxZ;
    return true;
}
