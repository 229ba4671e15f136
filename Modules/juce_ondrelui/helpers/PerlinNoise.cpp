namespace juce
{

namespace PerlinNoiseDetail
{
    /** 32-bit MT19937 with the customary single-integer seeding and tempering. */
    class MersenneTwister32
    {
    public:
        explicit MersenneTwister32 (uint32 seed) noexcept
        {
            state[0] = seed;
            for (uint32 i = 1; i < stateSize; ++i)
                state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
        }

        uint32 next() noexcept
        {
            if (index >= stateSize)
                twist();

            uint32 y = state[index++];
            y ^= y >> 11;
            y ^= (y << 7) & 0x9d2c5680u;
            y ^= (y << 15) & 0xefc60000u;
            y ^= y >> 18;
            return y;
        }

    private:
        static constexpr uint32 stateSize = 624, shift = 397;

        void twist() noexcept
        {
            for (uint32 i = 0; i < stateSize; ++i)
            {
                const uint32 y = (state[i] & 0x80000000u) | (state[(i + 1) % stateSize] & 0x7fffffffu);
                state[i] = state[(i + shift) % stateSize] ^ (y >> 1) ^ ((y & 1u) != 0 ? 0x9908b0dfu : 0u);
            }
            index = 0;
        }

        uint32 state[stateSize];
        uint32 index = stateSize;
    };

    /** Uniform integer in [0, n - 1] by rejection, so that no residue is favoured. */
    static uint64 drawBelow (MersenneTwister32& generator, uint64 n) noexcept
    {
        const uint64 range = 0xffffffffu;
        for (;;)
        {
            const uint64 r = generator.next();
            if (r / n < range / n || range % n == n - 1)
                return r % n;
        }
    }

    inline double fade (double t) noexcept  { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }
    inline double lerp (double t, double a, double b) noexcept  { return a + t * (b - a); }

    inline double grad (int hash, double a, double b, double c) noexcept
    {
        const int k = hash & 15;
        const double s = k < 8 ? a : b;
        const double t = k < 4 ? b : (k == 12 || k == 14 ? a : c);
        return ((k & 1) != 0 ? -s : s) + ((k & 2) != 0 ? -t : t);
    }

    /** floor(v) modulo 256. Beyond the int range (and for non-finite values,
        which give a non-finite noise anyway) the cast would be undefined. */
    inline int latticeIndex (double floored) noexcept
    {
        if (std::abs (floored) < 2147483648.0)
            return (int) floored & 255;

        if (! std::isfinite (floored))
            return 0;

        const double m = std::fmod (floored, 256.0);
        return (int) (m < 0 ? m + 256.0 : m) & 255;
    }
}

PerlinNoise::PerlinNoise()
{
    reseed (5489u);
}

void PerlinNoise::reseed (uint32 seed)
{
    using namespace PerlinNoiseDetail;
    for (int i = 0; i < 256; ++i)
        p[(size_t) i] = i;

    MersenneTwister32 generator (seed);
    for (int i = 1; i < 256; ++i)
    {
        const int j = (int) drawBelow (generator, (uint64) i + 1);
        if (j != i)
            std::swap (p[(size_t) i], p[(size_t) j]);
    }

    for (size_t i = 0; i < 256; ++i)
        p[256 + i] = p[i];
}

double PerlinNoise::noise3D (double x, double y, double z) const noexcept
{
    using namespace PerlinNoiseDetail;
    const double fx = std::floor (x), fy = std::floor (y), fz = std::floor (z);
    const int X = latticeIndex (fx), Y = latticeIndex (fy), Z = latticeIndex (fz);
    x -= fx;
    y -= fy;
    z -= fz;

    const double u = fade (x), v = fade (y), w = fade (z);

    // The doubled table keeps every index below 512 without wrapping.
    const int A = p[(size_t) X] + Y, AA = p[(size_t) A] + Z, AB = p[(size_t) A + 1] + Z;
    const int B = p[(size_t) X + 1] + Y, BA = p[(size_t) B] + Z, BB = p[(size_t) B + 1] + Z;

    const auto at = [this] (int index) { return p[(size_t) index]; };

    const double m0 = lerp (v, lerp (u, grad (at (AA), x, y, z),           grad (at (BA), x - 1, y, z)),
                               lerp (u, grad (at (AB), x, y - 1, z),       grad (at (BB), x - 1, y - 1, z)));
    const double m1 = lerp (v, lerp (u, grad (at (AA + 1), x, y, z - 1),     grad (at (BA + 1), x - 1, y, z - 1)),
                               lerp (u, grad (at (AB + 1), x, y - 1, z - 1), grad (at (BB + 1), x - 1, y - 1, z - 1)));
    return lerp (w, m0, m1);
}

double PerlinNoise::octaveSum (double x, double y, double z, int octaves) const noexcept
{
    double sum = 0.0, amplitude = 1.0;
    for (int i = 0; i < octaves; ++i)
    {
        // Once every coordinate is a whole number, each further octave lands on a
        // lattice point and adds exactly 0. Stopping here gives the same sum,
        // bounds the work for huge octave counts and keeps coordinates that
        // would double to infinity from turning the sum into NaN.
        if (std::floor (x) == x && std::floor (y) == y && std::floor (z) == z)
            break;

        sum += noise3D (x, y, z) * amplitude;
        x += x;
        y += y;
        z += z;
        amplitude *= 0.5;
    }
    return sum * 0.5 + 0.5;
}

double PerlinNoise::octaveNoise3D (double x, double y, double z) const noexcept
{
    return octaveSum (x, y, z, 8);
}

double PerlinNoise::octaveNoise2D (double x, double y, int octaves) const noexcept
{
    return octaveSum (x, y, 0.0, octaves);
}

} // namespace juce
