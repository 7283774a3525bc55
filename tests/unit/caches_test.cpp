/*
 * Checks how cpuid registers become cache sizes, first on the decoders alone and then through
 * probe_caches. The decoder tests pass registers in directly. The probe tests fill a fake machine,
 * install it, and build a cpu_record by hand with the same vendor and levels, since the probe
 * picks its leaf from that record. They then compare the returned caches and the text on standard
 * error. The installed machine and the verbosity are shared state, so both are set before the
 * probe, and verbosity is switched off right after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arch/x86/caches.hpp"
#include "cli/diagnostics.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"

namespace wafertop {
namespace {

using test::AMD;
using test::fake_machine;
using test::INTEL;

// EAX of a descriptor: type, level, sharing - 1 in EAX[25:14].
constexpr uint32_t desc_eax(uint32_t type, uint32_t level, uint32_t sharing = 1) {
  // The level starts at bit 5, so type 3 at level 2 gives 0x43. Sharing must be at least 1: 0
  // would wrap and set every bit from 14 up.
  return type | (level << 5) | ((sharing - 1) << 14);
}
// EBX and ECX of a descriptor with 64-byte lines, one partition.
constexpr cpuid_regs descriptor(uint32_t type, uint32_t level, uint32_t ways, uint32_t sets,
                                uint32_t sharing = 1) {
  // Ways, line size and sets are stored minus one, and the partition field stays 0 for one
  // partition. With 8 ways and 64 sets, EBX is 0x01C0003F and ECX is 63, which decodes to 8 * 64 *
  // 64 = 32768 bytes.
  return {desc_eax(type, level, sharing), ((ways - 1) << 22) | 63u, sets - 1, 0};
}

TEST(CacheDescriptor, DecodesTypeLevelAndSize) {
  struct row {
    cpuid_regs regs;
    // Type is the low 5 bits of EAX and level the next 3, so a register of all ones reads as 31
    // and 7.
    uint32_t type, level;
    // The product of ways, partitions, line size and sets is kept modulo 2^32 and then read as
    // signed, so a huge descriptor can give 0 or a negative size.
    int32_t size;
  };
  const row rows[] = {
      // 8 ways, 1 partition, 64-byte lines, 64 sets
      {{desc_eax(1, 1), (7u << 22) | (0u << 12) | 63u, 63, 0}, 1, 1, 32768},
      // i7-8700K L3: 16 ways, 12288 sets
      {{0x1C03C163, 0x03C0003F, 0x00002FFF, 6}, 3, 3, 12582912},
      // two partitions double the size
      {{desc_eax(3, 2), (3u << 22) | (1u << 12) | 63u, 1023, 0}, 3, 2, 4 * 2 * 64 * 1024},
      // every field at its maximum: 1024 * 1024 * 4096 * 2^32 wraps to 0
      {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0}, 31, 7, 0},
      // 1024 ways, 64-byte lines, 2^15 sets: 2^31 bytes read back as a signed size
      {{desc_eax(3, 3), (1023u << 22) | 63u, 0x7FFF, 0}, 3, 3, INT32_MIN},
  };
  for (const row& r : rows) {
    const cache_descriptor d = decode_cache_descriptor(r.regs);
    EXPECT_EQ(d.type, r.type);
    EXPECT_EQ(d.level, r.level);
    EXPECT_EQ(d.size, r.size) << std::hex << r.regs.eax << " " << r.regs.ebx;
  }
}

struct walk_case {
  const char* name;
  std::vector<cpuid_regs> leaf4;  // subleaves 0, 1, ...
  // False only for a descriptor the walk rejects. An empty walk still returns a record, with a
  // count of 0.
  bool returned;
  // Counts accepted descriptors, not distinct levels: a second L2 raises it to 4 although there is
  // no L3, while the level-4 cache that is only warned about leaves it at 4.
  uint32_t level_count;
  int32_t sizes[4];  // L1i, L1d, L2, L3 (0: absent)
  const char* err;   // expected on standard error (verbose), "" for nothing
};

TEST(CacheWalk, IntelLeaf4) {
  // Type 1 is a data cache, 2 an instruction cache and 3 a unified one.
  const cpuid_regs L1D = descriptor(1, 1, 8, 64);      // 32 KB
  const cpuid_regs L1I = descriptor(2, 1, 8, 64);      // 32 KB
  const cpuid_regs L2 = descriptor(3, 2, 4, 1024);     // 256 KB
  const cpuid_regs L3 = descriptor(3, 3, 16, 8192);    // 8 MB
  const cpuid_regs L4 = descriptor(3, 4, 16, 131072);  // 128 MB
  const walk_case cases[] = {
      {"four levels", {L1D, L1I, L2, L3}, true, 4, {32768, 32768, 262144, 8388608}, ""},
      {"level-4 unified cache only warns",
       {L1D, L1I, L2, L3, L4},
       true,
       4,
       {32768, 32768, 262144, 8388608},
       "[WARNING]: Found unknown unified cache at level 4 (size is 134217728 bytes)\n"},
      {"empty walk", {}, true, 0, {0, 0, 0, 0}, ""},
      {"a level twice keeps the last one and counts twice",
       {L1D, L1I, L2, descriptor(3, 2, 8, 1024)},
       true,
       4,
       {32768, 32768, 524288, 0},
       ""},
      {"data cache above level 1",
       {L1D, descriptor(1, 2, 8, 64)},
       false,
       0,
       {},
       "[ERROR]: Found data cache at level 2 (expected 1)\n"},
      {"instruction cache above level 1",
       {descriptor(2, 3, 8, 64)},
       false,
       0,
       {},
       "[ERROR]: Found instruction cache at level 3 (expected 1)\n"},
      {"unknown type",
       {L1D, descriptor(5, 1, 8, 64)},
       false,
       0,
       {},
       "[ERROR]: Unknown cache type 5 with level 1 found at i=1\n"},
  };
  for (const walk_case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_machine m;
    m.vendor(INTEL, 0x16, 0x80000008);
    for (uint32_t i = 0; i < c.leaf4.size(); ++i)
      m.all(4, i, c.leaf4[i]);
    m.install();
    cpu_record cpu;
    cpu.vendor = VENDOR_INTEL;
    cpu.max_std_level = 0x16;
    stream_capture cap;
    set_verbosity(true);
    const std::optional<cache_record> cach = probe_caches(cpu);
    // Comes before the assertion, which leaves the test when it fails and would keep verbosity on
    // for the tests after it.
    set_verbosity(false);
    ASSERT_EQ(cach.has_value(), c.returned);
    if (*c.err == '\0') {
      EXPECT_EQ(cap.err(), "");
    } else {
      // Only the start of the output is compared, so more text may follow the message; a row with
      // no message demands complete silence.
      EXPECT_EQ(cap.err().substr(0, std::string(c.err).size()), c.err);
    }
    if (!cach) continue;
    EXPECT_EQ(cach->level_count, c.level_count);
    for (std::size_t i = 0; i < cache_record::LEVELS; ++i) {
      EXPECT_EQ(cach->level(i).size, c.sizes[i]) << i;
      EXPECT_EQ(cach->level(i).exists, c.sizes[i] != 0) << i;
    }
  }
}

TEST(CacheWalk, IntelBelowLeaf4GivesNothing) {
  fake_machine().vendor(INTEL, 3, 0x80000008).install();
  cpu_record cpu;
  cpu.vendor = VENDOR_INTEL;
  // One below leaf 4, so the probe has to give up with a warning instead of reading the leaf.
  cpu.max_std_level = 3;
  stream_capture cap;
  set_verbosity(true);
  EXPECT_FALSE(probe_caches(cpu).has_value());
  set_verbosity(false);
  EXPECT_EQ(cap.err(),
            "[WARNING]: Can't read cache information from cpuid (needed level is 0x00000004, max "
            "is 0x00000003)\n");
}

TEST(CacheWalk, SubleafIgnoredStopsAfter64) {
  fake_machine m;
  m.vendor(INTEL, 0x16, 0x80000008).all(4, 0, descriptor(1, 1, 8, 64));
  // Each subleaf now answers with the same L1d descriptor, so the walk never meets an end and only
  // its own limit stops it. Every repeat is counted, hence a level count of 64 with an ordinary 32
  // KB L1d.
  m.options().ignore_subleaf = true;
  table_platform& p = m.install();
  cpu_record cpu;
  cpu.vendor = VENDOR_INTEL;
  cpu.max_std_level = 0x16;
  stream_capture cap;
  set_verbosity(true);
  const std::optional<cache_record> cach = probe_caches(cpu);
  set_verbosity(false);
  ASSERT_TRUE(cach.has_value());
  EXPECT_EQ(cach->level_count, 64u);
  EXPECT_EQ(cach->L1d.size, 32768);
  // Exactly 64 also shows that the probe runs no cpuid besides the walk itself.
  EXPECT_EQ(p.cpuid_count(), 64u);
  EXPECT_EQ(cap.err(), "[WARNING]: Stopped reading cpuid leaf 0x00000004 after 64 subleaves\n");
}

TEST(LegacyAmdCaches, SizesFromLeaves5And6) {
  struct row {
    // The L1 sizes are KB in the top byte of leaf 5, ECX for data and EDX for instructions: 0x40
    // is 64 KB. L2 is KB in the upper half of leaf 6 ECX, so 0x0400 is 1 MB. L3 is in EDX from bit
    // 18, in 512 KB units.
    cpuid_regs leaf5, leaf6;
    int32_t sizes[4];  // L1i, L1d, L2, L3
    // Three, plus one when the L3 size is positive; even the row with zero L1 and L2 sizes counts
    // 3.
    uint32_t level_count;
  };
  const row rows[] = {
      // Athlon 64 X2 6400+: 64 KB L1s, 1 MB L2, no L3
      {{0xFF08FF08, 0xFF20FF20, 0x40020140, 0x40020140},
       {0, 0x42004200, 0x04008140, 0},
       {65536, 65536, 1048576, 0},
       3},
      // six 512-KiB units of L3
      {{0, 0, 64u << 24, 32u << 24},
       {0, 0, 512u << 16, 6u << 18},
       {32768, 65536, 524288, 3145728},
       4},
      // the largest L3 field wraps modulo 2^32 to a negative size: not a cache
      {{0, 0, 0, 0}, {0, 0, 0, 0xFFFC0000}, {0, 0, 0, -524288}, 3},
  };
  for (const row& r : rows) {
    const cache_record cach = legacy_amd_caches(r.leaf5, r.leaf6);
    EXPECT_EQ(cach.level_count, r.level_count);
    for (std::size_t i = 0; i < cache_record::LEVELS; ++i) {
      EXPECT_EQ(cach.level(i).size, r.sizes[i]) << i;
      // Greater than zero, not just non-zero, because the wrapped L3 size of -524288 must not
      // count as a cache.
      EXPECT_EQ(cach.level(i).exists, r.sizes[i] > 0) << i;
    }
  }
}

TEST(AmdCaches, ChoosesLeafByExtensionsAndLevel) {
  struct row {
    const char* name;
    uint32_t max_ext;
    bool extensions;
    bool returned;
    // Tells which leaf was used: 0x8000001D describes 12 * 64 * 64 = 49152 bytes, the old leaf 64
    // KB. The new leaf needs both the level and the extensions flag, and the old way needs level
    // 0x80000006, so a maximum of 0x80000005 gives nothing.
    int32_t l1d;
    const char* err;
  };
  const row rows[] = {
      {"leaf 0x8000001D", 0x8000001E, true, true, 49152, ""},
      {"old leaves without extensions", 0x8000001E, false, true, 65536,
       "[WARNING]: Can't read cache information from cpuid (needed extended level is 0x8000001D, "
       "max is 0x8000001E and topology_extensions=false)\n"
       "[WARNING]: Fallback to old method using 0x80000005 and 0x80000006\n"},
      {"old leaves below 0x8000001D", 0x80000018, true, true, 65536,
       "[WARNING]: Can't read cache information from cpuid (needed extended level is 0x8000001D, "
       "max is 0x80000018 and topology_extensions=true)\n"
       "[WARNING]: Fallback to old method using 0x80000005 and 0x80000006\n"},
      {"nothing below 0x80000006", 0x80000005, false, false, 0,
       "[WARNING]: Can't read cache information from cpuid (needed extended level is 0x8000001D, "
       "max is 0x80000005 and topology_extensions=false)\n"
       "[WARNING]: Can't read cache information from cpuid using old method (needed extended "
       "level is 0x80000006, max is 0x80000005)\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fake_machine m;
    m.vendor(AMD, 0x10, r.max_ext)
        .all(0x8000001D, 0, descriptor(1, 1, 12, 64))
        .all(0x80000005, 0, {0, 0, 64u << 24, 64u << 24});
    m.install();
    cpu_record cpu;
    cpu.vendor = VENDOR_AMD;
    cpu.max_std_level = 0x10;
    cpu.max_ext_level = r.max_ext;
    cpu.topology_extensions = r.extensions;
    stream_capture cap;
    set_verbosity(true);
    const std::optional<cache_record> cach = probe_caches(cpu);
    set_verbosity(false);
    // Compared before the assertion, so a wrong message is reported even when the result is wrong
    // too.
    EXPECT_EQ(cap.err(), r.err);
    ASSERT_EQ(cach.has_value(), r.returned);
    if (cach) {
      EXPECT_EQ(cach->L1d.size, r.l1d);
    }
  }
}

}  // namespace
}  // namespace wafertop
