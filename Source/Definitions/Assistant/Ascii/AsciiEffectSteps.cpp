/*
 * Turns the effect definitions of an imported ASCII show into effects, carousels and chaser
 * cuelists, kept apart by the channels that the cues run them on. Cue lines are gathered as
 * pending uses and filed in the shared import state; the lines of an effect block then fill that
 * state, and the type line makes an object for each use filed so far under that number.
 * buildObjects fills these objects from the collected data and gives the cues tasks that raise and
 * lower them. A new header builds the effect before it, so uses must be filed before the type
 * line, and the last effect needs its own buildObjects call.
 */
#include "AsciiEffectSteps.h"
#include "AsciiCueSteps.h"
#include "AsciiImportUndo.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Effect/EffectRow.h"
#include "Definitions/Effect/EffectParam.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Carousel/CarouselRow.h"
#include "Definitions/Carousel/CarouselStep.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandSelection.h"
#include "Definitions/Command/CommandSelectionManager.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/Task/Task.h"

using namespace juce;

namespace
{
    // Clears a container before the import fills it, so nothing a new or reused item already holds
    // mixes with the imported content.
    template <class M>
    void asciiEffectEmpty (M& manager)
    {
        for (auto* item : manager.getItemsArray())
            manager.removeItem (item, false, true, false);
    }

    // Replaces the whole selection with one item per channel, in list order. An empty list leaves
    // the selection empty.
    void asciiEffectSelect (CommandSelectionManager& selection, const Array<int>& channels)
    {
        asciiEffectEmpty (selection);
        for (int c : channels)
            if (auto* sel = selection.addItem (nullptr, var(), false))
                sel->valueFrom->setValue (c);
    }

    // The kind picks both the target type and the parameter that takes the action; a kind other
    // than "cuelist" or "effect" is treated as a carousel. When no task can be added, nothing is
    // set.
    void asciiEffectTask (BaseManager<Task>& list, const String& kind, int id, const String& action, float value)
    {
        auto* task = list.addItem (nullptr, var(), false);
        if (task == nullptr)
            return;
        task->targetType->setValueWithData (kind);
        task->targetId->setValue (id);
        auto* choice = kind == "cuelist" ? task->cuelistAction : kind == "effect" ? task->effectAction : task->carouselAction;
        choice->setValueWithData (action);
        task->targetValue->setValue (value);
    }

    // Keeps what follows the last "#", so "12#75" gives "75", while a word without one, such as
    // "BKGRD", comes back unchanged.
    String asciiEffectValueWord (const String& word)
    {
        return word.containsChar ('#') ? word.fromLastOccurrenceOf ("#", false, false) : word;
    }
}

// Effect 901 on channels 1, 2 and 3 gives "901/1-2-3". The order counts: the same channels
// gathered as 3, 2, 1 make another key and so a use with an object of its own.
String AsciiEffectSteps::makeUseKey (const AsciiEffectChannelUse& use)
{
    StringArray channels;
    for (int c : use.channels)
        channels.add (String (c));
    return String (use.effectNumber) + "/" + channels.joinIntoString ("-");
}

//==============================================================================
void AsciiEffectSteps::gatherUse (const AsciiLine& line)
{
    // The keyword, the effect number and a channel are required; words after them are parameters
    // and may be absent.
    if (line.words.size() < 3)
        return;

    const int effect = (int) line.integerArg (1);
    auto& use = state.pendingUses[effect];
    use.effectNumber = effect;
    use.channels.addIfNotAlreadyThere ((int) line.integerArg (2));
    // The range is checked before the cast to int, so zero, negative and oversized numbers are
    // dropped instead of being narrowed into some other parameter.
    for (int i = 3; i < line.words.size(); ++i)
        if (const auto p = line.integerArg (i); p > 0 && p <= std::numeric_limits<int>::max())
            use.parameters.addIfNotAlreadyThere ((int) p);
}

// Files the pending uses under their channel key and notes the current cue as their user. Call it
// while state.currentCue is still the cue the gathered lines belong to. The key can only be made
// here, once the channel list is complete.
void AsciiEffectSteps::flushUses()
{
    for (auto& [number, pending] : state.pendingUses)
    {
        if (state.currentCue != nullptr)
            pending.users.addIfNotAlreadyThere (state.currentCue);

        const String key = makeUseKey (pending);
        // A use already known is extended, not replaced: cues 1 and 5 running effect 901 on the
        // same channels share one use with two users, and its parameters become the union of both.
        // Replacing it would lose the earlier users and any object already made.
        auto it = state.effectUses.find (key);
        if (it == state.effectUses.end())
        {
            state.effectUses[key] = pending;
            continue;
        }
        if (state.currentCue != nullptr)
            it->second.users.addIfNotAlreadyThere (state.currentCue);
        for (int p : pending.parameters)
            it->second.parameters.addIfNotAlreadyThere (p);
    }
    // Without this the next cue would be noted as a user of effects that it does not run.
    state.pendingUses.clear();
}

// The order matters: buildObjects still reads the previous effect's number, type and data, so they
// may be reset only after it has run.
void AsciiEffectSteps::header (const AsciiLine& line)
{
    flushUses();
    buildObjects();

    state.effectNumber = (int) line.integerArg (1);
    // Zero means no type yet; buildObjects does nothing until a "$$TYPE" line has set one.
    state.effectType = 0;
    state.effectText = String();
    // A percentage that holds when no "$$SCALE" line follows; buildWaveform turns it into a
    // relative size of 0.25.
    state.scale = 25.0;
    state.dimensions = 0;
    state.paramList.clear();
    state.stepTimes.clear();
    state.dataRows.clear();
    state.actions.clear();
    state.steps.clear();
    state.currentStep = -1;
}

// Gives "FX901 - Circle" with a text and plain "FX901" without one.
String AsciiEffectSteps::objectName() const
{
    return "FX" + String (state.effectNumber) + (state.effectText.isNotEmpty() ? " - " + state.effectText : String());
}

// Makes the still empty objects: types 1 and 2 become an effect, 3 and 4 a carousel, 5 a cuelist,
// and other types nothing. Only uses already in state.effectUses get one. If an object cannot be
// added its pointer stays null, and buildObjects passes that use over.
void AsciiEffectSteps::setType (int type)
{
    state.effectType = type;
    for (auto& [key, use] : state.effectUses)
    {
        if (use.effectNumber != state.effectNumber)
            continue;
        use.effectType = type;
        if (type == 1 || type == 2)
        {
            auto* manager = EffectManager::getInstance();
            if ((use.effect = manager->addItem (nullptr, var(), false)) == nullptr)
                continue;
            state.undo.wasCreated<Effect> (*manager, use.effect);
            use.effect->userName->setValue (objectName());
            // Starts at size 0, so the object has no size until the task of a cue using it sets 1.
            use.effect->sizeValue->setValue (0.0f);
        }
        else if (type == 3 || type == 4)
        {
            auto* manager = CarouselManager::getInstance();
            if ((use.carousel = manager->addItem (nullptr, var(), false)) == nullptr)
                continue;
            state.undo.wasCreated<Carousel> (*manager, use.carousel);
            use.carousel->userName->setValue (objectName());
            use.carousel->sizeValue->setValue (0.0f);
        }
        else if (type == 5)
        {
            auto* manager = CuelistManager::getInstance();
            if ((use.cuelist = manager->addItem (nullptr, var(), false)) == nullptr)
                continue;
            state.undo.wasCreated<Cuelist> (*manager, use.cuelist);
            use.cuelist->userName->setValue (objectName());
            use.cuelist->isChaser->setValue (true);
            // A cuelist is faded by its two levels, not by a size, so both start at 0 and
            // addUseTasks drives both.
            use.cuelist->htpLevel->setValue (0.0f);
            use.cuelist->ltpLevel->setValue (0.0f);
        }
    }
}

// Step numbers count from 1, and numbers below that are ignored. Step 3 arriving first grows the
// list to three entries and lands at position 2; buildChaser passes over entries without a
// positive index.
void AsciiEffectSteps::addStep (const AsciiLine& line)
{
    AsciiEffectStep step;
    step.index = (int) line.integerArg (1);
    if (step.index < 1)
        return;
    step.time = AsciiLine::parseTime (line.word (2));
    step.inFade = AsciiLine::parseTime (line.word (3));
    step.dwell = AsciiLine::parseTime (line.word (4));
    step.outFade = AsciiLine::parseTime (line.word (5));
    step.onValue = line.word (6);
    step.offValue = line.word (7);
    if ((int) state.steps.size() < step.index)
        state.steps.resize ((size_t) step.index);
    // Remembered because the "$$CHANLIST" and "$$PARAMLIST" lines that follow belong to this step.
    state.currentStep = step.index - 1;
    state.steps[(size_t) state.currentStep] = step;
}

void AsciiEffectSteps::addAction (const AsciiLine& line)
{
    AsciiEffectAction action;
    action.index = (int) line.integerArg (1);
    if (action.index < 1)
        return;
    action.fade = AsciiLine::parseTime (line.word (2));
    action.hold = AsciiLine::parseTime (line.word (3));
    action.target = line.word (4);
    const String& w4 = line.word (4);
    // A palette reference may come as two words, "IP" and "12"; they are joined to "IP12" because
    // fillValue looks at a single word.
    if (line.words.size() > 5 && (w4 == "IP" || w4 == "FP" || w4 == "CP" || w4 == "BP" || w4 == "PR"))
        action.target += line.word (5);
    if ((int) state.actions.size() < action.index)
        state.actions.resize ((size_t) action.index);
    state.actions[(size_t) action.index - 1] = action;
}

void AsciiEffectSteps::blockLine (const AsciiLine& line)
{
    const String& keyword = line.word (0);
    const int n = line.words.size();
    // Reads the remaining words as numbers and leaves out zero, negative and oversized ones, so
    // the result can be shorter than the line.
    auto positives = [&line] (int from)
    {
        Array<int> values;
        for (int i = from; i < line.words.size(); ++i)
            if (const auto v = line.integerArg (i); v > 0 && v <= std::numeric_limits<int>::max())
                values.add ((int) v);
        return values;
    };

    if (state.lineKeyword == "TEXT")
    {
        state.effectText = AsciiImportState::textFrom (line, 5);
        // The text may come after the type line, when the objects already carry the shorter name,
        // so they are renamed here. If it comes first, setType picks it up through objectName.
        for (auto& [key, use] : state.effectUses)
        {
            if (use.effectNumber != state.effectNumber)
                continue;
            if (use.effect != nullptr)        use.effect->userName->setValue (objectName());
            if (use.carousel != nullptr)      use.carousel->userName->setValue (objectName());
            if (use.cuelist != nullptr)       use.cuelist->userName->setValue (objectName());
        }
    }
    else if (keyword == "$$TYPE")
        setType ((int) line.integerArg (1));
    else if (keyword == "$$SCALE" && n >= 2)
        state.scale = line.word (1).getDoubleValue();
    else if (keyword == "$$STEPTIMES" && n >= 3)
    {
        const int index = (int) line.integerArg (1);
        if (index < 1)
            return;
        // Skipped entries count as 0: a time of 500 for step 3 on an empty list gives 0, 0, 500.
        while (state.stepTimes.size() < index)
            state.stepTimes.add (0.0);
        state.stepTimes.set (index - 1, line.word (2).getDoubleValue());
    }
    else if (keyword == "$$DIMENSIONS" && n >= 2)
        state.dimensions = (int) line.integerArg (1);
    else if (keyword == "$$DATA" && n >= 3)
    {
        const int row = (int) line.integerArg (1);
        if (row < 1)
            return;
        // The row number is followed by one value per dimension. Row numbers that never arrive
        // stay behind as empty rows, which the builders meet with their size checks.
        Array<double> values;
        for (int i = 2; i < n; ++i)
            values.add (line.word (i).getDoubleValue());
        if ((int) state.dataRows.size() < row)
            state.dataRows.resize ((size_t) row);
        state.dataRows[(size_t) row - 1] = values;
    }
    else if (keyword == "$$ACTION" && n >= 5)
        addAction (line);
    else if (keyword == "$$STEP" && n >= 8)
        addStep (line);
    else if (keyword == "$$CHANLIST" || keyword == "$$PARAMLIST")
    {
        // In a type 5 effect the lists after a step belong to that step. Before the first step, or
        // for other types, a parameter list applies to the whole effect and a channel list is
        // ignored. The type line therefore has to come before the lists.
        const bool inStep = state.effectType == 5 && isPositiveAndBelow (state.currentStep, (int) state.steps.size());
        if (keyword == "$$CHANLIST" && inStep)
            state.steps[(size_t) state.currentStep].chanList = positives (1);
        else if (keyword == "$$PARAMLIST")
            (inStep ? state.steps[(size_t) state.currentStep].paramList : state.paramList) = positives (1);
    }
}

//==============================================================================
double AsciiEffectSteps::stepTimesSum() const
{
    double sum = 0;
    for (auto t : state.stepTimes)
        sum += t;
    return sum;
}

// Falls back to the width of the first data row when no dimension was given. The result is at
// least 1, which the builders rely on: buildWaveform steps through the parameters by it and
// buildStepCarousel divides by it.
int AsciiEffectSteps::dimensionCount() const
{
    int count = state.dimensions;
    if (count < 1 && ! state.dataRows.empty())
        count = state.dataRows.front().size();
    return jmax (1, count);
}

// Takes a palette reference, the word "BKGRD" or a percentage. Percentages are clamped to the 0 to
// 1 range: "75" becomes 0.75 and "150" becomes 1, and a word that is no number ends up as 0.
void AsciiEffectSteps::fillValue (CommandValue* value, const String& word)
{
    if (AsciiImportState::isPaletteReference (word))
    {
        value->presetOrValue->setValueWithData ("preset");
        if (auto* preset = cues.paletteFor (word))
            value->presetIdFrom->setValue (preset->getID());
    }
    else if (word == "BKGRD")
    {
        value->presetOrValue->setValueWithData ("release");
    }
    else
    {
        value->valueFrom->setValue ((float) jlimit (0.0, 1.0, word.getDoubleValue() / 100.0));
    }
}

// Makes one row per dimension; row r draws column r of the data as its curve and applies it to the
// parameters that fall to that dimension.
void AsciiEffectSteps::buildWaveform (AsciiEffectChannelUse& use, const Array<int>& params)
{
    auto* effect = use.effect;
    const int rows = dimensionCount();
    // Existing rows are kept and the count is brought to exactly the number of dimensions, since
    // the loop below fetches each row by its index.
    while (effect->rows.items.size() < rows)
        if (effect->rows.addItem (nullptr, var(), false) == nullptr)
            return;
    while (effect->rows.items.size() > rows)
        effect->rows.removeItem (effect->rows.getItemAt (effect->rows.items.size() - 1), false, true, false);

    // Step times count in milliseconds here: four steps of 500 add up to 2000, which gives a speed
    // of 30 cycles a minute. Without times the effect keeps the speed it has.
    const double sum = stepTimesSum();
    if (sum > 0)
        effect->speed->setValue ((float) (60000.0 / sum));

    for (int r = 0; r < rows; ++r)
    {
        auto* row = effect->rows.getItemAt (r);
        asciiEffectSelect (row->selection, use.channels);

        asciiEffectEmpty (row->paramContainer);
        // Deals the parameters out in turn: with two dimensions, row 0 takes the first and third
        // and row 1 the second and fourth. An unknown parameter is left out but keeps its place,
        // so the others do not shift to another row.
        for (int j = r; j < params.size(); j += rows)
            if (auto* type = state.channelTypeFor (params[j]))
                if (auto* param = row->paramContainer.addItem (nullptr, var(), false))
                {
                    param->channelType->setTargetContainer (type);
                    param->effectMode->setValueWithData ("relative");
                    param->effectSize->setValue ((float) (state.scale / 100.0));
                }

        row->curveType->setValueWithData ("drawed");
        row->curveOrigin->setValue (0.0f);
        auto& curve = row->curve;
        asciiEffectEmpty (curve);
        curve.range->setPoint (-1.0f, 1.0f);
        curve.viewValueRange->setPoint (-1.0f, 1.0f);
        curve.length->setValue (1.0f);
        if (state.dataRows.empty())
            continue;

        auto addKey = [&curve] (double position, double value)
        {
            if (auto* key = curve.addKey ((float) position, (float) value, false))
                key->easingType->setValueWithData ((int) Easing::LINEAR);
        };

        const auto& lastRow = state.dataRows.back();
        // The curve repeats, and the first data row is reached only after the first step time. The
        // cycle therefore starts from the last row's value, so that its end and its beginning join
        // without a jump.
        if (sum > 0 && ! state.stepTimes.isEmpty() && state.stepTimes[0] > 0 && r < lastRow.size())
            addKey (0.0, lastRow[r]);

        double position = 0.0;
        const int count = (int) state.dataRows.size();
        for (int k = 0; k < count; ++k)
        {
            const auto& data = state.dataRows[(size_t) k];
            if (r >= data.size())
                continue;
            double at = 0.0;
            if (sum > 0)
            {
                // Times of 500, 500 and 1000 put the keys at 0.25, 0.5 and 1. Rows beyond the end
                // of the time list add nothing and stay at the last position; the clamp keeps
                // rounding from passing 1.
                position = jlimit (0.0, 1.0, position + (k < state.stepTimes.size() ? state.stepTimes[k] / sum : 0.0));
                at = position;
            }
            else
            {
                // Without times the rows are spread evenly, five of them at 0, 0.25, 0.5, 0.75 and
                // 1. A single row goes to 0, as the division would otherwise be by zero.
                at = count == 1 ? 0.0 : (double) k / (count - 1);
            }
            addKey (at, data[r]);
        }
    }
}

// Makes a single row with one step per data row, in which each parameter takes the value of its
// dimension.
void AsciiEffectSteps::buildStepCarousel (AsciiEffectChannelUse& use, const Array<int>& params)
{
    auto* carousel = use.carousel;
    const int dims = dimensionCount();
    asciiEffectEmpty (carousel->rows);
    auto* row = carousel->rows.addItem (nullptr, var(), false);
    if (row == nullptr)
        return;

    const double sum = stepTimesSum();
    if (sum > 0)
        carousel->speed->setValue ((float) (60000.0 / sum));

    asciiEffectSelect (row->selection, use.channels);
    asciiEffectEmpty (row->steps);

    for (size_t j = 0; j < state.dataRows.size(); ++j)
    {
        auto* step = row->steps.addItem (nullptr, var(), false);
        if (step == nullptr)
            continue;
        double duration = 1.0;
        if (! state.stepTimes.isEmpty())
        {
            // A time list shorter than the data is reused from its start: three rows with two
            // times take the first, the second and the first again. Times of zero or less become
            // 0.001 so that the step keeps a length.
            duration = state.stepTimes[(int) (j % (size_t) state.stepTimes.size())];
            if (duration <= 0)
                duration = 0.001;
        }
        step->duration->setValue ((float) duration);
        // The fade is a share of the step, so 1 makes the values move during its whole length.
        step->fade->setValue (1.0f);
        asciiEffectEmpty (step->values);

        const auto& data = state.dataRows[j];
        for (int k = 0; k < params.size(); ++k)
        {
            auto* type = state.channelTypeFor (params[k]);
            // With two dimensions, four parameters read columns 0, 1, 0, 1.
            const int dimension = k % dims;
            if (type == nullptr || dimension >= data.size())
                continue;
            if (auto* value = step->values.addItem (nullptr, var(), false))
            {
                value->channelType->setTargetContainer (type);
                // Data runs from -1 to 1 and channel values from 0 to 1, so -1 becomes 0, 0
                // becomes 0.5 and 1 stays 1.
                value->valueFrom->setValue ((float) jlimit (0.0, 1.0, (data[dimension] + 1.0) * 0.5));
            }
        }
    }
}

// Makes a single row with one step per action, where every parameter of the use gets the action's
// one target value.
void AsciiEffectSteps::buildActionCarousel (AsciiEffectChannelUse& use, const Array<int>& params)
{
    auto* carousel = use.carousel;
    asciiEffectEmpty (carousel->rows);
    auto* row = carousel->rows.addItem (nullptr, var(), false);
    if (row == nullptr)
        return;
    asciiEffectSelect (row->selection, use.channels);
    asciiEffectEmpty (row->steps);

    double sum = 0;
    for (auto& a : state.actions)
        sum += a.fade + a.hold;
    // Action times are in seconds, unlike the step times: actions lasting 1, 1 and 2 add up to 4,
    // which gives a speed of 15.
    if (sum > 0)
        carousel->speed->setValue ((float) (60.0 / sum));

    for (auto& action : state.actions)
    {
        auto* step = row->steps.addItem (nullptr, var(), false);
        if (step == nullptr)
            continue;
        asciiEffectEmpty (step->values);
        const String word = asciiEffectValueWord (action.target);
        // An effect that names no parameters works on intensity.
        if (params.isEmpty())
        {
            if (auto* value = step->values.addItem (nullptr, var(), false))
            {
                if (state.intensityChannel != nullptr)
                    value->channelType->setTargetContainer (state.intensityChannel);
                fillValue (value, word);
            }
        }
        for (int p : params)
            if (auto* type = state.channelTypeFor (p))
                if (auto* value = step->values.addItem (nullptr, var(), false))
                {
                    value->channelType->setTargetContainer (type);
                    fillValue (value, word);
                }

        const double length = action.fade + action.hold;
        // A fade of 1 and a hold of 3 give a duration of 4 with a fade share of 0.25. An action
        // without length gets 0.001 and no fade, which also avoids dividing by zero.
        step->duration->setValue ((float) (length > 0 ? length : 0.001));
        step->fade->setValue ((float) (length > 0 ? jlimit (0.0, 1.0, action.fade / length) : 0.0));
    }
}

// Turns the steps into cues. Steps with equal timing make a real chaser with one speed and common
// fades; otherwise the cuelist becomes a loop in which each cue carries its own follow and fade
// times.
void AsciiEffectSteps::buildChaser (AsciiEffectChannelUse& use, const Array<int>& params)
{
    auto* cuelist = use.cuelist;
    // Stopped first, because its cues are removed next.
    cuelist->kill();
    asciiEffectEmpty (cuelist->cues);
    // Nothing needs to carry over from cue to cue, as each cue also writes the off values of the
    // other steps.
    cuelist->tracking->setValueWithData ("none");

    const AsciiEffectStep* first = nullptr;
    bool uniform = true, hasChanLists = false;
    int timed = 0;
    double total = 0, inRatios = 0, outRatios = 0;
    for (auto& s : state.steps)
    {
        if (s.index <= 0)
            continue;
        if (first == nullptr)
            first = &s;
        auto near = [] (double a, double b) { return std::abs (a - b) <= 0.0001; };
        uniform = uniform && near (s.time, first->time) && near (s.inFade, first->inFade)
                  && near (s.dwell, first->dwell) && near (s.outFade, first->outFade);
        hasChanLists = hasChanLists || ! s.chanList.isEmpty();
        // Steps without a time are kept out of the averages, as the fade shares divide by it.
        if (s.time > 0)
        {
            ++timed;
            total += s.time;
            inRatios += s.inFade / s.time;
            outRatios += s.outFade / s.time;
        }
    }

    cuelist->isChaser->setValue (uniform);
    if (! uniform)
        cuelist->loopCuelist->setValueWithData ("loop");
    else if (timed > 0)
    {
        // An average step of 0.5 seconds gives 120 steps a minute, and an in fade of 0.1 in it
        // becomes a share of 0.2.
        cuelist->chaserSpeed->setValue ((float) (60.0 / (total / timed)));
        cuelist->chaserInFade->setValue ((float) jlimit (0.0, 1.0, inRatios / timed));
        cuelist->chaserOutFade->setValue ((float) jlimit (0.0, 1.0, outRatios / timed));
    }

    for (auto& s : state.steps)
    {
        if (s.index <= 0)
            continue;
        auto* cue = cuelist->cues.addItem (nullptr, var(), false);
        if (cue == nullptr)
            continue;
        cue->cueId->setValue ((float) s.index);
        asciiEffectEmpty (cue->commands);
        if (! uniform)
        {
            cue->autoFollow->setValueWithData ("immediate");
            // A step without a time of its own lasts as long as its parts: a dwell of 1 with two
            // fades of 0.5 gives 2.
            cue->autoFollowTiming->setValue ((float) jmax (0.0, s.time > 0 ? s.time : s.dwell + s.inFade + s.outFade));
            cue->htpInFade->setValue ((float) jmax (0.0, s.inFade));
            cue->ltpFade->setValue ((float) jmax (0.0, s.inFade));
            cue->htpOutFade->setValue ((float) jmax (0.0, s.outFade));
        }

        // With channel lists, each cue writes its own step's channels at the on value and those of
        // the other steps at their off values: in cue 2 of 3, channel group 2 is on while 1 and 3
        // are off. Without any lists all steps share the channels of the use, so only the cue's
        // own step is written; the others would set the same channels again.
        for (auto& other : state.steps)
        {
            if (other.index <= 0 || (! hasChanLists && &other != &s))
                continue;
            Array<int> channels = other.chanList;
            if (! hasChanLists)
                channels.addArray (use.channels);
            if (channels.isEmpty())
                continue;

            const String word = asciiEffectValueWord (&other == &s ? other.onValue : other.offValue);
            auto* command = cue->commands.addItem (nullptr, var(), false);
            if (command == nullptr)
                continue;
            asciiEffectSelect (command->selection, channels);
            asciiEffectEmpty (command->values);

            // A step's own parameters come before those of the effect; with neither, the command
            // sets intensity.
            const auto& stepParams = ! other.paramList.isEmpty() ? other.paramList : params;
            if (stepParams.isEmpty())
            {
                if (auto* value = command->values.addItem (nullptr, var(), false))
                {
                    if (state.intensityChannel != nullptr)
                        value->channelType->setTargetContainer (state.intensityChannel);
                    fillValue (value, word);
                }
            }
            for (int p : stepParams)
                if (auto* type = state.channelTypeFor (p))
                    if (auto* value = command->values.addItem (nullptr, var(), false))
                    {
                        value->channelType->setTargetContainer (type);
                        fillValue (value, word);
                    }
        }
    }
}

// Each cue that uses the effect gets tasks that bring the object up to 1, and off tasks that take
// it back to 0. Users are unique within a use, so a cue is not given the same tasks twice in one
// pass.
void AsciiEffectSteps::addUseTasks (AsciiEffectChannelUse& use)
{
    for (auto* cue : use.users)
    {
        if (cue == nullptr)
            continue;
        if (use.effect != nullptr)
        {
            asciiEffectTask (*cue->tasks, "effect", use.effect->getID(), "size", 1.0f);
            asciiEffectTask (*cue->tasksOff, "effect", use.effect->getID(), "size", 0.0f);
        }
        else if (use.carousel != nullptr)
        {
            asciiEffectTask (*cue->tasks, "carousel", use.carousel->getID(), "size", 1.0f);
            asciiEffectTask (*cue->tasksOff, "carousel", use.carousel->getID(), "size", 0.0f);
        }
        else if (use.cuelist != nullptr)
        {
            for (auto* level : { "htplevel", "ltplevel" })
                asciiEffectTask (*cue->tasks, "cuelist", use.cuelist->getID(), level, 1.0f);
            for (auto* level : { "htplevel", "ltplevel" })
                asciiEffectTask (*cue->tasksOff, "cuelist", use.cuelist->getID(), level, 0.0f);
        }
    }
}

// Run it once per effect: the builders replace what the objects hold, but the tasks are added to
// the cues each time.
void AsciiEffectSteps::buildObjects()
{
    if (state.effectNumber == 0 || state.effectType == 0)
        return;

    for (auto& [key, use] : state.effectUses)
    {
        if (use.effectNumber != state.effectNumber)
            continue;
        // A parameter list in the effect block takes the place of the parameters gathered from the
        // cue lines.
        const auto params = state.paramList.isEmpty() ? use.parameters : state.paramList;
        const int type = state.effectType;
        if ((type == 1 || type == 2) && use.effect != nullptr)   buildWaveform (use, params);
        else if (type == 3 && use.carousel != nullptr)           buildStepCarousel (use, params);
        else if (type == 4 && use.carousel != nullptr)           buildActionCarousel (use, params);
        else if (type == 5 && use.cuelist != nullptr)           buildChaser (use, params);
        else                                                     continue;
        addUseTasks (use);
    }
}
