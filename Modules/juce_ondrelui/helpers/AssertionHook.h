#pragma once

/*  Lets a test main see JUCE's assertions (jassert, jassertfalse and the leak
    detector), in our code and in JUCE's, and fail the test that tripped one.

    The build puts this header before JUCE's own in every translation unit
    (first in the precompiled header, or included on the command line), because
    JUCE keeps a JUCE_LOG_CURRENT_ASSERTION that is defined first. It acts only
    where JUCE logs assertions (JUCE_LOG_ASSERTIONS, which the build sets with
    LUMIVAR_JUCE_ASSERTIONS); elsewhere JUCE's definitions stand. */

#if JUCE_LOG_ASSERTIONS && ! defined (JUCE_LOG_CURRENT_ASSERTION)

namespace lumivar_assertions
{
    using Handler = void (*) (const char* file, int line) noexcept;

    /** Called after JUCE has logged an assertion; null in the program. */
    inline Handler handler = nullptr;
}

 #define JUCE_LOG_CURRENT_ASSERTION \
    juce::logAssertion (__FILE__, __LINE__); \
    if (auto lumivarAssertionHandler_ = ::lumivar_assertions::handler) lumivarAssertionHandler_ (__FILE__, __LINE__);

#endif
