// The process's source of chance, behind new identifiers and the seeds of generators. Any thread may use it.
// It is no source for keys, since a seeded run makes it predictable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Quorvel::Entropy {

/// Makes everything that follows repeatable; none returns to the operating system's randomness.
void Seed(std::optional<uint64_t> seed);
bool IsSeeded();

/// Changes with each call of Seed, so that a generator that lives for the whole process knows to reseed itself.
uint32_t Generation();

uint64_t Next();
void Fill(std::span<uint8_t> bytes);

/// While one lives, the calling thread draws from a repeatable source of its own, and what the process draws next
/// stays as it was: for a trial whose outcome is thrown away, which must not change a seeded run.
class DrawnAside {
public:
    DrawnAside();
    ~DrawnAside();
    DrawnAside(const DrawnAside&) = delete;
    DrawnAside& operator=(const DrawnAside&) = delete;
};

}  // namespace Quorvel::Entropy
