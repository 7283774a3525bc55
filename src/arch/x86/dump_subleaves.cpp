// Subleaf layouts after the Intel SDM volume 2A, CPUID (leaves 04H to 24H), and
// the AMD APM volume 3, appendix E (leaves 8000001DH and 80000026H).
#include "arch/x86/dump_subleaves.hpp"

#include "arch/x86/cpuid.hpp"
#include "arch/x86/subleaves.hpp"

namespace wafertop {
namespace {

enum class walk_kind : uint8_t {
  cache_descriptors,  // up to the first descriptor of cache type 0
  levels,             // up to the first level of type 0
  count_in_eax,       // 0 to EAX of subleaf 0
  xsave_components,   // 0, 1 and the components named by the bitmaps
  first_four,         // 0 to 3
  sgx_sections,       // 0, 1 and each next one up to the first invalid section
};

struct leaf_walk {
  uint32_t leaf;
  walk_kind kind;
};

// Leaves with several subleaves; every other leaf is dumped at subleaf 0.
constexpr leaf_walk LEAF_WALKS[] = {
    // leaf     walk
    {0x00000004, walk_kind::cache_descriptors},  // deterministic cache parameters
    {0x00000007, walk_kind::count_in_eax},       // structured extended features
    {0x0000000B, walk_kind::levels},             // extended topology
    {0x0000000D, walk_kind::xsave_components},   // processor extended state
    {0x00000010, walk_kind::first_four},         // resource director technology allocation
    {0x00000012, walk_kind::sgx_sections},       // SGX capabilities and EPC sections
    {0x00000014, walk_kind::count_in_eax},       // processor trace
    {0x00000017, walk_kind::count_in_eax},       // SoC vendor attributes
    {0x00000018, walk_kind::count_in_eax},       // deterministic address translation
    {0x0000001D, walk_kind::count_in_eax},       // tile information
    {0x0000001F, walk_kind::levels},             // V2 extended topology
    {0x00000020, walk_kind::count_in_eax},       // history reset
    {0x00000023, walk_kind::count_in_eax},       // architectural performance monitoring
    {0x00000024, walk_kind::count_in_eax},       // AVX10 features
    {0x8000001D, walk_kind::cache_descriptors},  // AMD cache topology
    {0x80000026, walk_kind::levels},             // AMD extended CPU topology
};

// More subleaves than a walk reads.
constexpr uint64_t TOO_MANY = MAX_SUBLEAVES + 1;

// The number of subleaves from 0 for which `more` holds, up to the first for
// which it does not; TOO_MANY when it holds for all MAX_SUBLEAVES of them.
template <typename More>
uint64_t walk_length(uint32_t leaf, More more) {
  for (uint32_t i = 0; i < MAX_SUBLEAVES; ++i)
    if (!more(i, cpuid_query(leaf, i))) return i;
  return TOO_MANY;
}

uint64_t wanted_count(uint32_t leaf, walk_kind kind) {
  switch (kind) {
    case walk_kind::cache_descriptors:
      // CPUID.(EAX=04H,ECX=i):EAX[4:0] is the cache type, 0 after the last cache.
      return walk_length(leaf, [](uint32_t, const cpuid_regs& r) { return bits(r.eax, 4, 0); });
    case walk_kind::levels:
      // CPUID.(EAX=0BH,ECX=i):ECX[15:8] is the level type, 0 after the last level.
      return walk_length(leaf, [](uint32_t, const cpuid_regs& r) { return bits(r.ecx, 15, 8); });
    case walk_kind::sgx_sections:
      // CPUID.(EAX=12H,ECX=i):EAX[3:0] is the type of EPC section i - 2, 0 when invalid.
      return walk_length(
          leaf, [](uint32_t i, const cpuid_regs& r) { return i < 2 || bits(r.eax, 3, 0) != 0; });
    case walk_kind::count_in_eax: {
      // CPUID.(EAX=leaf,ECX=0):EAX is the highest subleaf (any value: compared,
      // never incremented).
      const uint32_t highest = cpuid_query(leaf, 0).eax;
      return highest < MAX_SUBLEAVES ? uint64_t{highest} + 1 : TOO_MANY;
    }
    case walk_kind::first_four:
      return 4;
    case walk_kind::xsave_components:
      return 2;  // the fixed part; the components are a set (xsave_subleaves)
  }
  return 1;
}

// CPUID.(EAX=0DH,ECX=0):EDX:EAX are the user state components,
// CPUID.(EAX=0DH,ECX=1):EDX:ECX the supervisor ones; component i >= 2 has its
// subleaf i.
uint64_t xsave_subleaves() {
  const cpuid_regs user = cpuid_query(0xD, 0);
  const cpuid_regs supervisor = cpuid_query(0xD, 1);
  const uint64_t components =
      (uint64_t{user.edx} << 32 | user.eax) | (uint64_t{supervisor.edx} << 32 | supervisor.ecx);
  return (components & ~uint64_t{3}) | 3;
}

// Subleaves 0 to count - 1, at most MAX_SUBLEAVES of them.
uint64_t first_subleaves(uint32_t leaf, uint64_t count) {
  if (count > MAX_SUBLEAVES) {
    warn_subleaf_limit(leaf);
    count = MAX_SUBLEAVES;
  }
  return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

}  // namespace

uint64_t dump_subleaves(uint32_t leaf) {
  static_assert(MAX_SUBLEAVES <= 64, "a subleaf set is one 64-bit word");
  for (const leaf_walk& w : LEAF_WALKS) {
    if (w.leaf != leaf) continue;
    if (w.kind == walk_kind::xsave_components) return xsave_subleaves();
    return first_subleaves(leaf, wanted_count(leaf, w.kind));
  }
  return 1;
}

}  // namespace wafertop
