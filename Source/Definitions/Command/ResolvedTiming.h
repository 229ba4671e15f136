#pragma once

#include "Definitions/ChannelValue/FadeCurve.h"

/** The timing that applies to a set of channels during one command
    computation, copied by value. Times in milliseconds, except the six cue
    times: seconds, -1 when unset. Curves are copies taken when the timing
    was read, so a computation never meets a curve being edited. */
struct ResolvedTiming
{
    bool delayThru = false;
    bool delaySymmetry = false;
    float delayFrom = 0;
    float delayTo = 0;
    bool delayRandom = false;

    bool fadeThru = false;
    bool fadeSymmetry = false;
    float fadeFrom = 0;
    float fadeTo = 0;
    bool fadeRandom = false;

    FadeCurvePtr fadeCurve;
    FadeCurvePtr fadeRepartition;
    FadeCurvePtr delayRepartition;

    float htpInDelay = -1;
    float htpOutDelay = -1;
    float ltpDelay = -1;
    float htpInFade = -1;
    float htpOutFade = -1;
    float ltpFade = -1;
};
