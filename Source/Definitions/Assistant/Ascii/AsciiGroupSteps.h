#pragma once

#include "AsciiImportState.h"

class AsciiCueSteps;
class AsciiSubSteps;

/** The import's groups (as groups or as group presets) and its intensity,
    focus, colour and beam palettes. */
class AsciiGroupSteps
{
public:
    AsciiGroupSteps (AsciiImportState& s, AsciiCueSteps& c) : state (s), cues (c) {}

    /** "GROUP" header; a D::Light group master is set up first by the subs. */
    void groupHeader (const AsciiLine& line, AsciiSubSteps& subs);
    /** "TEXT", "CHAN" and "$$PARAM" of a group block. */
    void groupLine (const AsciiLine& line, AsciiSubSteps& subs);

    /** "$INTENSITYPALETTE", "$FOCUSPALETTE", "$COLORPALETTE", "$BEAMPALETTE". */
    void paletteHeader (const AsciiLine& line);
    /** "TEXT" and "$$PARAM" of a palette block. */
    void paletteLine (const AsciiLine& line);

    /** End step: the new groups and group presets join their managers. */
    void addNewGroups();

private:
    void parameterValues (const AsciiLine& line, Preset* preset);

    AsciiImportState& state;
    AsciiCueSteps& cues;
};
