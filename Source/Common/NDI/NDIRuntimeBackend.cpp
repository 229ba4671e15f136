#include "NDIRuntimeBackend.h"

using namespace juce;

namespace
{
    class RuntimeReceiver : public NDIReceiver
    {
    public:
        RuntimeReceiver (NDIRuntime& r, NDIRuntime::RecvInstance h) : runtime (r), handle (h) {}
        ~RuntimeReceiver() override      { runtime.recvDestroy (handle); }

        bool captureVideo (int timeoutMs, const std::function<void (const NDIVideoFrame&)>& onFrame) override
        {
            NDIRuntime::VideoFrame frame;
            if (runtime.recvCapture (handle, &frame, nullptr, nullptr, (uint32_t) jmax (0, timeoutMs)) != NDIRuntime::frameTypeVideo)
                return false;

            NDIVideoFrame view;
            view.width = frame.xres;
            view.height = frame.yres;
            view.fourCC = frame.fourCC;
            view.stride = frame.lineStrideInBytes;
            view.pixels = frame.data;
            onFrame (view);

            runtime.recvFreeVideo (handle, &frame);
            return true;
        }

    private:
        NDIRuntime& runtime;
        NDIRuntime::RecvInstance handle;
    };
}

std::unique_ptr<NDIRuntimeBackend> NDIRuntimeBackend::create (std::unique_ptr<NDIRuntime> runtime)
{
    if (runtime == nullptr)
        return nullptr;

    auto* finder = runtime->findCreate (nullptr);
    if (finder == nullptr)
        return nullptr;

    return std::unique_ptr<NDIRuntimeBackend> (new NDIRuntimeBackend (std::move (runtime), finder));
}

NDIRuntimeBackend::NDIRuntimeBackend (std::unique_ptr<NDIRuntime> r, NDIRuntime::FindInstance f)
    : runtime (std::move (r)), finder (f)
{
}

bool NDIRuntimeBackend::waitForSources (int timeoutMs)
{
    return runtime->findWaitForSources (finder, (uint32_t) jmax (0, timeoutMs));
}

std::vector<NDISourceDescription> NDIRuntimeBackend::getCurrentSources()
{
    uint32_t count = 0;
    const auto* listed = runtime->findGetCurrentSources (finder, &count);

    std::vector<NDISourceDescription> sources;
    if (listed == nullptr)
        return sources;

    sources.reserve (count);
    for (uint32_t i = 0; i < count; ++i)
        sources.push_back ({ String::fromUTF8 (listed[i].ndiName != nullptr ? listed[i].ndiName : ""),
                             String::fromUTF8 (listed[i].urlAddress != nullptr ? listed[i].urlAddress : "") });
    return sources;
}

std::unique_ptr<NDIReceiver> NDIRuntimeBackend::createReceiver (const NDISourceDescription& source)
{
    NDIRuntime::RecvCreate settings;
    settings.receiverName = "Lumivar";

    auto* handle = runtime->recvCreate (&settings);
    if (handle == nullptr)
        return nullptr;

    // The texts live as long as the caller's description, past the call.
    const NDIRuntime::Source target { source.name.toRawUTF8(),
                                      source.url.isNotEmpty() ? source.url.toRawUTF8() : nullptr };
    runtime->recvConnect (handle, &target);
    return std::make_unique<RuntimeReceiver> (*runtime, handle);
}
