/*
 * Pins down the noise generator: the table a seed produces, exact values at chosen points, the
 * repeat every 256 units, the octave sum and the output range. Exact comparisons are used where
 * the arithmetic has no rounding or where both sides must do the same steps. Many expectations
 * rest on one rule, that single noise is 0 at whole-number coordinates, which the octave functions
 * map to 0.5.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    PerlinNoise seeded (uint32 seed)
    {
        PerlinNoise noise;
        noise.reseed (seed);
        return noise;
    }

    // Copies count entries starting at from; the caller must keep from + count within the table.
    std::vector<int> entries (const PerlinNoise& noise, size_t from, size_t count)
    {
        const auto& table = noise.getTable();
        return { table.begin() + (std::ptrdiff_t) from, table.begin() + (std::ptrdiff_t) (from + count) };
    }
}

TEST (PerlinNoise, TablesOfKnownSeeds)
{
    const auto defaultSeed = seeded (5489);
    EXPECT_EQ (entries (defaultSeed, 0, 16),
               (std::vector<int> { 99, 72, 63, 153, 222, 120, 213, 110, 139, 125, 42, 113, 28, 46, 137, 205 }));
    EXPECT_EQ (entries (defaultSeed, 248, 8), (std::vector<int> { 221, 8, 41, 220, 84, 81, 229, 157 }));
    EXPECT_EQ (entries (seeded (1), 0, 16),
               (std::vector<int> { 227, 104, 23, 127, 24, 77, 47, 123, 147, 79, 48, 204, 156, 159, 16, 183 }));

    EXPECT_TRUE (PerlinNoise() == defaultSeed);

    // Reseeding must start from a fresh table. Shuffling the one left by seed 1 would give a
    // different order.
    PerlinNoise reused;
    reused.reseed (1);
    reused.reseed (5489);
    EXPECT_TRUE (reused == defaultSeed);
}

TEST (PerlinNoise, EveryTableIsADoubledPermutation)
{
    for (uint32 seed : { 0u, 1u, 5489u, 123456789u, 0xffffffffu })
    {
        const auto noise = seeded (seed);
        const auto& table = noise.getTable();
        // Sorted, the first 256 entries must be exactly 0 to 255, each once. The second half
        // repeats the first, so an index up to 511 can be looked up without wrapping.
        std::vector<int> firstHalf (table.begin(), table.begin() + 256);
        std::sort (firstHalf.begin(), firstHalf.end());
        for (int i = 0; i < 256; ++i)
        {
            EXPECT_EQ (firstHalf[(size_t) i], i) << "seed " << seed;
            EXPECT_EQ (table[(size_t) (256 + i)], table[(size_t) i]) << "seed " << seed;
        }
    }
}

TEST (PerlinNoise, KnownValues)
{
    const PerlinNoise noise;
    EXPECT_EQ (noise.noise3D (0.25, 0, 0), 0.3017578125);
    // The octaves sample x at 0.25, 0.5, 1 and so on with halving weights. The sum is 0.3017578125
    // + 0.5 * 0.5 = 0.5517578125, and from x = 1 on each adds 0. Halving and adding 0.5 gives
    // 0.77587890625.
    EXPECT_EQ (noise.octaveNoise3D (0.25, 0, 0), 0.77587890625);
    EXPECT_EQ (noise.noise3D (0.5, 0.5, 0.5), 0.125);
    EXPECT_EQ (noise.octaveNoise3D (0.5, 0.5, 0.5), 0.5625);
    EXPECT_DOUBLE_EQ (noise.noise3D (0.5, 0.25, 0.75), 0.1450662612915039);

    // Pinned once from this implementation; they guard the octave sum on the plane.
    EXPECT_DOUBLE_EQ (noise.octaveNoise2D (0.3, 0.7, 3), 0.20796252792000003);
    EXPECT_DOUBLE_EQ (noise.octaveNoise2D (12.34, -5.67, 5), 0.40961654914804169);
    EXPECT_DOUBLE_EQ (seeded (42).octaveNoise2D (0.3, 0.7, 8), 0.4876868370400001);
}

TEST (PerlinNoise, LatticePointsAndPeriod)
{
    const PerlinNoise noise;
    for (double x : { -3.0, 0.0, 1.0, 17.0 })
        for (double y : { -1.0, 0.0, 255.0 })
        {
            EXPECT_EQ (noise.noise3D (x, y, 2.0), 0.0);
            EXPECT_EQ (noise.octaveNoise3D (x, y, -7.0), 0.5);
            EXPECT_EQ (noise.octaveNoise2D (x, y, 6), 0.5);
        }

    EXPECT_EQ (noise.noise3D (-0.5, 0, 0), -0.5);
    // 255.5 is -0.5 plus one period of 256, so both give the same value.
    EXPECT_EQ (noise.noise3D (255.5, 0, 0), -0.5);
    for (double x : { 0.125, 3.75, -12.0625 })   // exact sums with 256
    {
        EXPECT_EQ (noise.noise3D (x + 256.0, 0.3, 0.6), noise.noise3D (x, 0.3, 0.6));
        EXPECT_EQ (noise.noise3D (0.3, x + 256.0, 0.6), noise.noise3D (0.3, x, 0.6));
        EXPECT_EQ (noise.noise3D (0.3, 0.6, x + 256.0), noise.noise3D (0.3, 0.6, x));
    }

    // Beyond the int range the lattice still wraps every 256 (1e12 is a multiple of 256).
    EXPECT_EQ (noise.noise3D (1.0e12 + 0.25, 0, 0), 0.3017578125);
    EXPECT_EQ (noise.noise3D (-1.0e12 + 0.25, 0, 0), 0.3017578125);
}

TEST (PerlinNoise, OctaveSumOnThePlane)
{
    const PerlinNoise noise;
    for (auto [x, y] : { std::pair { 0.3, 0.7 }, { -4.2, 9.1 }, { 100.01, 0.5 } })
    {
        // With no octaves, or a negative count, the sum stays 0 and maps to the middle, 0.5.
        EXPECT_EQ (noise.octaveNoise2D (x, y, 0), 0.5);
        EXPECT_EQ (noise.octaveNoise2D (x, y, -3), 0.5);
        EXPECT_EQ (noise.octaveNoise2D (x, y, 1), noise.noise3D (x, y, 0) * 0.5 + 0.5);
        // Each further octave doubles the coordinates and halves the weight; the scaling to 0.5
        // happens once, after the sum.
        EXPECT_EQ (noise.octaveNoise2D (x, y, 2),
                   (noise.noise3D (x, y, 0) + noise.noise3D (2 * x, 2 * y, 0) * 0.5) * 0.5 + 0.5);
        // Eight octaves on the plane equal the 3D version at z = 0, which takes no octave count.
        EXPECT_EQ (noise.octaveNoise2D (x, y, 8), noise.octaveNoise3D (x, y, 0));
    }
}

TEST (PerlinNoise, HugeOctaveCountsStayFinite)
{
    // Doubling 0.3 a thousand times overflows to infinity; every octave after the
    // coordinates became whole numbers adds exactly 0.
    const PerlinNoise noise;
    // 200 octaves are already past the point where anything changes: the lowest bit of the double
    // 0.3 is worth 2^-54, so after 54 doublings the coordinate is whole.
    const double reference = noise.octaveNoise2D (0.3, 0.7, 200);
    EXPECT_TRUE (std::isfinite (reference));
    EXPECT_EQ (noise.octaveNoise2D (0.3, 0.7, 5000), reference);
    EXPECT_EQ (noise.octaveNoise2D (0.3, 0.7, std::numeric_limits<int>::max()), reference);
    EXPECT_EQ (noise.octaveNoise2D (0.0, 0.0, std::numeric_limits<int>::max()), 0.5);
}

TEST (PerlinNoise, RangeAndSeeds)
{
    const PerlinNoise a;
    const auto sameSeed = seeded (5489), other = seeded (77);
    EXPECT_FALSE (a == other);

    int differing = 0;
    // Each starts at the opposite end of the expected range, so the samples pull them apart.
    double lowest = 1.0, highest = 0.0;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j)
        {
            const double x = i * 0.173 - 3.0, y = j * 0.219 + 0.05;
            const double v = a.octaveNoise2D (x, y, 8), w = a.octaveNoise3D (x, y, 0.37 * i);
            lowest = jmin (lowest, v, w);
            highest = jmax (highest, v, w);
            EXPECT_EQ (sameSeed.octaveNoise2D (x, y, 8), v);
            EXPECT_EQ (sameSeed.octaveNoise3D (x, y, 0.37 * i), w);
            differing += other.octaveNoise2D (x, y, 8) != v ? 1 : 0;
        }

    EXPECT_GE (lowest, 0.0);
    EXPECT_LE (highest, 1.0);
    EXPECT_LT (lowest, 0.3);   // the values really spread around 0.5
    EXPECT_GT (highest, 0.7);
    // 60 * 60 gives 3600 samples. Two seeds may agree at some points, so most of them, not all,
    // have to differ.
    EXPECT_GT (differing, 3000);
}
