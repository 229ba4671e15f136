#pragma once

namespace juce
{

/*  Turning a polyline of 2D points into a chain of cubic Bezier segments.

    Points are n consecutive (x, y) float pairs. Both routines are pure and
    thread-safe. The arrays they hand back are allocated with std::malloc and
    belong to the caller, who releases them with std::free. They return 0 on
    success; on refused input (logged) they return -1 and hand back no array. */

/** Finds the points where the line turns sharply (angleThreshold in radians).
    On success *corners is [0, corner indices in increasing order, n - 1] and
    *cornerCount its length, or nullptr and 0 when there is no corner. */
int detectCorners (const float* points, unsigned n,
                   float radiusMin, float radiusMax, float angleThreshold,
                   unsigned** corners, unsigned* cornerCount);

/** Fits cubic segments between consecutive corners (nullptr: the whole line
    is one span) so that no point lies farther than errorThreshold from the
    curve. *knots receives *knotCount knots of six floats: incoming handle
    (x, y), knot (x, y), outgoing handle (x, y), handles as absolute positions;
    the end knots' outer handles mirror their inner ones. When cornerKnots is
    not nullptr and corners were given, entry j of *cornerKnots is the index of
    the knot on corner j. At least one point is required; a corner list must
    start at 0, end at n - 1 and increase strictly ([0, 0] for a single point). */
int fitCubicToPoints (const float* points, unsigned n, float errorThreshold,
                      const unsigned* corners, unsigned cornerCount,
                      float** knots, unsigned* knotCount,
                      unsigned** cornerKnots, unsigned* cornerKnotCount);

} // namespace juce
