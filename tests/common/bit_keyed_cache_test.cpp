#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/bit_keyed_cache.h"

namespace {

// A function of the key's bits that says how often it ran.
struct Counted {
    int calls = 0;
    std::uint64_t operator()(BitKey key) {
        ++calls;
        return key.low * 3 + key.high;
    }
};

std::uint64_t Expected(BitKey key) { return key.low * 3 + key.high; }

using Cache = BitKeyedCache<std::uint64_t, 4>;

// Keys with different lower bits that fall into the same slot.
std::vector<BitKey> SharingASlot(std::uint32_t slot, int count) {
    std::vector<BitKey> keys;
    for (std::uint64_t low = 1; static_cast<int>(keys.size()) < count; ++low)
        if (Cache::SlotOf({low, 0}) == slot) keys.push_back({low, 0});
    return keys;
}

// Keys that differ in the upper field alone and fall into the same slot.
std::vector<BitKey> SharingASlotByTheUpperField(std::uint64_t low) {
    std::vector<BitKey> keys = {{low, 0}};
    for (std::uint16_t high = 1; keys.size() < 2; ++high)
        if (Cache::SlotOf({low, high}) == Cache::SlotOf(keys[0])) keys.push_back({low, high});
    return keys;
}

// What the table gives is the function's value for those very bits: for
// keys met again (computed once), for keys that share a slot and take turns
// in it, for keys that differ only in the upper field (-0 and +0; two in one
// slot), for a double and an 80-bit value of the same lower bits, and for the
// key whose bits are all zero, which an empty slot must not pass for.
TEST(BitKeyedCache, GivesTheValueOfTheVeryBits) {
    struct Case {
        const char* what;
        std::vector<BitKey> keys;  // asked in this order, twice over
        int calls;                 // of the function, over both passes
    };
    const std::vector<BitKey> sharing = SharingASlot(5, 3);
    const Case cases[] = {
        {"the same keys again", {{7, 0}, {8, 0}, {7, 0}}, 2},
        {"keys sharing a slot", sharing, 6},
        {"zero of both signs", {KeyOf(X87Bits{0, 0}), KeyOf(X87Bits{0, 0x8000})}, 2},
        {"keys of one slot differing above", SharingASlotByTheUpperField(0x8000000000000000u), 4},
        {"all bits zero", {{0, 0}}, 1},
        {"a double and an 80-bit key", {KeyOf(1.0), KeyOf(X87Bits{0x3FF0000000000000u, 0x3FFF})}, 2},
    };
    for (const Case& c : cases) {
        Cache cache;
        Counted f;
        for (int pass = 0; pass < 2; ++pass)
            for (const BitKey key : c.keys)
                EXPECT_EQ(cache.Get(key, [&] { return f(key); }), Expected(key))
                    << c.what << ": key " << key.low << ", " << key.high;
        EXPECT_EQ(f.calls, c.calls) << c.what;
    }
}

// Every slot is used: keys spread over the whole table.
TEST(BitKeyedCache, SpreadsKeysOverEverySlot) {
    using Table = BitKeyedCache<std::uint64_t, 8>;
    std::vector<bool> hit(Table::Slots);
    for (int t = 0; t < 4096; ++t) hit[Table::SlotOf(KeyOf(t * 0.0245436926061702597))] = true;  // 2 pi / 256
    for (std::uint32_t s = 0; s < Table::Slots; ++s) EXPECT_TRUE(hit[s]) << "slot " << s;
}

}  // namespace
