#include "framework/core/StackWalk.h"

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

#if defined(__x86_64__) && defined(__linux__)
#define QUORVEL_CACHED_STACK_WALK 1
#endif

#ifdef QUORVEL_CACHED_STACK_WALK
// The unwinder's own search for the frame description entry that covers an address; `func` is the start of its range.
struct QuorvelEhBases {
    void* tbase;
    void* dbase;
    void* func;
};
extern "C" const void* _Unwind_Find_FDE(void* pc, QuorvelEhBases* bases);
#endif

namespace Quorvel {

namespace {

/// backtrace's first entries are in this function and in the one that called it, and in a build with the address
/// checker, in the checker's own stand-in for backtrace as well: the walk is kept from the entry after the one that
/// returns into this function's caller.
[[gnu::noinline, clang::disable_tail_calls]] int SystemWalk(void** frames, int capacity) {
    constexpr int MostSkipped = 4;
    constexpr int MostFrames = 256;
    std::array<void*, MostFrames + MostSkipped> all;
    const int count = backtrace(all.data(), std::min(capacity, MostFrames) + MostSkipped);
    void* const intoCaller = __builtin_return_address(0);
    int skipped = 2;
    for (int i = 0; i < std::min(count, MostSkipped); ++i) {
        if (all[static_cast<size_t>(i)] == intoCaller) {
            skipped = i + 1;
            break;
        }
    }
    const int kept = std::clamp(count - skipped, 0, capacity);
    std::copy_n(all.begin() + skipped, kept, frames);
    return kept;
}

}  // namespace

[[gnu::noinline, clang::disable_tail_calls]] int WalkStackBySystem(void** frames, int capacity) {
    if (capacity <= 0) return 0;
    return SystemWalk(frames, capacity);
}

#ifndef QUORVEL_CACHED_STACK_WALK

[[gnu::noinline, clang::disable_tail_calls]] int WalkStack(void** frames, int capacity) {
    if (capacity <= 0) return 0;
    return SystemWalk(frames, capacity);
}

#else

namespace {

// The x86-64 registers of the call frame information that a walk follows.
constexpr uint64_t FramePointer = 6;
constexpr uint64_t StackPointer = 7;

/// How to step from a frame, stopped at one return address, to its caller. Sixteen bytes, so that the table of a
/// program's few hundred return addresses stays small enough to be found in the caches between two walks.
struct FrameRule {
    enum class Kind : uint8_t { Unknown, Step, StepFromFramePointer, Outermost, Unsupported };
    uintptr_t ReturnAddress = 0;
    int32_t FrameOffset = 0;         // From the register to the frame's top (its canonical frame address).
    int16_t FramePointerOffset = 0;  // From the frame's top to the caller's saved frame pointer; 0 where not saved.
    int8_t ReturnOffset = 0;         // From the frame's top to where the caller's return address lies.
    Kind What = Kind::Unknown;
};
static_assert(sizeof(FrameRule) == 16);

/// What a rule program says of one register.
struct RegisterRule {
    enum class Kind : uint8_t { Same, Undefined, Offset, Other };
    Kind What = Kind::Same;
    int64_t Offset = 0;
};

struct RuleRow {
    uint64_t FrameRegister = StackPointer;
    int64_t FrameOffset = 0;
    bool FrameDefined = false;
    RegisterRule SavedFramePointer;
    RegisterRule ReturnAddress;
};

/// Reads the encodings of call frame information; any misstep makes the whole frame unsupported.
class Reader {
public:
    Reader(const uint8_t* at, const uint8_t* end) : at(at), end(end) {}

    bool Ok() const { return ok; }
    bool AtEnd() const { return at >= end; }
    const uint8_t* Position() const { return at; }

    uint8_t Byte() {
        if (at >= end) return Fail(), 0;
        return *at++;
    }

    template <class T>
    T Fixed() {
        if (end - at < static_cast<ptrdiff_t>(sizeof(T))) return Fail(), T{};
        T value;
        std::memcpy(&value, at, sizeof(T));
        at += sizeof(T);
        return value;
    }

    uint64_t Unsigned() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t byte = Byte();
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        return Fail(), 0;
    }

    int64_t Signed() {
        uint64_t value = 0;
        int shift = 0;
        uint8_t byte = 0;
        do {
            if (shift >= 64) return Fail(), 0;
            byte = Byte();
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            shift += 7;
        } while (byte & 0x80);
        if (shift < 64 && (byte & 0x40)) value |= ~uint64_t{0} << shift;
        return static_cast<int64_t>(value);
    }

    /// Passes over a pointer in the given encoding; only its size matters here.
    void SkipEncoded(uint8_t encoding) {
        if (encoding == 0xff) return;                  // Omitted.
        if ((encoding & 0x70) == 0x50) return Fail();  // Aligned: not made by the compilers in use.
        switch (encoding & 0x0f) {
            case 0x00: Skip(sizeof(void*)); break;
            case 0x01: Unsigned(); break;
            case 0x02:
            case 0x0a: Skip(2); break;
            case 0x03:
            case 0x0b: Skip(4); break;
            case 0x04:
            case 0x0c: Skip(8); break;
            case 0x09: Signed(); break;
            default: Fail();
        }
    }

    void Skip(uint64_t bytes) {
        if (static_cast<uint64_t>(end - at) < bytes) return Fail();
        at += bytes;
    }

    void Fail() {
        ok = false;
        at = end;
    }

private:
    const uint8_t* at;
    const uint8_t* end;
    bool ok = true;
};

/// The parts of a common information entry that the rule programs of its frames depend on.
struct CommonEntry {
    uint64_t CodeAlignment = 1;
    int64_t DataAlignment = 1;
    uint64_t ReturnColumn = 16;
    uint8_t AddressEncoding = 0;
    bool HasAugmentationData = false;
    bool SignalFrame = false;
    const uint8_t* Program = nullptr;
    const uint8_t* ProgramEnd = nullptr;
};

/// Where an entry's body starts, after its length; none for the 64-bit form, which the compilers do not make here.
const uint8_t* EntryBody(const uint8_t* entry, const uint8_t** end) {
    uint32_t length;
    std::memcpy(&length, entry, sizeof(length));
    if (length == 0 || length == 0xffffffff) return nullptr;
    *end = entry + sizeof(length) + length;
    return entry + sizeof(length);
}

bool ReadCommonEntry(const uint8_t* entry, CommonEntry& common) {
    const uint8_t* end = nullptr;
    const uint8_t* body = EntryBody(entry, &end);
    if (!body) return false;
    Reader reader(body, end);
    if (reader.Fixed<uint32_t>() != 0) return false;  // Not a common entry.
    const uint8_t version = reader.Byte();
    if (version != 1 && version != 3) return false;
    const char* augmentation = reinterpret_cast<const char*>(reader.Position());
    const size_t augmentationLength = strnlen(augmentation, static_cast<size_t>(end - reader.Position()));
    reader.Skip(augmentationLength + 1);
    common.CodeAlignment = reader.Unsigned();
    common.DataAlignment = reader.Signed();
    common.ReturnColumn = version == 1 ? reader.Byte() : reader.Unsigned();
    if (augmentationLength > 0) {
        if (augmentation[0] != 'z') return false;
        common.HasAugmentationData = true;
        const uint64_t dataLength = reader.Unsigned();
        Reader data(reader.Position(), reader.Position() + dataLength);
        reader.Skip(dataLength);
        for (size_t i = 1; i < augmentationLength; ++i) {
            switch (augmentation[i]) {
                case 'R': common.AddressEncoding = data.Byte(); break;
                case 'L': data.Byte(); break;
                case 'P': data.SkipEncoded(data.Byte()); break;
                case 'S': common.SignalFrame = true; break;
                default: return false;
            }
        }
        if (!data.Ok()) return false;
    }
    common.Program = reader.Position();
    common.ProgramEnd = end;
    return reader.Ok();
}

/// Runs a rule program up to the last row that covers `target`; false where it says what a walk cannot follow.
bool RunProgram(const uint8_t* program, const uint8_t* end, const CommonEntry& common, uintptr_t start,
                uintptr_t target, const RuleRow& initial, RuleRow& row) {
    constexpr int MostRemembered = 16;
    std::array<RuleRow, MostRemembered> remembered;
    int rememberedCount = 0;
    uintptr_t location = start;
    Reader reader(program, end);
    const auto setRule = [&](uint64_t column, RegisterRule rule) {
        if (column == FramePointer) row.SavedFramePointer = rule;
        if (column == common.ReturnColumn) row.ReturnAddress = rule;
    };
    const auto restore = [&](uint64_t column) {
        if (column == FramePointer) row.SavedFramePointer = initial.SavedFramePointer;
        if (column == common.ReturnColumn) row.ReturnAddress = initial.ReturnAddress;
    };
    const auto offset = [&](int64_t factored) {
        return RegisterRule{RegisterRule::Kind::Offset, factored * common.DataAlignment};
    };
    // A row covers the addresses from its location up to the next row's; an address reached stops the program.
    const auto advance = [&](uint64_t delta) {
        location += delta * common.CodeAlignment;
        return location <= target;
    };
    while (!reader.AtEnd()) {
        const uint8_t op = reader.Byte();
        const uint8_t low = op & 0x3f;
        switch (op & 0xc0) {
            case 0x40:
                if (!advance(low)) return reader.Ok();
                continue;
            case 0x80: setRule(low, offset(static_cast<int64_t>(reader.Unsigned()))); continue;
            case 0xc0: restore(low); continue;
            default: break;
        }
        switch (op) {
            case 0x00: break;  // No operation.
            case 0x02:
                if (!advance(reader.Byte())) return reader.Ok();
                break;
            case 0x03:
                if (!advance(reader.Fixed<uint16_t>())) return reader.Ok();
                break;
            case 0x04:
                if (!advance(reader.Fixed<uint32_t>())) return reader.Ok();
                break;
            case 0x05: {
                const uint64_t column = reader.Unsigned();
                setRule(column, offset(static_cast<int64_t>(reader.Unsigned())));
                break;
            }
            case 0x06: restore(reader.Unsigned()); break;
            case 0x07: setRule(reader.Unsigned(), {RegisterRule::Kind::Undefined, 0}); break;
            case 0x08: setRule(reader.Unsigned(), {RegisterRule::Kind::Same, 0}); break;
            case 0x09: {
                const uint64_t column = reader.Unsigned();
                reader.Unsigned();
                setRule(column, {RegisterRule::Kind::Other, 0});
                break;
            }
            case 0x0a:
                if (rememberedCount == MostRemembered) return false;
                remembered[static_cast<size_t>(rememberedCount++)] = row;
                break;
            case 0x0b:
                // The remembered state holds the frame's top too, as an epilogue in the middle of a function needs.
                if (rememberedCount == 0) return false;
                row = remembered[static_cast<size_t>(--rememberedCount)];
                break;
            case 0x0c:
                row.FrameRegister = reader.Unsigned();
                row.FrameOffset = static_cast<int64_t>(reader.Unsigned());
                row.FrameDefined = true;
                break;
            case 0x0d: row.FrameRegister = reader.Unsigned(); break;
            case 0x0e: row.FrameOffset = static_cast<int64_t>(reader.Unsigned()); break;
            case 0x0f: return false;  // The frame's top as an expression.
            case 0x10:
            case 0x16: {
                const uint64_t column = reader.Unsigned();
                reader.Skip(reader.Unsigned());
                setRule(column, {RegisterRule::Kind::Other, 0});
                break;
            }
            case 0x11: {
                const uint64_t column = reader.Unsigned();
                setRule(column, offset(reader.Signed()));
                break;
            }
            case 0x12:
                row.FrameRegister = reader.Unsigned();
                row.FrameOffset = reader.Signed() * common.DataAlignment;
                row.FrameDefined = true;
                break;
            case 0x13: row.FrameOffset = reader.Signed() * common.DataAlignment; break;
            case 0x14:
            case 0x15: {
                const uint64_t column = reader.Unsigned();
                if (op == 0x14) {
                    reader.Unsigned();
                } else {
                    reader.Signed();
                }
                setRule(column, {RegisterRule::Kind::Other, 0});
                break;
            }
            case 0x2e: reader.Unsigned(); break;  // The size of the pushed arguments.
            case 0x2f: {
                const uint64_t column = reader.Unsigned();
                setRule(column, offset(-static_cast<int64_t>(reader.Unsigned())));
                break;
            }
            default: return false;  // Among them a new location set outright.
        }
        if (!reader.Ok()) return false;
    }
    return reader.Ok();
}

/// Works out the rule of the frame stopped at a return address from the frame's description entry.
FrameRule Derive(uintptr_t returnAddress) {
    FrameRule rule;
    rule.ReturnAddress = returnAddress;
    rule.What = FrameRule::Kind::Unsupported;
    // The call lies before the return address, which may already belong to the next function.
    QuorvelEhBases bases{};
    const auto* entry =
        static_cast<const uint8_t*>(_Unwind_Find_FDE(reinterpret_cast<void*>(returnAddress - 1), &bases));
    if (!entry) {
        rule.What = FrameRule::Kind::Outermost;
        return rule;
    }
    const uint8_t* end = nullptr;
    const uint8_t* body = EntryBody(entry, &end);
    if (!body) return rule;
    int32_t commonOffset;
    std::memcpy(&commonOffset, body, sizeof(commonOffset));
    CommonEntry common;
    if (!ReadCommonEntry(body - commonOffset, common) || common.SignalFrame) return rule;
    Reader reader(body + sizeof(commonOffset), end);
    reader.SkipEncoded(common.AddressEncoding);         // The start, which the search gave already.
    reader.SkipEncoded(common.AddressEncoding & 0x0f);  // The length.
    if (common.HasAugmentationData) reader.Skip(reader.Unsigned());
    if (!reader.Ok()) return rule;

    const uintptr_t start = reinterpret_cast<uintptr_t>(bases.func);
    const uintptr_t target = returnAddress - 1;
    RuleRow initial;
    if (!RunProgram(common.Program, common.ProgramEnd, common, start, UINTPTR_MAX, initial, initial)) return rule;
    RuleRow row = initial;
    if (!RunProgram(reader.Position(), end, common, start, target, initial, row)) return rule;

    if (row.ReturnAddress.What == RegisterRule::Kind::Undefined) {
        rule.What = FrameRule::Kind::Outermost;
        return rule;
    }
    const bool frameFollowed =
        row.FrameDefined && (row.FrameRegister == StackPointer || row.FrameRegister == FramePointer);
    const bool framePointerFollowed = row.SavedFramePointer.What == RegisterRule::Kind::Same ||
                                      row.SavedFramePointer.What == RegisterRule::Kind::Offset;
    if (!frameFollowed || row.ReturnAddress.What != RegisterRule::Kind::Offset || !framePointerFollowed) return rule;
    const bool fits = row.FrameOffset == static_cast<int32_t>(row.FrameOffset) &&
                      row.ReturnAddress.Offset == static_cast<int8_t>(row.ReturnAddress.Offset) &&
                      row.SavedFramePointer.Offset == static_cast<int16_t>(row.SavedFramePointer.Offset);
    const bool savesFramePointer = row.SavedFramePointer.What == RegisterRule::Kind::Offset;
    // A saved frame pointer always lies below the frame's top, so 0 can stand for none.
    if (!fits || (savesFramePointer && row.SavedFramePointer.Offset >= 0)) return rule;
    rule.What = row.FrameRegister == FramePointer ? FrameRule::Kind::StepFromFramePointer : FrameRule::Kind::Step;
    rule.FrameOffset = static_cast<int32_t>(row.FrameOffset);
    rule.ReturnOffset = static_cast<int8_t>(row.ReturnAddress.Offset);
    rule.FramePointerOffset = savesFramePointer ? static_cast<int16_t>(row.SavedFramePointer.Offset) : int16_t{0};
    return rule;
}

/// The rules of the return addresses seen, by address; full, it starts afresh.
class FrameRules {
public:
    const FrameRule& Get(uintptr_t returnAddress) {
        size_t slot = Slot(returnAddress);
        for (size_t probe = 0; probe < MostProbes; ++probe, slot = (slot + 1) % Size) {
            FrameRule& rule = rules[slot];
            if (rule.What == FrameRule::Kind::Unknown) {
                rule = Derive(returnAddress);
                return rule;
            }
            if (rule.ReturnAddress == returnAddress) return rule;
        }
        rules.fill({});
        FrameRule& fresh = rules[Slot(returnAddress)];
        fresh = Derive(returnAddress);
        return fresh;
    }

private:
    static constexpr size_t Size = 2048;
    static constexpr size_t MostProbes = 32;

    static size_t Slot(uintptr_t address) { return (address * 0x9E3779B97F4A7C15ull >> 40) % Size; }

    std::array<FrameRule, Size> rules{};
};

}  // namespace

// The walk reads the return addresses and saved frame pointers that calls left on the stack, outside any variable,
// where the address checker would see reads of other functions' frames.
[[gnu::noinline, clang::disable_tail_calls, clang::no_sanitize("address")]] int WalkStack(void** frames, int capacity) {
    if (capacity <= 0) return 0;
    // Taking this frame's address gives it a frame pointer, from which the caller's registers follow.
    auto* const own = static_cast<uintptr_t*>(__builtin_frame_address(0));
    uintptr_t returnAddress = own[1];
    uintptr_t stackPointer = reinterpret_cast<uintptr_t>(own + 2);
    uintptr_t framePointer = own[0];

    static std::mutex mutex;
    static FrameRules known;
    const std::lock_guard lock(mutex);
    int count = 0;
    uintptr_t lastTop = 0;
    while (count < capacity && returnAddress != 0) {
        const FrameRule& rule = known.Get(returnAddress);
        if (rule.What == FrameRule::Kind::Unsupported) return SystemWalk(frames, capacity);
        frames[count++] = reinterpret_cast<void*>(returnAddress);
        if (rule.What == FrameRule::Kind::Outermost) break;
        const bool fromFramePointer = rule.What == FrameRule::Kind::StepFromFramePointer;
        const uintptr_t top = (fromFramePointer ? framePointer : stackPointer) + rule.FrameOffset;
        const uintptr_t callerReturn = *reinterpret_cast<const uintptr_t*>(top + rule.ReturnOffset);
        // The system's walk ends where a frame repeats itself, and so does this one.
        if (callerReturn == returnAddress && top == lastTop) break;
        if (rule.FramePointerOffset != 0)
            framePointer = *reinterpret_cast<const uintptr_t*>(top + rule.FramePointerOffset);
        lastTop = top;
        stackPointer = top;
        returnAddress = callerReturn;
    }
    return count;
}

#endif

}  // namespace Quorvel
