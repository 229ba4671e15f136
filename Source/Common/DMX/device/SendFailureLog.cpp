/*
 * Turns the result of each send into log lines only where a run of failures starts or ends, using
 * failedInRun to tell whether one is open.
 */
#include "SendFailureLog.h"

#include <cstring>

using namespace juce;

void SendFailureLog::sendDone (bool sent, int error)
{
    if (sent)
    {
        if (failedInRun > 0)
            NLOG (source, text << " : sending again after " << failedInRun << " failed packet" << (failedInRun == 1 ? "" : "s"));
        failedInRun = 0;
        return;
    }

    ++numFailed;
    // The value before the increment is 0 only for the first failure of a run.
    if (failedInRun++ == 0)
    {
        char reason[128] = {};
        NLOGERROR (source, text << (error != 0 ? " : " + String (::strerror_r (error, reason, sizeof (reason))) : String())
                                << " (further failures are counted, not logged)");
    }
}
