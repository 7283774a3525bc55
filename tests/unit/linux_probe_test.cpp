/*
 * Checks probe_linux_system against in-memory trees of Linux files: which paths it reads for a
 * request, and what it makes of their text. Each test fills a system_tree, wraps it in a
 * tree_platform together with the system CPU numbers of the process, runs the probe and then
 * inspects both the returned linux_system and the platform's files_read. That list also holds
 * paths the tree has no file for, so the tests can see where the probe stopped looking as well as
 * what it found. Reads are compared as multisets where the count matters and the order does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "linux/linux_probe.hpp"
#include "support/system_tree.hpp"

// The Linux system probe on made-up trees, through the platform seam.
namespace wafertop {
namespace {

using test::system_tree;
using test::tree_platform;

// Ends in a slash, so system files are CPU + "online" and a processor's directory is CPU +
// "cpu0/".
const std::string CPU = "/sys/devices/system/cpu/";

// Two processors (system CPUs 0 and 1) with every file the probe knows.
void two_processor_tree(system_tree& t) {
  // The device-tree texts hold NUL bytes, so their lengths are given: without the 14, the string
  // would stop at the first NUL and hold "v,board" alone. 14 is 7 characters and a NUL, then 5 and
  // a NUL. The present list is wider than the online one, so a mix-up of the two would show.
  t.file(CPU + "online", "0-1\n")
      .file(CPU + "present", "0-3\n")
      .file(CPU + "smt/active", "0\n")
      .file(CPU + "smt/control", "off\n")
      .file("/proc/device-tree/model", std::string("Board\0", 6))
      .file("/proc/device-tree/compatible", std::string("v,board\0v,soc\0", 14))
      .file("/sys/devices/soc0/machine", "SoC\n")
      .file("/proc/cpuinfo", "processor\t: 0\n");
  // Both processors get the same values except for core_id, the sibling list and the cache's
  // shared list, which carry the processor's own number. The texts have no line end here, yet
  // ValuesAsRead expects one in dt_compatible, which is passed on unparsed.
  for (std::size_t k = 0; k < 2; ++k) {
    t.cpu_file(k, "topology/package_cpus_list", "0-1")
        .cpu_file(k, "topology/cluster_cpus_list", "0-1")
        .cpu_file(k, "topology/core_id", std::to_string(k))
        .cpu_file(k, "topology/thread_siblings_list", std::to_string(k))
        .cpu_file(k, "cpu_capacity", "1024")
        .cpu_file(k, "regs/identification/midr_el1", "0x00000000414fd0c1")
        .cpu_file(k, "cpufreq/cpuinfo_max_freq", "3000000")
        .cpu_file(k, "cpufreq/scaling_driver", "cppc_cpufreq")
        .cpu_file(k, "acpi_cppc/highest_perf", "300")
        .cpu_file(k, "acpi_cppc/nominal_perf", "250")
        .cpu_file(k, "acpi_cppc/nominal_freq", "2500")
        .cpu_file(k, "of_node/compatible", "arm,cortex-a76")
        .cpu_file(k, "cache/index0/level", "1")
        .cpu_file(k, "cache/index0/type", "Data")
        .cpu_file(k, "cache/index0/shared_cpu_list", std::to_string(k))
        .cpu_file(k, "cache/index0/size", "64K");
  }
}

// The paths read, processor numbers written as "cpu*", each with how often.
std::multiset<std::string> paths_read(const std::vector<std::string>& files) {
  // A multiset, because a set would hide a file read twice for the same processor.
  std::multiset<std::string> out;
  const std::string prefix = CPU + "cpu";
  for (const std::string& p : files) {
    const std::size_t end = p.find('/', prefix.size());
    const bool of_processor = p.starts_with(prefix) && end != std::string::npos;
    out.insert(of_processor ? prefix + "*" + p.substr(end) : p);
  }
  return out;
}

// Each fact is read where it is asked for and nowhere else; a file of each
// processor once for each processor.
TEST(LinuxProbe, ReadsWhatIsAskedForOnly) {
  // soc, cppc and caches are not among the cases, as what they read depends on what the files
  // hold; they have tests of their own further down.
  system_tree t;
  two_processor_tree(t);
  const std::string C = CPU + "cpu*/";
  const struct {
    // A pointer to the request's flag, so that each case switches on one fact and leaves the
    // others at their default.
    bool linux_request::*fact;
    std::vector<std::string> paths;  // each processor's twice
  } cases[] = {
      {&linux_request::online, {CPU + "online"}},
      {&linux_request::present, {CPU + "present"}},
      {&linux_request::smt, {CPU + "smt/active", CPU + "smt/control"}},
      {&linux_request::dt_model, {"/proc/device-tree/model"}},
      {&linux_request::dt_compatible, {"/proc/device-tree/compatible"}},
      {&linux_request::cpuinfo, {"/proc/cpuinfo"}},
      {&linux_request::package,
       {C + "topology/package_cpus_list", C + "topology/package_cpus_list"}},
      {&linux_request::cluster,
       {C + "topology/cluster_cpus_list", C + "topology/cluster_cpus_list"}},
      {&linux_request::core_id, {C + "topology/core_id", C + "topology/core_id"}},
      {&linux_request::siblings,
       {C + "topology/thread_siblings_list", C + "topology/thread_siblings_list"}},
      {&linux_request::capacity, {C + "cpu_capacity", C + "cpu_capacity"}},
      {&linux_request::midr,
       {C + "regs/identification/midr_el1", C + "regs/identification/midr_el1"}},
      {&linux_request::max_frequency,
       {C + "cpufreq/cpuinfo_max_freq", C + "cpufreq/cpuinfo_max_freq"}},
      {&linux_request::scaling_driver,
       {C + "cpufreq/scaling_driver", C + "cpufreq/scaling_driver"}},
      {&linux_request::dt_node, {C + "of_node/compatible", C + "of_node/compatible"}},
  };
  for (const auto& c : cases) {
    // A new platform for each case, so files_read holds the reads of that case alone.
    tree_platform machine(t, {0, 1});
    linux_request request;
    request.*c.fact = true;
    const linux_system sys = probe_linux_system(request, machine);
    EXPECT_EQ(paths_read(machine.files_read),
              std::multiset<std::string>(c.paths.begin(), c.paths.end()))
        << c.paths.front();
    // Processors are listed only when a fact about processors is asked for. A request for online
    // alone leaves the list empty, one for core_id gives an entry for both CPUs.
    EXPECT_EQ(sys.processors.size(), request.any_processor_fact() ? 2u : 0u) << c.paths.front();
  }
  // The default request has no fact set and must not touch a single file, which also shows that
  // the flags start out false.
  tree_platform machine(t, {0, 1});
  probe_linux_system(linux_request{}, machine);
  EXPECT_TRUE(machine.files_read.empty());
}

// Values as the files state them: parsed, never checked against what a machine
// may have (each architecture decides).
TEST(LinuxProbe, ValuesAsRead) {
  system_tree t;
  two_processor_tree(t);
  // These texts take the place of processor 1's plain ones, while processor 0 keeps its own as the
  // control. They cover numbers past 32 bits, a negative number, the widest CPU range, a range
  // written backwards, zero, a word where a number belongs, and blanks around a name.
  t.cpu_file(1, "cpu_capacity", "4294967296")
      .cpu_file(1, "cpufreq/cpuinfo_max_freq", "99999999999")
      .cpu_file(1, "topology/core_id", "-1")
      .cpu_file(1, "topology/thread_siblings_list", "0-4294967295")
      .cpu_file(1, "topology/package_cpus_list", "3-1")
      .cpu_file(1, "acpi_cppc/highest_perf", "0")
      .cpu_file(1, "acpi_cppc/nominal_perf", "lots")
      .cpu_file(1, "cpufreq/scaling_driver", " acpi-cpufreq ")
      .file(CPU + "online", "\n");
  tree_platform machine(t, {0, 1});
  // caches is not set here; the cache tests below cover it.
  linux_request all{.online = true,
                    .present = true,
                    .smt = true,
                    .dt_model = true,
                    .dt_compatible = true,
                    .soc = true,
                    .cpuinfo = true,
                    .package = true,
                    .cluster = true,
                    .core_id = true,
                    .siblings = true,
                    .capacity = true,
                    .midr = true,
                    .max_frequency = true,
                    .scaling_driver = true,
                    .cppc = true,
                    .dt_node = true};
  const linux_system sys = probe_linux_system(all, machine);
  EXPECT_EQ(sys.online, cpu_ranges::parse(""));  // the empty set, not unusable
  EXPECT_EQ(sys.present, cpu_ranges::parse("0-3"));
  // Texts that the probe does not parse keep their line end and NUL bytes, so whoever uses them
  // has to expect both.
  EXPECT_EQ(sys.smt_active, "0\n");
  EXPECT_EQ(sys.smt_control, "off\n");
  EXPECT_EQ(sys.dt_model, std::string("Board\0", 6));
  EXPECT_EQ(sys.dt_compatible, std::string("v,board\0v,soc\0", 14));
  EXPECT_EQ(sys.cpuinfo, "processor\t: 0\n");
  ASSERT_EQ(sys.processors.size(), 2u);
  const linux_processor& p0 = sys.processors[0];
  EXPECT_EQ(p0.cpu, 0u);
  EXPECT_EQ(p0.package, cpu_ranges::parse("0-1"));
  EXPECT_EQ(p0.cluster, cpu_ranges::parse("0-1"));
  EXPECT_EQ(p0.core_id, 0);
  EXPECT_EQ(p0.siblings, cpu_ranges::single(0));
  EXPECT_EQ(p0.capacity, 1024u);
  // The file has 16 hexadecimal digits behind 0x; the leading zeros drop out and the value is
  // 0x414FD0C1.
  EXPECT_EQ(p0.midr, 0x414FD0C1u);
  EXPECT_EQ(p0.max_khz, 3000000u);
  // The driver name comes without the line end, unlike dt_compatible on the next line, which keeps
  // it.
  EXPECT_EQ(p0.scaling_driver, "cppc_cpufreq");
  EXPECT_EQ(p0.dt_compatible, "arm,cortex-a76\n");
  EXPECT_TRUE(p0.cppc.present);
  EXPECT_EQ(p0.cppc.highest_perf, 300u);
  EXPECT_EQ(p0.cppc.nominal_perf, 250u);
  EXPECT_EQ(p0.cppc.nominal_freq, 2500u);
  const linux_processor& p1 = sys.processors[1];
  // This is 2 to the power of 32, one more than 32 bits can hold; a narrower field would show 0.
  EXPECT_EQ(p1.capacity, 4294967296u);
  EXPECT_EQ(p1.max_khz, 99999999999u);
  EXPECT_EQ(p1.core_id, -1);
  // The range 0-4294967295 includes both ends, so it has 2^32 CPUs and the count needs 64 bits.
  // The constant is widened before the shift, since shifting a 32-bit 1 by 32 places is undefined.
  EXPECT_EQ(p1.siblings->count(), uint64_t{1} << 32);
  EXPECT_EQ(p1.package, std::nullopt);  // no CPU list
  // The blanks on both sides are trimmed, so the name can be compared directly with a driver's
  // name.
  EXPECT_EQ(p1.scaling_driver, "acpi-cpufreq");
  // A highest_perf of 0 still counts as there: presence hangs on the file being readable, not on
  // its value being useful. The unreadable nominal_perf costs that one value, and nominal_freq is
  // still read.
  EXPECT_TRUE(p1.cppc.present);
  EXPECT_EQ(p1.cppc.highest_perf, 0u);
  EXPECT_EQ(p1.cppc.nominal_perf, std::nullopt);
  EXPECT_EQ(p1.cppc.nominal_freq, 2500u);
}

// Without acpi_cppc/highest_perf the processor has no acpi_cppc/: its other
// files are not asked for.
TEST(LinuxProbe, CppcOnlyWhereHighestPerfIsThere) {
  system_tree t;
  // Both nominal files exist, so the missing values below come from the probe not asking and not
  // from an empty tree.
  t.cpu_file(0, "acpi_cppc/nominal_perf", "250").cpu_file(0, "acpi_cppc/nominal_freq", "2500");
  tree_platform machine(t, {0});
  const linux_system sys = probe_linux_system(linux_request{.cppc = true}, machine);
  ASSERT_EQ(sys.processors.size(), 1u);
  EXPECT_FALSE(sys.processors[0].cppc.present);
  EXPECT_EQ(sys.processors[0].cppc.nominal_freq, std::nullopt);
  // The absent file is the one path recorded: the probe tries highest_perf first and gives up on
  // the directory there.
  EXPECT_EQ(machine.files_read, std::vector<std::string>{CPU + "cpu0/acpi_cppc/highest_perf"});
}

// Four processors: an L1 each, an L2 for each pair, one L3. Level, type and
// list are read on every processor; each cache's size once.
TEST(LinuxProbe, CacheSizesOncePerCache) {
  // The L3 size differs between processor 0 (4G) and the others (8M), so the result shows whose
  // file was read.
  system_tree t;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::string pair = k < 2 ? "0-1" : "2-3";
    t.cpu_file(k, "cache/index0/level", "1")
        .cpu_file(k, "cache/index0/type", "Data")
        .cpu_file(k, "cache/index0/shared_cpu_list", std::to_string(k))
        .cpu_file(k, "cache/index0/size", "32K")
        .cpu_file(k, "cache/index1/level", "2")
        .cpu_file(k, "cache/index1/type", "Unified")
        .cpu_file(k, "cache/index1/shared_cpu_list", pair)
        .cpu_file(k, "cache/index1/size", "1M")
        .cpu_file(k, "cache/index2/level", "3")
        .cpu_file(k, "cache/index2/type", "Unified")
        .cpu_file(k, "cache/index2/shared_cpu_list", "0-3")
        .cpu_file(k, "cache/index2/size", k == 0 ? "4G" : "8M");
  }
  tree_platform machine(t, {0, 1, 2, 3});
  const linux_system sys = probe_linux_system(linux_request{.caches = true}, machine);
  ASSERT_EQ(sys.processors.size(), 4u);
  const std::multiset<std::string> read = paths_read(machine.files_read);
  // The L1 lists name one CPU each, giving four sizes; the lists 0-1 and 2-3 give two; the list
  // 0-3 gives one. Reading a size for each processor would give 4 in all three lines.
  EXPECT_EQ(read.count(CPU + "cpu*/cache/index0/size"), 4u);
  EXPECT_EQ(read.count(CPU + "cpu*/cache/index1/size"), 2u);
  EXPECT_EQ(read.count(CPU + "cpu*/cache/index2/size"), 1u);
  EXPECT_EQ(read.count(CPU + "cpu*/cache/index3/level"), 4u);  // where the indexes end
  EXPECT_EQ(read.count(CPU + "cpu*/cache/index2/shared_cpu_list"), 4u);
  const std::vector<linux_cache_index>& first = sys.processors[0].caches;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].level, 1u);
  EXPECT_EQ(first[0].type, linux_cache_type::data);
  EXPECT_EQ(first[0].size_bytes, 32u * 1024);
  EXPECT_EQ(first[1].shared, cpu_ranges::parse("0-1"));
  // 4G is 2^32 bytes, which would be 0 in a 32-bit field.
  EXPECT_EQ(first[2].size_bytes, uint64_t{4} << 30);  // as read, in 64 bits
  const std::vector<linux_cache_index>& last = sys.processors[3].caches;
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[0].size_bytes, 32u * 1024);
  // An empty size on a later processor does not mean the size is unknown: it stands with the first
  // processor that shares the cache, to be found through the shared list.
  EXPECT_EQ(last[1].size_bytes, std::nullopt);  // read on processor 2, the pair's first
  EXPECT_EQ(sys.processors[2].caches[1].size_bytes, 1024u * 1024);
  EXPECT_EQ(last[2].size_bytes, std::nullopt);  // read on processor 0 only
  EXPECT_EQ(last[2].shared, cpu_ranges::parse("0-3"));
}

// Shows what ends the walk over cache/index0, index1 and so on, and what merely leaves an index
// without a size. An unusable level ends the walk, so later indexes are not seen even if they are
// well formed; level 0 or an unknown type keeps the index but skips its size file.
TEST(LinuxProbe, CacheIndexesOfHostileFiles) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // of cpu0's cache/
    // How many indexes the probe must keep, then how many size files it must ask for. The trees
    // have no size files, so the second number counts attempts.
    std::size_t indexes;
    std::size_t sizes_read;
  } cases[] = {
      {"a level past any cache's ends the indexes",
       {{"index0/level", "1"},
        {"index0/type", "Data"},
        {"index1/level", "17"},
        {"index2/level", "2"},
        {"index2/type", "Unified"}},
       1,
       1},
      {"a level of garbage ends them", {{"index0/level", "one"}, {"index1/level", "1"}}, 0, 0},
      {"level 0 and an unknown type: no size",
       {{"index0/level", "0"},
        {"index0/type", "Data"},
        {"index1/level", "1"},
        {"index1/type", "Trace"}},
       2,
       0},
      {"without a shared list each processor's own",
       {{"index0/level", "1"},
        {"index0/type", "Data"},
        {"index1/level", "1"},
        {"index1/type", "Instruction"}},
       2,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    system_tree t;
    for (const auto& [name, text] : c.files)
      t.cpu_file(0, "cache/" + name, text);
    tree_platform machine(t, {0});
    const linux_system sys = probe_linux_system(linux_request{.caches = true}, machine);
    // Asserted, because the next line takes the first processor.
    ASSERT_EQ(sys.processors.size(), 1u);
    EXPECT_EQ(sys.processors[0].caches.size(), c.indexes);
    EXPECT_EQ(std::count_if(machine.files_read.begin(), machine.files_read.end(),
                            [](const std::string& p) { return p.ends_with("/size"); }),
              static_cast<std::ptrdiff_t>(c.sizes_read));
  }
  // Never more than 16 indexes, however many the tree has.
  system_tree t;
  // The indexes have a level and nothing else, which is enough for each to count until the limit
  // is reached.
  for (std::size_t j = 0; j < 40; ++j)
    t.cpu_file(0, "cache/index" + std::to_string(j) + "/level", "1");
  tree_platform machine(t, {0});
  EXPECT_EQ(probe_linux_system(linux_request{.caches = true}, machine).processors[0].caches.size(),
            16u);
}

// The seam lists no folders: soc0, soc1, ... are read by name to the first of
// which no file is there.
TEST(LinuxProbe, SocDevicesToTheFirstAbsentOne) {
  // soc2 has no files, so the walk stops there and soc3 is never reached although it has one. soc1
  // lacks a machine and a soc_id but still counts: one file out of the five is enough.
  system_tree t;
  t.file("/sys/devices/soc0/machine", "SDM845\n")
      .file("/sys/devices/soc0/soc_id", "321\n")
      .file("/sys/devices/soc1/family", "jep106:0426\n")
      .file("/sys/devices/soc1/vendor", "v\n")
      .file("/sys/devices/soc3/family", "never read\n");
  tree_platform machine(t, {0});
  const linux_system sys = probe_linux_system(linux_request{.soc = true}, machine);
  ASSERT_EQ(sys.socs.size(), 2u);
  EXPECT_EQ(sys.socs[0].machine, "SDM845\n");
  EXPECT_EQ(sys.socs[0].soc_id, "321\n");
  EXPECT_EQ(sys.socs[0].family, std::nullopt);
  EXPECT_EQ(sys.socs[1].family, "jep106:0426\n");
  EXPECT_EQ(sys.socs[1].vendor, "v\n");
  EXPECT_EQ(machine.files_read.size(), 15u);  // five files each of soc0 to soc2
  // The last path is soc2's vendor, so all five names are tried before a device counts as absent.
  EXPECT_EQ(machine.files_read.back(), "/sys/devices/soc2/vendor");

  // Twelve devices without a gap, of which the probe takes the first eight: the walk has an upper
  // limit besides the first absent device.
  system_tree many;
  for (int n = 0; n < 12; ++n)
    many.file("/sys/devices/soc" + std::to_string(n) + "/family", "f\n");
  tree_platform machine_of_many(many, {0});
  EXPECT_EQ(probe_linux_system(linux_request{.soc = true}, machine_of_many).socs.size(), 8u);
}

// The processors are the platform's, each read in its own directory (the
// raw dump records the files through a recording platform, tested with it).
TEST(LinuxProbe, ProcessorsOfTheSet) {
  system_tree t;
  t.cpu_file(3, "cpu_capacity", "512").cpu_file(7, "cpu_capacity", "1024");
  // The set has gaps and does not start at 0, so a probe that took the position for the CPU number
  // would read cpu0 and cpu1 and find nothing. The tree has no online file either, which does not
  // keep the processors from being listed.
  tree_platform machine(t, {3, 7});
  const linux_system sys =
      probe_linux_system(linux_request{.online = true, .capacity = true}, machine);
  ASSERT_EQ(sys.processors.size(), 2u);
  EXPECT_EQ(sys.processors[0].cpu, 3u);
  EXPECT_EQ(sys.processors[0].capacity, 512u);
  EXPECT_EQ(sys.processors[1].cpu, 7u);
  EXPECT_EQ(sys.processors[1].capacity, 1024u);

  // `only` is a position in the platform's set and not a system CPU number: position 1 of {3, 7}
  // is CPU 7.
  const linux_system one = probe_linux_system(linux_request{.capacity = true, .only = 1}, machine);
  ASSERT_EQ(one.processors.size(), 1u);
  EXPECT_EQ(one.processors[0].cpu, 7u);
}

}  // namespace
}  // namespace wafertop
