#include <gtest/gtest.h>

#include <vector>

#include "arch/x86/apic.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

// A subleaf of leaf 0xB: level type, shift to the next level, processors at it.
constexpr cpuid_regs level(uint32_t type, uint32_t shift, uint32_t count) {
  return {shift, count, type << 8, 0};
}

// The binding pass's records of processors with these APIC IDs.
std::vector<processor_record> processors_with(const std::vector<uint32_t>& ids) {
  std::vector<processor_record> processors(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i)
    processors[i].apic_id = ids[i];
  return processors;
}

TEST(ApicBits, HighestBitAndIdMask) {
  EXPECT_EQ(highest_bit(0), std::nullopt);
  EXPECT_EQ(highest_bit(1), 0u);
  EXPECT_EQ(highest_bit(0x90), 7u);
  EXPECT_EQ(highest_bit(uint64_t{1} << 63), 63u);

  struct row {
    uint32_t count;
    id_bits bits;
  };
  const row rows[] = {
      {0, {0x0, 0}},  // no items numbers like one
      {1, {0x0, 0}},
      {2, {0x1, 1}},
      {3, {0x3, 2}},
      {4, {0x3, 2}},
      {5, {0x7, 3}},
      {8, {0x7, 3}},
      {16, {0xF, 4}},
      {17, {0x1F, 5}},
      {0x80000000u, {0x7FFFFFFF, 31}},
      {0x80000001u, {0xFFFFFFFF, 32}},
      {0xFFFFFFFFu, {0xFFFFFFFF, 32}},
  };
  for (const row& r : rows)
    EXPECT_EQ(id_mask(r.count), r.bits) << r.count;
}

TEST(ApicMasks, FromLeaf0B) {
  struct row {
    const char* name;
    std::vector<cpuid_regs> subleaves;
    bool ok;
    apic_record masks;  // pkg_mask, pkg_shift, core_mask, smt_width, smt_mask
    uint32_t smt_supported;
    const char* err;
  };
  const row rows[] = {
      {"4 cores of 2 threads",
       {level(1, 1, 2), level(2, 3, 8)},
       true,
       {0xFFFFFFF8, 3, 0x6, 1, 0x1, {}},
       2,
       ""},
      {"levels in either order",
       {level(2, 3, 8), level(1, 1, 2)},
       true,
       {0xFFFFFFF8, 3, 0x6, 1, 0x1, {}},
       2,
       ""},
      {"SMT level alone", {level(1, 1, 2)}, true, {0xFFFFFFFE, 1, 0, 1, 0x1, {}}, 2, ""},
      {"an unknown level type is reported and skipped",
       {level(1, 0, 1), level(5, 2, 4), level(2, 4, 16)},
       true,
       {0xFFFFFFF0, 4, 0xF, 0, 0x0, {}},
       1,
       "[ERROR]: Found invalid level when querying topology: 5\n"},
      {"shifts of 32 bits or more",
       {level(1, 40, 2), level(2, 4095, 8)},
       true,
       {0, 4095, 0, 40, 0xFFFFFFFF, {}},
       2,
       ""},
      {"no SMT level",
       {level(2, 3, 8)},
       false,
       {},
       0,
       "[ERROR]: SMT level was not found when querying topology\n"},
      {"no levels at all",
       {},
       false,
       {},
       0,
       "[ERROR]: SMT level was not found when querying topology\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    apic_record apic;
    topology_record topo;
    stream_capture cap;
    EXPECT_EQ(masks_from_leaf_0b(r.subleaves, apic, topo), r.ok);
    EXPECT_EQ(cap.err(), r.err);
    EXPECT_EQ(topo.smt_supported, r.smt_supported);
    if (!r.ok) continue;
    EXPECT_EQ(apic.pkg_mask, r.masks.pkg_mask);
    EXPECT_EQ(apic.pkg_shift, r.masks.pkg_shift);
    EXPECT_EQ(apic.core_mask, r.masks.core_mask);
    EXPECT_EQ(apic.smt_width, r.masks.smt_width);
    EXPECT_EQ(apic.smt_mask, r.masks.smt_mask);
  }
}

TEST(ApicMasks, FromLegacyLeaves) {
  struct row {
    uint32_t logical_ids;  // CPUID.1:EBX[23:16]
    uint32_t cores_m1;     // CPUID.(EAX=4,ECX=0):EAX[31:26]
    apic_record masks;
  };
  const row rows[] = {
      {16, 7, {0xFFFFFFF0, 4, 0xE, 1, 0x1, {}}},     // 8 cores of 2 threads
      {4, 3, {0xFFFFFFFC, 2, 0x3, 0, 0x0, {}}},      // 4 cores, no SMT (Core 2 Extreme X9650)
      {2, 0, {0xFFFFFFFE, 1, 0x0, 1, 0x1, {}}},      // 1 core of 2 threads
      {12, 3, {0xFFFFFFF0, 4, 0xC, 2, 0x3, {}}},     // 3 threads per core need 2 bits
      {2, 7, {0xFFFFFFF8, 3, 0x7, 0, 0x0, {}}},      // fewer logical IDs than cores: no SMT bits
      {0, 0, {0xFFFFFFFF, 0, 0x0, 0, 0x0, {}}},      // reserved 0 (no HTT): one ID
      {255, 63, {0xFFFFFF00, 8, 0xFC, 2, 0x3, {}}},  // largest fields
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.logical_ids);
    apic_record apic;
    masks_from_legacy_leaves(r.logical_ids << 16, r.cores_m1 << 26, apic);
    EXPECT_EQ(apic.pkg_mask, r.masks.pkg_mask);
    EXPECT_EQ(apic.pkg_shift, r.masks.pkg_shift);
    EXPECT_EQ(apic.core_mask, r.masks.core_mask);
    EXPECT_EQ(apic.smt_width, r.masks.smt_width);
    EXPECT_EQ(apic.smt_mask, r.masks.smt_mask);
  }
}

TEST(ApicMasks, CacheSharingFromLeaf4) {
  // EAX[25:14] is sharing - 1; bit 25 is not taken. Each descriptor names its
  // own level by its type and level; one that belongs to no level gives no mask.
  const std::vector<cpuid_regs> descriptors = {
      {0x00004121, 0, 0, 0},                      // L1d, 2 sharing
      {0x0003C163, 0, 0, 0},                      // L3, 16 sharing
      {0x00000122, 0, 0, 0},                      // L1i, 1: empty mask
      {(1u << 25) | (3u << 14) | 0x43, 0, 0, 0},  // L2, bit 25 ignored: 4 sharing
      {0x01FFC063, 0, 0, 0},                      // L3 again, 2048 sharing
      {0x00004183, 0, 0, 0},                      // unified level 4: no level of its own
      {0x00004000, 0, 0, 0},                      // type 0
  };
  EXPECT_EQ(cache_masks_from_leaf_4(descriptors),
            (std::vector<cache_sharing>{{1, 0x1}, {3, 0xF}, {0, 0x0}, {2, 0x3}, {3, 0x7FF}}));
}

TEST(ApicCount, CountDistinct) {
  struct row {
    std::vector<uint32_t> values;
    uint32_t distinct;
  };
  const row rows[] = {
      {{}, 0},
      {{7}, 1},
      {{5, 5, 5}, 1},
      {{3, 1, 2, 1, 3}, 3},
      // values that differ only in one high byte, or in the lowest and highest
      {{0x01000000, 0x02000000, 0x01000000}, 2},
      {{0xFF0000FF, 0x000000FF, 0xFF000000, 0xFF0000FF, 0}, 4},
      {{0xFFFFFFFF, 0, 0xFFFFFFFE, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000}, 5},
  };
  for (const row& r : rows) {
    std::vector<uint32_t> values = r.values;
    EXPECT_EQ(count_distinct(values), r.distinct) << testing::PrintToString(r.values);
  }
}

TEST(ApicCount, DistinctNumbersOfSparseIds) {
  apic_record apic{0xFFFFFFF0, 4, 0xE, 1, 0x1, {{0, 0x1}, {1, 0x0}, {2, 0xFFFFFFFF}}};
  // Two packages far apart (numbers at and above n still count), 2 threads each.
  const std::vector<uint32_t> ids = {0xFFFFFFF0, 0xFFFFFFF1, 0x10, 0x11};
  topology_record topo;
  cache_record cach;
  count_ids(processors_with(ids), apic, topo, cach);
  EXPECT_EQ(topo.sockets, 2u);
  EXPECT_EQ(topo.smt_available, 2u);
  EXPECT_EQ(topo.logical_cores, 2u);
  EXPECT_EQ(topo.physical_cores, 1u);
  EXPECT_EQ(cach.L1i.num_caches, 2u);  // shared by 2
  EXPECT_EQ(cach.L1d.num_caches, 4u);  // one per processor
  EXPECT_EQ(cach.L2.num_caches, 1u);   // shared by all
  EXPECT_EQ(cach.L3.num_caches, 0u);   // no descriptor
}

// A level's count comes from the descriptor of that level, wherever it stands
// in the list: a processor without an L1i descriptor (a trace cache in its
// place) still counts its L2, and a level listed twice takes its last one.
TEST(ApicCount, EachLevelFromItsOwnDescriptor) {
  apic_record apic{0xFFFFFFFE, 1, 0, 1, 0x1, {{1, 0x0}, {2, 0x1}, {3, 0x3}, {3, 0x1}}};
  topology_record topo;
  cache_record cach;
  count_ids(processors_with({0, 1, 2, 3}), apic, topo, cach);
  EXPECT_EQ(cach.L1i.num_caches, 0u);  // no descriptor
  EXPECT_EQ(cach.L1d.num_caches, 4u);
  EXPECT_EQ(cach.L2.num_caches, 2u);
  EXPECT_EQ(cach.L3.num_caches, 2u);
}

}  // namespace
}  // namespace wafertop
