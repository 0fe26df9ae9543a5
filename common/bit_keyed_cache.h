// A table of a pure function's last values, keyed by the argument's bits: one
// entry per slot, the slot chosen by a multiplicative hash of the bits; two
// arguments that share a slot take turns in it. A value is taken from the
// table only for the very bits it was computed for, so what the table gives is
// always the function's own value. Only for functions of the bits alone.
#pragma once

#include <cstdint>

#include "common/x87_bits.h"

// An argument's bits: the 80-bit format's two fields, or a double's 64 bits
// with nothing above them.
struct BitKey {
    std::uint64_t low;
    std::uint16_t high;
};

inline BitKey KeyOf(X87Bits bits) { return {bits.significand, bits.signExponent}; }
inline BitKey KeyOf(double d) { return {__builtin_bit_cast(std::uint64_t, d), 0}; }

// 2^SlotBits entries. Meant for a variable of static storage (constinit): it
// starts with every slot empty and is never destroyed.
template <class Value, unsigned SlotBits>
class BitKeyedCache {
public:
    static constexpr std::uint32_t Slots = std::uint32_t{1} << SlotBits;
    static_assert(SlotBits >= 1 && SlotBits <= 32);

    // The slot of a key: the top SlotBits bits of the golden-ratio product of
    // the bits, the upper field folded in above bit 48.
    static constexpr std::uint32_t SlotOf(BitKey key) {
        const std::uint64_t folded = key.low ^ (std::uint64_t{key.high} << 48);
        return static_cast<std::uint32_t>((folded * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits));
    }

    // The value for `key`: the remembered one where its slot holds that key,
    // else compute()'s, which then takes the slot.
    template <class Compute>
    const Value& Get(BitKey key, Compute compute) {
        Entry& e = entries_[SlotOf(key)];
        if (!e.used || e.low != key.low || e.high != key.high) e = {key.low, key.high, true, compute()};
        return e.value;
    }

private:
    // The key's fields and the flag side by side, so that an entry of an
    // 80-bit value takes 32 bytes.
    struct Entry {
        std::uint64_t low;
        std::uint16_t high;
        bool used;
        Value value;
    };
    Entry entries_[Slots]{};
};
