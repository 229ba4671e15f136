/*
 * Keeps the project's curve presets in ID order and supplies the presets a new project starts
 * with. The default curves stand in a static table of keys; getDefaultContent() numbers its rows
 * from 1, has curveJSON() build a temporary Automation for each, and wraps the result in the saved
 * form of a preset. As a real Automation writes the curve data, the table never spells out that
 * JSON itself. The row order fixes the IDs, so a row inserted in the middle renumbers those after
 * it.
 */
#include "CurvePresetManager.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (CurvePresetManager)

CurvePresetManager::CurvePresetManager()
    : ConsoleManager<CurvePreset> ("CurvePreset", "CurvePreset", true)
{
    selectItemOnAdd = true;
    // Titles come from unique IDs; only an ID swap shows one twice, for a moment.
    allowDuplicateNiceNames = true;
}

void CurvePresetManager::onItemAdded (CurvePreset* item, juce::var)
{
    // A duplicate is inserted after its original, before its ID is known.
    // A load sorts once at the end of its batch.
    if (! isCurrentlyLoadingData)
        reorderItem (item);
}

CurvePresetManager::~CurvePresetManager() = default;

namespace
{
    // One point of a key's easing, found by its control name in curveJSON(). A name the easing
    // lacks, or one that is not a Point2DParameter, is skipped without a message.
    struct EasingSetting { const char* name; float x, y; };

    struct KeyDef
    {
        float position, value;
        Easing::Type easing;
        // Empty leaves the easing as its type sets it up.
        std::vector<EasingSetting> settings;
    };

    struct CurveDef { const char* name; std::vector<KeyDef> keys; };

    const std::vector<CurveDef>& defaultCurves()
    {
        using E = Easing::Type;
        // Built once, on the first call, and kept until the program ends, so the returned
        // reference stays valid. Each row lists its keys by ascending position; "Phase 1" has two
        // at 0, with the values 0 and then 1, and their order matters.
        static const std::vector<CurveDef> curves {
            { "Sin", { { 0, 0.5f, E::SINE, { { "frequencyAmplitude", 1.0078003f, 0.48333335f } } },
                       { 1, 0.5f, E::BEZIER, {} } } },
            { "Cos", { { 0, 1, E::BEZIER, { { "anchor1", 0.21216848f, 0 }, { "anchor2", -0.19110766f, -0.008333325f } } },
                       { 0.5f, 0, E::BEZIER, { { "anchor1", 0.19110766f, 0.008333325f }, { "anchor2", -0.20124805f, 0.008333325f } } },
                       { 1, 1, E::BEZIER, {} } } },
            { "Ramp Up", { { 0, 0, E::LINEAR, {} }, { 1, 1, E::BEZIER, {} } } },
            { "Ramp Down", { { 0, 1, E::LINEAR, {} }, { 1, 0, E::BEZIER, {} } } },
            { "Sawtooth", { { 0, 0, E::LINEAR, {} }, { 0.5f, 1, E::LINEAR, {} }, { 1, 0, E::LINEAR, {} } } },
            { "Half Sine - up", { { 0, 0, E::BEZIER, { { "anchor1", 0.076443054f, 0.31666666f }, { "anchor2", -0.19188765f, 0.008333325f } } },
                                  { 0.4851794f, 1, E::BEZIER, { { "anchor1", 0.19188765f, -0.008333325f }, { "anchor2", -0.074882984f, 0.325f } } },
                                  { 1, 0, E::BEZIER, {} } } },
            { "Half Sine - down", { { 0, 1, E::BEZIER, { { "anchor1", 0.08892355f, -0.38333333f }, { "anchor2", -0.17394698f, 0 } } },
                                    { 0.5f, 0, E::BEZIER, { { "anchor1", 0.17394698f, 0 }, { "anchor2", -0.062402487f, -0.33333337f } } },
                                    { 1, 1, E::BEZIER, {} } } },
            { "Ramp Up - half down", { { 0, 0, E::LINEAR, {} }, { 0.5f, 0, E::LINEAR, {} }, { 1, 1, E::BEZIER, {} } } },
            { "Ramp Up - half up", { { 0, 0, E::LINEAR, {} }, { 0.5f, 1, E::LINEAR, {} }, { 1, 1, E::BEZIER, {} } } },
            { "Noise", { { 0, 0.5f, E::NOISE, { { "taper1", 0, 0.46666664f } } }, { 1, 0.5f, E::NOISE, {} } } },
            { "Bounce", { { 0, 1, E::BOUNCE, {} }, { 1, 0, E::BOUNCE, {} } } },
            { "Step up", { { 0, 0, E::STEPS, { { "stepSize", 0.24534866f, 0 } } }, { 0.8f, 1, E::BEZIER, {} } } },
            { "Step down", { { 0, 1, E::STEPS, { { "stepSize", 0.24534875f, 0 } } }, { 0.8f, 0, E::BEZIER, {} } } },
            { "Phase 1", { { 0, 0, E::LINEAR, {} }, { 0, 1, E::LINEAR, {} }, { 0.166f, 1, E::LINEAR, {} },
                           { 0.332f, 0, E::LINEAR, {} }, { 0.83f, 0, E::LINEAR, {} }, { 1, 1, E::LINEAR, {} } } },
            { "Phase 2", { { 0, 0, E::LINEAR, {} }, { 0.166f, 0, E::LINEAR, {} }, { 0.332f, 1, E::LINEAR, {} },
                           { 0.498f, 1, E::LINEAR, {} }, { 0.664f, 0, E::LINEAR, {} }, { 1, 0, E::LINEAR, {} } } },
            { "Phase 3", { { 0, 1, E::LINEAR, {} }, { 0.166f, 0, E::BEZIER, { { "anchor1", 0.15624419f, 0 }, { "anchor2", -0.15624419f, 0 } } },
                           { 0.664f, 0, E::LINEAR, {} }, { 0.83f, 1, E::LINEAR, {} }, { 1, 1, E::LINEAR, {} } } },
        };
        return curves;
    }

    var parameter (const String& address, const var& value)
    {
        // The returned var shares ownership of the object by reference count, so nothing here has
        // to delete it.
        auto* p = new DynamicObject();
        p->setProperty ("value", value);
        p->setProperty ("controlAddress", address);
        return var (p);
    }

    /** The curve's saved form, written by a curve set up as a preset's is. */
    var curveJSON (const CurveDef& def)
    {
        Automation curve ("Curve");
        curve.saveAndLoadRecursiveData = true;
        curve.selectItemOnAdd = false;
        // The table's positions run from 0 to 1, the same length a CurvePreset gives its own
        // curve.
        curve.length->setValue (1);

        // Keys at one position keep the table's order: each goes after those before it.
        Array<AutomationKey*> keys;
        for (auto& k : def.keys)
            keys.add (curve.addKey (k.position, k.value, false));

        // The keys are shaped in a second pass, once all have been added. A null from addKey() was
        // stored too, so keys[i] still belongs to def.keys[i].
        for (int i = 0; i < keys.size(); ++i)
        {
            auto* key = keys[i];
            const auto& k = def.keys[(size_t) i];
            if (key == nullptr)
                continue;
            // The type goes before the points: they are then looked up on the key's easing by
            // names that suit this type, such as "stepSize" for STEPS.
            key->easingType->setValueWithData ((int) k.easing);
            for (auto& s : k.settings)
                if (key->easing != nullptr)
                    if (auto* p = dynamic_cast<Point2DParameter*> (key->easing->getControllableByName (s.name)))
                        p->setPoint (s.x, s.y);
        }
        return curve.getJSONData();
    }
}

var CurvePresetManager::getDefaultContent()
{
    Array<var> list;
    int id = 0;
    for (auto& def : defaultCurves())
    {
        // Counted up before use, so the first row is 1. That row gets no "/id", just as a preset
        // with the default ID is saved without one, and takes the first free ID when loaded; rows
        // from 2 on write theirs.
        ++id;
        Array<var> params;
        if (id != 1)
            params.add (parameter ("/id", id));
        params.add (parameter ("/name", def.name));

        auto* containers = new DynamicObject();
        containers->setProperty ("curve", curveJSON (def));

        auto* preset = new DynamicObject();
        preset->setProperty ("parameters", params);
        // The same "ID - Name" form as a preset's own title: the third row gives "3 - Ramp Up".
        preset->setProperty ("niceName", String (id) + " - " + def.name);
        preset->setProperty ("containers", var (containers));
        preset->setProperty ("type", "CurvePreset");
        list.add (var (preset));
    }
    return list;
}
