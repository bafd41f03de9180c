/*
 * Threads each link through two structures at once: a doubly linked list in insertion order and a
 * singly linked chain per hash bucket. Append and Unlink change both together, while Bucket gives
 * the head of a chain for the caller to search. Creating and deleting nodes and refusing
 * duplicates are left to the caller.
 */
#include "runtime/OrderedMap.h"

#include <algorithm>
#include <cstdint>

#include "runtime/Errors.h"

namespace Quorvel::Detail {
namespace {

constexpr size_t FirstBucketCount = 8;

/// Integers and addresses hash to themselves, so the bits are spread before the power-of-two mask.
size_t SlotOf(size_t hash, size_t bucketCount) {
    return static_cast<size_t>((hash * uint64_t{0x9E3779B97F4A7C15}) >> 32) & (bucketCount - 1);
}

void AddToBucket(std::vector<OrderedLink*>& buckets, OrderedLink* link) {
    link->nextInBucket = std::exchange(buckets[SlotOf(link->hash, buckets.size())], link);
}

std::string Quoted(std::string_view key) {
    return key.empty() ? "" : " '" + std::string(key) + "'";
}

}  // namespace

OrderedLink* OrderedIndex::Bucket(size_t hash) const {
    return buckets.empty() ? nullptr : buckets[SlotOf(hash, buckets.size())];
}

void OrderedIndex::Append(OrderedLink* link, size_t hash) {
    // Growing at one entry per bucket gives 8, 16, 32 buckets, so the count stays a power of two,
    // as the mask needs. The older links are chained again before the new one joins the list, or
    // it would be chained twice.
    if (count == buckets.size()) {
        buckets.assign(std::max(FirstBucketCount, count * 2), nullptr);
        for (OrderedLink* each = first; each; each = each->next) AddToBucket(buckets, each);
    }
    link->hash = hash;
    link->previous = last;
    (last ? last->next : first) = link;
    last = link;
    ++count;
    AddToBucket(buckets, link);
}

void OrderedIndex::Unlink(OrderedLink* link) noexcept {
    // The link must be in this index: the search does not check for the end of the chain.
    OrderedLink** slot = &buckets[SlotOf(link->hash, buckets.size())];
    while (*slot != link) slot = &(*slot)->nextInBucket;
    *slot = link->nextInBucket;
    (link->previous ? link->previous->next : first) = link->next;
    (link->next ? link->next->previous : last) = link->previous;
    --count;
}

void ThrowKeyNotFound(std::string_view key) {
    throw KeyNotFoundException("The key" + Quoted(key) + " was not present in the map.");
}

void ThrowDuplicateKey(std::string_view key) {
    throw ArgumentException("An item with the same key" + Quoted(key) + " has already been added.");
}

}  // namespace Quorvel::Detail
