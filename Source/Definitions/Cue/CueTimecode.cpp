/*
 * Holds a trigger time as four integer parameters; the single frame count is worked out from them
 * on demand, not stored.
 */
#include "CueTimecode.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;
using namespace ParameterFactory;

CueTimecode::CueTimecode (var params)
    : BaseItem (textOr (params, "name", "Timecode trigger 1"), true),
      typeString (textOr (params, "type", "CueTimecode"))
{
    hour = addInteger (*this, "Hour", "Hour", 0, 0, 24);
    minute = addInteger (*this, "Minute", "Minute", 0, 0, 59);
    second = addInteger (*this, "Second", "Second", 0, 0, 59);
    // Frame 30 counts the same as frame 0 of the next second.
    frame = addInteger (*this, "Frame", "Frame", 0, 0, 30);
}

CueTimecode::~CueTimecode() = default;

int CueTimecode::getFrameCount() const
{
    return frame->intValue() + second->intValue() * 30 + minute->intValue() * 1800 + hour->intValue() * 108000;
}

void CueTimecode::setFrameCount (int f)
{
    f = jmax (0, f);
    // 5435 frames give frame 5, second 181 - 3 * 60 = 1, minute 3 and hour 0.
    frame->setValue (f % 30);
    second->setValue (f / 30 - (f / 1800) * 60);
    minute->setValue (f / 1800 - (f / 108000) * 60);
    hour->setValue (f / 108000);
}
