#include "NDITestPatternBackend.h"

using namespace juce;

namespace
{
    /** Paces its frames on the real clock; a late frame moves the next one
        on rather than bursting to catch up. */
    class TestPatternReceiver : public NDIReceiver
    {
    public:
        TestPatternReceiver()
        {
            using T = NDITestPatternBackend;
            pixels.resize ((size_t) (T::width * T::height * 4));
            for (int y = 0; y < T::height; ++y)
                for (int x = 0; x < T::width; ++x)
                {
                    auto* p = pixels.data() + (y * T::width + x) * 4;
                    p[0] = 0;
                    p[1] = (uint8) (8 * y);
                    p[2] = (uint8) (4 * x);
                    p[3] = 255;
                }
            nextFrameMs = Time::getMillisecondCounterHiRes();
        }

        bool captureVideo (int timeoutMs, const std::function<void (const NDIVideoFrame&)>& onFrame) override
        {
            using T = NDITestPatternBackend;
            const double now = Time::getMillisecondCounterHiRes();
            const double waitMs = nextFrameMs - now;
            if (waitMs > timeoutMs)
            {
                Thread::sleep (jmax (0, timeoutMs));
                return false;
            }
            if (waitMs > 0)
                Thread::sleep ((int) std::ceil (waitMs));

            nextFrameMs = jmax (nextFrameMs, Time::getMillisecondCounterHiRes()) + 1000.0 / T::framesPerSecond;

            NDIVideoFrame frame;
            frame.width = T::width;
            frame.height = T::height;
            frame.fourCC = NDIVideoFrame::makeFourCC ('B', 'G', 'R', 'A');
            frame.stride = T::width * 4;
            frame.pixels = pixels.data();
            onFrame (frame);
            return true;
        }

    private:
        std::vector<uint8> pixels;
        double nextFrameMs = 0;
    };
}

bool NDITestPatternBackend::isEnabledByEnvironment()
{
    return SystemStats::getEnvironmentVariable ("LUMIVAR_NDI_TEST_SOURCE", {}) == "1";
}

std::vector<NDISourceDescription> NDITestPatternBackend::getCurrentSources()
{
    return { { sourceName, {} } };
}

std::unique_ptr<NDIReceiver> NDITestPatternBackend::createReceiver (const NDISourceDescription& source)
{
    if (source.name != sourceName)
        return nullptr;
    return std::make_unique<TestPatternReceiver>();
}
