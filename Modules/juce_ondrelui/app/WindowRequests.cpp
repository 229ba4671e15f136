/*
 * Decides whether a window may open and, when none can, logs the refused request by kind instead
 * of repeating it each time.
 */
namespace juce
{

bool WindowRequests::canShowWindows()
{
    auto* shifters = ShapeShifterManager::getInstanceWithoutCreating();
    // A hasMainWindow set on the manager takes precedence; the engine is asked only without one.
    const bool hasWindow = shifters != nullptr && shifters->hasMainWindow ? shifters->hasMainWindow()
                                                                          : Engine::hasMainWindow();
    return hasWindow && OndrelApplication::desktopHasDisplay();
}

bool WindowRequests::mayOpen (const String& logSource, const String& what, const String& kind)
{
    if (canShowWindows())
        return true;

    // The kinds are the program's own few (one per window and object); the bound keeps them so.
    static OncePerKindLog requests ("WindowRequests", [] (const String& k, int n)
    {
        return String (n) + " more request" + (n == 1 ? "" : "s") + " for " + k + " not shown: the console runs without a window";
    }, {}, PacketLogLimiter::maxDistinctKinds * 4, "other windows");

    // An empty kind falls back to the request's own text. The answer is false whether or not this
    // logs.
    if (requests.report (kind.isNotEmpty() ? kind : what))
        NLOGWARNING (logSource, "Not shown, the console runs without a window: " + what);
    return false;
}

} // namespace juce
