/*
 * Builds processors and system facts by hand, runs them through riscv_machine_of and compares the
 * report texts, so neither the hardware nor a dump is needed. The cpu struct is a compact
 * description that processor() expands into a riscv_processor, and processors() repeats it for
 * machines whose cores are alike. check() takes one machine_case through naming, ISA, vector and
 * the question whether vlenb is wanted. The later tests cover the grouping into kinds, the report
 * of unknown cores, the order of the naming sources and the chip's process.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arch/riscv64/riscv_machine.hpp"

// A machine from what Linux tells about it: each case a few processors and the
// system's facts, and what the report's lines would read.
namespace wafertop {
namespace {

using namespace std::string_view_literals;

// A letter's bit is its distance from 'a': 0x112D sets bits 0, 2, 3, 5, 8 and 12, and v adds bit
// 21, which is 0x200000.
constexpr uint64_t RV64GC = 0x112D;     // AT_HWCAP: a c d f i m
constexpr uint64_t RV64GCV = 0x20112D;  // and v
constexpr uint64_t EXT_FD_C = 0x3;      // IMA_EXT_0: IMA_FD, IMA_C
constexpr uint64_t EXT_V = 0x4;         // IMA_V
// Bits 3, 4 and 5. The B in the ISA text needs all three; together with FD, C and V the word is
// 0x3F.
constexpr uint64_t EXT_ZBA_ZBB_ZBS = 0x38;

// There is no zbs here, so the expected text stays RV64GC; the X60 line below has zba, zbb and zbs
// and gets its B.
constexpr std::string_view U74_ISA = "rv64imafdc_zicntr_zicsr_zifencei_zihpm_zba_zbb";
constexpr std::string_view X60_ISA = "rv64imafdcv_zicbom_zicboz_zicntr_zba_zbb_zbc_zbs_zve32x";

// hwprobe keys 3, 4 and 11, then 0, 1 and 2; all unset: no hwprobe.
struct cpu {
  // The cases fill these members by position, so their order is part of every initializer below; a
  // new member belongs at the end.
  std::optional<uint64_t> mvendorid = {};
  std::optional<uint64_t> marchid = {};
  std::optional<uint64_t> mimpid = {};
  std::string_view isa = {};    // "" none
  std::string_view uarch = {};  // "" none
  std::optional<uint64_t> base = {};
  std::optional<uint64_t> ext = {};
  std::optional<uint64_t> thead = {};
  std::optional<uint64_t> hw_mvendorid = {};
  std::optional<uint64_t> hw_marchid = {};
  std::optional<uint64_t> hw_mimpid = {};
};

riscv_processor processor(std::size_t n, const cpu& c) {
  riscv_processor p;
  p.cpu_id = n;
  p.mvendorid = c.mvendorid;
  p.marchid = c.marchid;
  p.mimpid = c.mimpid;
  // An empty view leaves the optional unset: the code under test must see an absent line, not an
  // empty one.
  if (!c.isa.empty()) p.isa = std::string(c.isa);
  if (!c.uarch.empty()) p.uarch = std::string(c.uarch);
  // One set member is enough to make an hwprobe answer, in which the unset ones stay keys without
  // a value. With none set the processor has no answer at all, which is a different input.
  if (c.base || c.ext || c.thead || c.hw_mvendorid || c.hw_marchid || c.hw_mimpid) {
    riscv_hwprobe_values v{};
    v[HWPROBE_MVENDORID] = c.hw_mvendorid;
    v[HWPROBE_MARCHID] = c.hw_marchid;
    v[HWPROBE_MIMPID] = c.hw_mimpid;
    v[HWPROBE_BASE_BEHAVIOR] = c.base;
    v[HWPROBE_IMA_EXT_0] = c.ext;
    v[HWPROBE_VENDOR_EXT_THEAD_0] = c.thead;
    p.hwprobe = v;
  }
  return p;
}

std::vector<riscv_processor> processors(const cpu& c, std::size_t count) {
  std::vector<riscv_processor> list;
  for (std::size_t n = 0; n < count; ++n)
    list.push_back(processor(n, c));
  return list;
}

const cpu U74{0x489, 0x8000000000000007, 0x4210427, U74_ISA, "sifive,u74-mc"};
const cpu X60{0x710, 0x8000000058000001, 0x1000000049772200, X60_ISA, ""};
// The ids are zeros apart from the maker's and fit several T-Head rows, so only the uarch text can
// tell the core.
const cpu C910{0x5B7, 0, 0, "rv64imafdcv_zicsr_zifencei", "thead,c910"};
// The same ids without a uarch line: what remains to name the core is the chip or the CPU node's
// compatible.
const cpu SG2042{0x5B7, 0, 0, "rv64imafdcv", ""};
const cpu EMULATED{};

// Filled by position: after the label come four inputs, from cpus to dt_compatible, and the rest
// is what the machine should read as.
struct machine_case {
  const char* what;
  std::vector<riscv_processor> cpus;
  std::optional<uint64_t> hwcap;
  std::optional<uint64_t> vlenb;
  // Holds several names, each ended by a NUL byte. The cases write it with the sv suffix because a
  // plain C string would end at the first NUL and lose the chip's name.
  std::string_view dt_compatible;  // "" none
  const char* uarch;               // the first kind's name
  riscv_naming how;
  const char* name;  // the Name line
  std::optional<std::string> isa;
  const char* simd;
  // For RVV 1.0 this is vlenb in bits: 32 bytes give 256. With 48, which is no power of two, it
  // stays unset and the text drops the width.
  std::optional<uint32_t> vector_bits;
  bool wants_vlenb;
};

void check(const machine_case& c) {
  SCOPED_TRACE(c.what);
  riscv_system system{c.hwcap, c.vlenb, {}};
  if (!c.dt_compatible.empty()) system.dt_compatible = std::string(c.dt_compatible);
  const riscv_machine m = riscv_machine_of(c.cpus, system);
  // The checks below read kinds.front(), so an empty list has to end the case here.
  ASSERT_FALSE(m.kinds.empty());
  EXPECT_EQ(riscv_core_text(m.kinds.front().name), c.uarch);
  EXPECT_EQ(m.kinds.front().name.how, c.how);
  EXPECT_EQ(riscv_machine_name(m.chip, m.kinds.front().name), c.name);
  EXPECT_EQ(m.isa_text, c.isa);
  EXPECT_EQ(riscv_simd_text(m.simd), c.simd);
  EXPECT_EQ(m.simd.vector_bits, c.vector_bits);
  // The question is whether vlenb should be read, so it has to be answered before the value is
  // known. Clearing it proves that the answer comes from the processors and the other facts.
  riscv_system without_vlenb = system;
  without_vlenb.vlenb.reset();
  EXPECT_EQ(riscv_wants_vlenb(c.cpus, without_vlenb), c.wants_vlenb);
}

TEST(RiscvMachine, EachMachineReadsAsItsCoreIsaAndVector) {
  // The same v in AT_HWCAP reads differently by machine. With T-Head's mvendorid 0x5B7 and no
  // hwprobe it means XTheadVector: the ISA text loses its V, and the width is the named core's, or
  // absent where the core is unknown. The SG2044 case has IMA_V from hwprobe, which makes it RVV
  // 1.0 and picks C920v2 over C920 for the same thead,c920. Where hwprobe answers without V, it
  // overrules both the isa line and AT_HWCAP.
  const machine_case cases[] = {
      {"VisionFive 2, no device tree",
       processors(U74, 4),
       RV64GC,
       {},
       ""sv,
       "SiFive U74",
       riscv_naming::ids,
       "SiFive U74",
       "RV64GC",
       "No",
       {},
       false},
      {"VisionFive 2 with its device tree",
       processors(U74, 4),
       RV64GC,
       {},
       "starfive,visionfive-2-v1.3b\0starfive,jh7110\0"sv,
       "SiFive U74",
       riscv_naming::ids,
       "StarFive JH7110",
       "RV64GC",
       "No",
       {},
       false},
      {"BPI-F3, vendor kernel", processors(X60, 8), RV64GCV, 32, ""sv, "SpacemiT X60",
       riscv_naming::ids, "SpacemiT X60", "RV64GCBV", "RVV 1.0 (256-bit)", 256u, true},
      {"BPI-F3, a vlenb no V has",
       processors(X60, 8),
       RV64GCV,
       48,
       ""sv,
       "SpacemiT X60",
       riscv_naming::ids,
       "SpacemiT X60",
       "RV64GCBV",
       "RVV 1.0",
       {},
       true},
      {"LicheePi 4A: the v of the older vector",
       processors(C910, 4),
       RV64GCV,
       {},
       ""sv,
       "T-Head C910",
       riscv_naming::compatible,
       "T-Head C910",
       "RV64GC",
       "XTheadVector (128-bit)",
       128u,
       false},
      {"Milk-V Pioneer: no uarch line, the chip names the core",
       processors(SG2042, 64),
       RV64GCV,
       {},
       "milkv,pioneer\0sophgo,sg2042\0"sv,
       "T-Head C920",
       riscv_naming::chip,
       "Sophgo SG2042",
       "RV64GC",
       "XTheadVector (128-bit)",
       128u,
       false},
      {"the SG2042 without a device tree",
       processors(SG2042, 4),
       RV64GCV,
       {},
       ""sv,
       "Unknown",
       riscv_naming::unknown,
       "Unknown",
       "RV64GC",
       "XTheadVector",
       {},
       false},
      {"SG2044: thead,c920 with IMA_V",
       processors({0x5B7, 0, 0, "", "thead,c920", 1, EXT_FD_C | EXT_V | EXT_ZBA_ZBB_ZBS}, 2),
       RV64GCV, 16, ""sv, "T-Head C920v2", riscv_naming::compatible, "T-Head C920v2", "RV64GCBV",
       "RVV 1.0 (128-bit)", 128u, true},
      {"hwprobe's ids win over cpuinfo's",
       processors({0x489,
                   1,
                   2,
                   X60_ISA,
                   "",
                   1,
                   EXT_FD_C | EXT_V,
                   {},
                   0x710,
                   0x8000000058000001,
                   0x1000000049772200},
                  2),
       RV64GCV, 32, ""sv, "SpacemiT X60", riscv_naming::ids, "SpacemiT X60", "RV64GCBV",
       "RVV 1.0 (256-bit)", 256u, true},
      {"hwprobe all ones: cpuinfo's ids and hwcap's letters",
       processors({0x710,
                   0x8000000058000001,
                   0x1000000049772200,
                   "",
                   "",
                   ~uint64_t{0},
                   ~uint64_t{0},
                   {},
                   ~uint64_t{0},
                   ~uint64_t{0},
                   ~uint64_t{0}},
                  1),
       RV64GCV, 32, ""sv, "SpacemiT X60", riscv_naming::ids, "SpacemiT X60", "RV64GCV",
       "RVV 1.0 (256-bit)", 256u, true},
      {"hwprobe says no V where the isa line has one",
       processors({0x489, 0x8000000000000007, 0x4210427, "rv64imafdcv", "", 1, EXT_FD_C}, 1),
       RV64GCV,
       {},
       ""sv,
       "SiFive U74",
       riscv_naming::ids,
       "SiFive U74",
       "RV64GC",
       "No",
       {},
       false},
      {"hwprobe's XTheadVector bit",
       processors({0x5B7, 5, 6, "", "", 1, EXT_FD_C, 1}, 1),
       RV64GC,
       {},
       ""sv,
       "Unknown",
       riscv_naming::unknown,
       "Unknown",
       "RV64GC",
       "XTheadVector",
       {},
       false},
      {"the emulator, -cpu rv64",
       processors(EMULATED, 3),
       RV64GC,
       {},
       ""sv,
       "Unknown",
       riscv_naming::unknown,
       "Unknown",
       "RV64GC",
       "No",
       {},
       false},
      {"the emulator with V", processors(EMULATED, 3), RV64GCV, 32, ""sv, "Unknown",
       riscv_naming::unknown, "Unknown", "RV64GCV", "RVV 1.0 (256-bit)", 256u, true},
      {"nothing at all",
       processors(EMULATED, 1),
       {},
       {},
       ""sv,
       "Unknown",
       riscv_naming::unknown,
       "Unknown",
       std::nullopt,
       "No",
       {},
       false},
  };
  // check() is a function of its own so that a failed ASSERT leaves only that case and the loop
  // goes on.
  for (const machine_case& c : cases)
    check(c);
}

TEST(RiscvMachine, KindsAreTheIdsAndTheUarchText) {
  std::vector<riscv_processor> cpus = processors(X60, 6);
  for (std::size_t n = 4; n < 6; ++n)
    cpus[n] = processor(n, {0x710, 0x8000000058000002, 0x33D8A600, X60_ISA, "spacemit,x100"});
  cpus[3].uarch = "spacemit,x60";  // the same ids with a uarch line: another kind
  const riscv_machine m = riscv_machine_of(cpus, {RV64GCV, 32, {}});
  // Processors 0 to 2 are plain X60s, 3 has the added uarch text, and 4 and 5 are X100s: kinds of
  // 3, 1 and 2. The indexes below need all three to exist.
  ASSERT_EQ(m.kinds.size(), 3u);
  EXPECT_EQ(m.kinds[0].processors, 3u);
  EXPECT_EQ(m.kinds[1].processors, 1u);
  EXPECT_EQ(m.kinds[2].processors, 2u);
  EXPECT_EQ(riscv_core_text(m.kinds[0].name), "SpacemiT X60");
  EXPECT_EQ(riscv_core_text(m.kinds[1].name), "SpacemiT X60");
  EXPECT_EQ(riscv_core_text(m.kinds[2].name), "SpacemiT X100");
  // Only the first word, the maker's, is dropped: "Ventana Veyron V1" keeps two words, and a name
  // of one word stays whole.
  EXPECT_EQ(riscv_short_core_name(riscv_core_text(m.kinds[2].name)), "X100");
  EXPECT_EQ(riscv_short_core_name("Ventana Veyron V1"), "Veyron V1");
  EXPECT_EQ(riscv_short_core_name("Unknown"), "Unknown");
}

// A report needs both a maker the table knows and a core that stays unnamed. A zero, absent or
// unlisted mvendorid gives none, and neither does a core named by its ids or its uarch text.
TEST(RiscvMachine, AnUnknownCoreOfAKnownMakerIsReported) {
  const struct {
    cpu c;
    bool reported;
    // nullptr where no report is due; the text is then not compared. An id that was not given is
    // written as "unknown", while a zero id is written as 0x0.
    const char* text;
  } cases[] = {
      {{0x489, 0x8000000000000009, 0x0, U74_ISA, "sifive,p870"},
       true,
       "Unknown RISC-V core detected: mvendorid 0x489, marchid 0x8000000000000009, mimpid 0x0"},
      {{0x5B7, 0, 0, U74_ISA, ""},
       true,
       "Unknown RISC-V core detected: mvendorid 0x5B7, marchid 0x0, mimpid 0x0"},
      {{0x489, {}, {}, U74_ISA, ""},
       true,
       "Unknown RISC-V core detected: mvendorid 0x489, marchid unknown, mimpid unknown"},
      {{0x0, 0x0, 0x0, U74_ISA, ""}, false, nullptr},                         // an emulator
      {{}, false, nullptr},                                                   // no ids at all
      {{0x123, 0x8000000000000001, 0x1, U74_ISA, ""}, false, nullptr},        // a maker not known
      {{0x489, 0x8000000000000007, 0x4210427, U74_ISA, ""}, false, nullptr},  // named
      {{0x5B7, 0, 0, U74_ISA, "thead,c906"}, false, nullptr},
  };
  for (const auto& c : cases) {
    const riscv_kind kind = riscv_kind_of(processor(0, c.c));
    const riscv_core_name name = name_riscv_kind(kind, false, nullptr);
    EXPECT_EQ(riscv_reports_unknown_core(kind, name), c.reported) << c.c.uarch;
    if (c.text != nullptr) {
      EXPECT_EQ(riscv_unknown_core_text(kind), c.text);
    }
  }
}

TEST(RiscvMachine, AKindWithoutUarchLineTakesItsCpuNodesCompatible) {
  // SG2042 has ids that several cores share and no uarch line, so each name below can come only
  // from the compatible text set just before it.
  riscv_processor p = processor(0, SG2042);
  p.node_compatible = "thead,c920";
  EXPECT_EQ(riscv_core_text(name_riscv_kind(riscv_kind_of(p), false, nullptr)), "T-Head C920");
  p.uarch = "thead,c906";  // the kernel's line wins
  EXPECT_EQ(riscv_core_text(name_riscv_kind(riscv_kind_of(p), false, nullptr)), "T-Head C906");
}

TEST(RiscvMachine, TheProcessIsTheChipsWhereItIsCertain) {
  // The three rows differ only in the process and its certainty flag: 7 is shown when certain,
  // withheld when not, and -1 stands for no known process even when the flag is true.
  constexpr riscv_chip_row certain{"vendor,chip", "Vendor Chip", 7, true, "SiFive U74"};
  constexpr riscv_chip_row uncertain{"vendor,chip", "Vendor Chip", 7, false, "SiFive U74"};
  constexpr riscv_chip_row unknown{"vendor,chip", "Vendor Chip", -1, true, "SiFive U74"};
  EXPECT_EQ(riscv_process_nm(&certain), 7);
  EXPECT_EQ(riscv_process_nm(&uncertain), std::nullopt);
  EXPECT_EQ(riscv_process_nm(&unknown), std::nullopt);
  EXPECT_EQ(riscv_process_nm(nullptr), std::nullopt);
  // Every process the public record gives is one source's or inferred.
  const riscv_machine m =
      riscv_machine_of(processors(U74, 1), {RV64GC, {}, std::string("starfive,jh7110\0"sv)});
  // The chip has to be found first: a null chip also gives no process, so the next check would
  // pass without testing the row.
  ASSERT_NE(m.chip, nullptr);
  EXPECT_EQ(riscv_process_nm(m.chip), std::nullopt);
}

}  // namespace
}  // namespace wafertop
