#pragma once

#include "ValuePixelMapping.h"

namespace juce
{

/** The value grid behind the automation timeline: main lines at a step that
    keeps them at least 10 pixels apart, sub-lines between them while the view
    is zoomed in enough, each fading in as its spacing grows. */
struct AutomationValueGrid
{
    struct Line
    {
        float value;
        int y;
        bool isMain;
        /** Main lines: the value; sub-lines: the offset from the main line below. */
        String label;
        float lineAlpha, labelAlpha;
    };

    /** The lines inside a view h pixels high showing minValue..maxValue (bottom to
        top); none when the range is empty or the view has no height. */
    static Array<Line> compute (float minValue, float maxValue, int h)
    {
        Array<Line> lines;
        if (minValue >= maxValue || h <= 0)
            return lines;

        const auto mapping = ValuePixelMapping::forRanges (0.0f, 1.0f, minValue, maxValue, 1, h);
        const float c = (float) h / (maxValue - minValue);

        float e = 1.0f;
        if (c > 10.0f)
            while (c * e / 10.0f < 10.0f)
                e = e == 1.0f ? 2.5f : e * 2.0f;
        const float d = c * e / 10.0f;

        float f = 1.0f;
        while (c * f < 10.0f)
            f *= 2.0f;
        const float g = c * f;

        const int first = (int) (std::floor (minValue / f) * f);
        const int last = jmax ((int) (std::ceil (maxValue / f) * f), first + 1);

        const float v = jlimit (0.0f, 1.0f, (g - 10.0f) / 20.0f);
        const float u = jlimit (0.0f, 1.0f, (d - 10.0f) / 20.0f);

        int n = 0;
        for (double o = first; o <= last; o += f, ++n)
        {
            const int yo = mapping.yForValue ((float) o);
            if (yo >= 0 && yo <= h)
            {
                const float strength = (n % 2 == 1) ? 1.0f : v;
                lines.add ({ (float) o, yo, true, String (o, 2), jlimit (0.0f, 1.0f, strength * 0.4f), jlimit (0.0f, 1.0f, strength * 0.5f) });
            }

            if (c <= 10.0f)
                continue;

            for (int k = 1; (float) k * e < 10.0f && o + k * e / 10.0f <= maxValue; ++k)
            {
                const float offset = (float) k * e / 10.0f;
                const int y = mapping.yForValue ((float) o + offset);
                if (y < 0 || y > h)
                    continue;

                const float strength = (k % 2 == 0) ? 1.0f : u;
                lines.add ({ (float) o + offset, y, false, String (offset, 2), jlimit (0.0f, 1.0f, strength * 0.2f), jlimit (0.0f, 1.0f, strength) });
            }
        }

        return lines;
    }
};

} // namespace juce
