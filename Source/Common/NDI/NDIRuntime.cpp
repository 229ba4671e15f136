#include "NDIRuntime.h"

#include <dlfcn.h>

using namespace juce;

StringArray NDIRuntime::getCandidateLibraries()
{
    StringArray candidates;
    for (int version : { 6, 5, 4 })
    {
        const String fileName = "libndi.so." + String (version);
        const String folder = SystemStats::getEnvironmentVariable ("NDI_RUNTIME_DIR_V" + String (version), {});
        if (folder.isNotEmpty())
            candidates.add (File::addTrailingSeparator (folder) + fileName);
        candidates.add (fileName);
    }
    return candidates;
}

std::unique_ptr<NDIRuntime> NDIRuntime::load (const StringArray& candidates, String& problem)
{
    problem = "No NDI runtime library found (tried " + candidates.joinIntoString (", ") + ")";

    for (auto& candidate : candidates)
    {
        void* handle = dlopen (candidate.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            continue;

        std::unique_ptr<NDIRuntime> runtime (new NDIRuntime());
        String missing;
        auto resolve = [&] (auto& function, const char* symbol)
        {
            function = reinterpret_cast<std::remove_reference_t<decltype (function)>> (dlsym (handle, symbol));
            if (function == nullptr && missing.isEmpty())
                missing = symbol;
        };

        resolve (runtime->findCreate, "NDIlib_find_create_v2");
        resolve (runtime->findWaitForSources, "NDIlib_find_wait_for_sources");
        resolve (runtime->findGetCurrentSources, "NDIlib_find_get_current_sources");
        resolve (runtime->recvCreate, "NDIlib_recv_create_v3");
        resolve (runtime->recvConnect, "NDIlib_recv_connect");
        resolve (runtime->recvCapture, "NDIlib_recv_capture_v2");
        resolve (runtime->recvFreeVideo, "NDIlib_recv_free_video_v2");
        resolve (runtime->recvDestroy, "NDIlib_recv_destroy");

        if (missing.isNotEmpty())
        {
            dlclose (handle);
            problem = "The NDI runtime library " + candidate + " lacks " + missing;
            continue;
        }

        runtime->libraryPath = candidate;
        return runtime;
    }

    return nullptr;
}
