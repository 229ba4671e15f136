#pragma once

namespace juce
{

/** Improved Perlin noise over a permutation table built from a 32-bit seed.

    The table, the noise and the octave sums are computed bit for bit the same
    on every machine (own Mersenne Twister and shuffle, no library
    distributions), so a given seed always gives the same motion. A plain value:
    sampling only reads the table and may run on several threads at once;
    reseed must not run while the same object is being sampled. */
class PerlinNoise
{
public:
    /** Same table as reseed (5489), the generator's customary default seed. */
    PerlinNoise();

    /** Rebuilds the whole table from the seed. */
    void reseed (uint32 seed);

    /** Noise centred on 0, exactly 0 at every integer lattice point, with a
        period of 256 along each axis. */
    double noise3D (double x, double y, double z) const noexcept;

    /** Eight octaves (coordinates doubling, amplitude halving from 1) summed
        and mapped as sum * 0.5 + 0.5, neither normalised nor clamped. */
    double octaveNoise3D (double x, double y, double z) const noexcept;

    /** The same sum on the plane z = 0 with the caller's number of octaves;
        exactly 0.5 for octaves < 1. */
    double octaveNoise2D (double x, double y, int octaves) const noexcept;

    /** Entries 0..255 hold a permutation of 0..255, entries 256..511 repeat them. */
    const std::array<int, 512>& getTable() const noexcept { return p; }

    bool operator== (const PerlinNoise& other) const noexcept { return p == other.p; }
    bool operator!= (const PerlinNoise& other) const noexcept { return p != other.p; }

private:
    double octaveSum (double x, double y, double z, int octaves) const noexcept;

    std::array<int, 512> p;
};

} // namespace juce
