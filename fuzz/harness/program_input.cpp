/*
 * Turns fuzzer bytes into a machine with its command-line options, and dump texts into such bytes.
 * Decoding accepts any length: a short header is filled with zeros, a trailing partial row is
 * ignored, and processor numbers are folded into range. Encoding writes the same rows from a text
 * dump, with rows common to all processors stored once. The two directions must keep the same row
 * layout (processor, leaf code, subleaf, then EAX, EBX, ECX and EDX as little-endian words), and
 * the two leaf mappings must stay inverse, or seeds would decode to another machine.
 */
#include "harness/program_input.hpp"

#include <cstdio>
#include <map>
#include <sstream>

namespace wafertop::fuzz {
namespace {

constexpr const char* COLOR_VALUES[] = {
    nullptr,
    "intel",
    "intel-new",
    "amd",
    "ibm",
    "arm",
    "1,2,3:40,50,60:7,8,9:100,110,120:200,210,220",
    "0,0,0:255,255,255:0,0,0:255,255,255:128,128,128",
};

// The three vendor registers of leaf 0 in the order EBX, EDX, ECX.
constexpr uint32_t INTEL_REGS[3] = {0x756E6547, 0x49656E69, 0x6C65746E};
constexpr uint32_t AMD_REGS[3] = {0x68747541, 0x69746E65, 0x444D4163};

uint32_t read32(const uint8_t* p) {
  // The casts come before the shifts: a byte of 0x80 or more, promoted to int and shifted by 24,
  // would not fit. Bytes 1, 2, 0, 0 give 513.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void force_vendor(std::vector<cpuid_table>& processors, uint8_t choice) {
  const uint32_t* regs = choice == 1 ? INTEL_REGS : choice == 2 ? AMD_REGS : nullptr;
  if (regs == nullptr) return;
  for (cpuid_table& t : processors) {
    // Reads the row first so that EAX, the highest standard leaf, stays what the input set; only
    // the vendor registers change.
    cpuid_regs r = t.get(0, 0);
    r.ebx = regs[0];
    r.edx = regs[1];
    r.ecx = regs[2];
    t.set(0, 0, r);
  }
}

std::vector<std::string> common_args(uint8_t flags, uint8_t color, uint8_t intel_logo) {
  std::vector<std::string> args;
  if ((flags & FLAG_VERBOSE) != 0) args.emplace_back("--verbose");
  if ((flags & FLAG_FULL_NAME) != 0) args.emplace_back("--full-cpu-name");
  if ((flags & FLAG_LOGO_SHORT) != 0) args.emplace_back("--logo-short");
  if ((flags & FLAG_LOGO_LONG) != 0) args.emplace_back("--logo-long");
  if ((intel_logo & 1) != 0) args.emplace_back("--logo-intel-new");
  if ((intel_logo & 2) != 0) args.emplace_back("--logo-intel-old");
  // The divisor is the number of entries in COLOR_VALUES and must change with it; the null entry
  // passes no --color.
  if (const char* value = COLOR_VALUES[color % 8]; value != nullptr) {
    args.emplace_back("--color");
    args.emplace_back(value);
  }
  return args;
}

}  // namespace

// Packs three leaf ranges into one byte: 0x80000004 becomes 0x84 and 0x40000001 becomes 0x41.
// Other leaves have no code.
std::optional<uint8_t> leaf_code(uint32_t leaf) {
  if (leaf <= 0x3F) return static_cast<uint8_t>(leaf);
  if (leaf >= 0x40000000 && leaf <= 0x4000003F)
    return static_cast<uint8_t>(0x40 + leaf - 0x40000000);
  if (leaf >= 0x80000000 && leaf <= 0x8000007F)
    return static_cast<uint8_t>(0x80 + leaf - 0x80000000);
  return std::nullopt;
}

uint32_t leaf_of_code(uint8_t code) {
  if (code < 0x40) return code;
  if (code < 0x80) return 0x40000000u + (code - 0x40u);
  return 0x80000000u + (code - 0x80u);
}

program_input decode_program_input(const uint8_t* data, std::size_t size) {
  std::array<uint8_t, HEADER_SIZE> h{};
  for (std::size_t i = 0; i < HEADER_SIZE && i < size; ++i)
    h[i] = data[i];
  const std::size_t n = 1 + h[0] % MAX_PROCESSORS;

  program_input in;
  in.processors.resize(n);
  for (std::size_t at = HEADER_SIZE; at + ROW_SIZE <= size; at += ROW_SIZE) {
    const uint8_t* row = data + at;
    const uint32_t leaf = leaf_of_code(row[1]);
    const cpuid_regs regs{read32(row + 3), read32(row + 7), read32(row + 11), read32(row + 15)};
    // Tested before the modulo, which would otherwise fold the marker onto a single processor.
    if (row[0] == ALL_PROCESSORS) {
      for (cpuid_table& t : in.processors)
        t.set(leaf, row[2], regs);
    } else {
      in.processors[row[0] % n].set(leaf, row[2], regs);
    }
  }
  force_vendor(in.processors, h[7]);

  const uint8_t flags = h[1];
  // Folded like the row numbers, so that the refused processor exists: 6 with four processors
  // refuses 2.
  if ((flags & FLAG_REFUSE_BIND) != 0)
    in.platform.refused_bindings.insert(h[2] % static_cast<int>(n));
  in.platform.escape_processing = (flags & FLAG_ESCAPES) != 0;
  in.platform.ignore_subleaf = (flags & FLAG_IGNORE_SUBLEAF) != 0;
  // Low byte first: 0, 1 is 256 columns. Zero columns leaves the terminal unset.
  const int32_t columns = h[4] | h[5] << 8;
  if (columns != 0) in.platform.terminal = terminal_size{columns, 24};
  in.common_args = common_args(flags, h[3], h[6]);
  in.no_color = (h[6] & 4) != 0;
  in.dumb_terminal = (h[6] & 8) != 0;
  return in;
}

std::optional<std::vector<uint8_t>> encode_dump(const std::string& dump_text,
                                                const std::array<uint8_t, HEADER_SIZE>& header) {
  using key = std::pair<uint32_t, uint32_t>;
  std::vector<std::map<key, cpuid_regs>> blocks;
  std::istringstream lines(dump_text);
  std::string line;
  bool header_seen = false;
  while (std::getline(lines, line)) {
    unsigned leaf = 0, sub = 0, a = 0, b = 0, c = 0, d = 0;
    int cpu = 0;
    if (std::sscanf(line.c_str(), " CPU %d:", &cpu) == 1) {
      // Rows before the first block belong to processor 0, as in a replay.
      const bool continues_zero = cpu == 0 && !header_seen && blocks.size() == 1;
      if (!continues_zero) blocks.emplace_back();
      header_seen = true;
    } else if (std::sscanf(line.c_str(), " 0x%x 0x%x: 0x%x 0x%x 0x%x 0x%x", &leaf, &sub, &a, &b, &c,
                           &d) == 6) {
      if (blocks.empty()) blocks.emplace_back();
      // Leaves without a code and subleaves above 0xFF cannot be written in a row and are skipped;
      // a repeated leaf and subleaf keeps the last values.
      if (leaf_code(leaf) && sub <= 0xFF) blocks.back()[{leaf, sub}] = {a, b, c, d};
    }
  }
  if (blocks.empty()) return std::nullopt;
  if (blocks.size() > MAX_PROCESSORS) blocks.resize(MAX_PROCESSORS);

  std::vector<uint8_t> out(header.begin(), header.end());
  // Overrides the caller's first byte; decoding adds the 1 back.
  out[0] = static_cast<uint8_t>(blocks.size() - 1);
  auto put_row = [&out](uint8_t cpu, const key& k, const cpuid_regs& r) {
    out.push_back(cpu);
    out.push_back(*leaf_code(k.first));
    out.push_back(static_cast<uint8_t>(k.second));
    for (uint32_t v : {r.eax, r.ebx, r.ecx, r.edx})
      put32(out, v);
  };
  // Starts from the first processor's rows and removes those that are absent or different
  // elsewhere. With two processors, equal in leaf 0 and different in leaf 1, three rows are
  // written, not four. With a single block every row is shared.
  std::map<key, cpuid_regs> shared = blocks[0];
  for (auto it = shared.begin(); it != shared.end();) {
    bool everywhere = true;
    for (const auto& block : blocks) {
      auto found = block.find(it->first);
      everywhere = everywhere && found != block.end() && found->second == it->second;
    }
    it = everywhere ? std::next(it) : shared.erase(it);
  }
  for (const auto& [k, r] : shared)
    put_row(ALL_PROCESSORS, k, r);
  for (std::size_t cpu = 0; cpu < blocks.size(); ++cpu)
    for (const auto& [k, r] : blocks[cpu])
      if (shared.count(k) == 0) put_row(static_cast<uint8_t>(cpu), k, r);
  return out;
}

}  // namespace wafertop::fuzz

namespace wafertop::fuzz {

// The vendor byte stays 0, so the dump's own vendor registers are kept. In the last header 3 | 4
// asks for both Intel logos and sets no_color.
std::vector<std::array<uint8_t, HEADER_SIZE>> seed_headers() {
  constexpr uint8_t F_WIDE = FLAG_ESCAPES | FLAG_VERBOSE;
  constexpr uint8_t F_NARROW = FLAG_REFUSE_BIND | FLAG_LOGO_SHORT | FLAG_FULL_NAME | FLAG_VERBOSE;
  constexpr uint8_t F_ODD = FLAG_ESCAPES | FLAG_LOGO_LONG | FLAG_IGNORE_SUBLEAF;
  // clang-format off
  //        cpus flags     refused colour columns   logo, env  vendor
  return {
      {{0,   0,        0,      0,     0,   0,       0,         0}},
      {{0,   F_WIDE,   0,      1,     200, 0,       1,         0}},
      {{0,   F_NARROW, 1,      6,     40,  0,       2 | 8,     0}},
      {{0,   F_ODD,    0,      3,     80,  0,       3 | 4,     0}},
  };
  // clang-format on
}

}  // namespace wafertop::fuzz
