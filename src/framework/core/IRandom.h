// The source of chance that game code asks for. The generators are in Generators.h, the picks and shuffles in
// RandomExtensions.h.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/Object.h"

namespace Quorvel {

/// Ranges include their minimum and exclude their maximum; equal bounds give that bound.
class IRandom : public virtual Object {
public:
    /// From 0 to 2,147,483,646.
    virtual int32_t Next() = 0;
    virtual int32_t Next(int32_t maxValue) { return Next(0, maxValue); }
    virtual int32_t Next(int32_t minValue, int32_t maxValue) = 0;

    /// Of either sign.
    virtual int64_t Next64() = 0;
    virtual int64_t Next64(int64_t maxValue) { return Next64(0, maxValue); }
    virtual int64_t Next64(int64_t minValue, int64_t maxValue) = 0;

    /// From 0 to 1, which rounding can reach.
    virtual float NextSingle() { return static_cast<float>(NextDouble()); }
    /// From 0 up to 1.
    virtual double NextDouble() = 0;

    virtual void NextBytes(std::span<uint8_t> buffer) = 0;
};

}  // namespace Quorvel
