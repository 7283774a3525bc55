#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "arch/x86/x86_facts.hpp"
#include "report/layout.hpp"
#include "report/printer.hpp"
#include "report/style.hpp"
#include "support/fake_machine.hpp"
#include "support/stream_capture.hpp"
#include "support/streams.hpp"
#include "support/text.hpp"

namespace wafertop {
namespace {

using test::fake_machine;
using test::legacy_logo_rows;
using test::lines_of;

cpu_record amd_cpu() {
  cpu_record cpu;
  cpu.vendor = VENDOR_AMD;
  cpu.name = "AMD Test 8-Core Processor";
  cpu.uarch = {UA_ZEN2, "Zen 2", 7};
  cpu.frequency = {3600, 4400, FREQUENCY_CPUID, {}};
  cpu.topology.sockets = 1;
  cpu.topology.physical_cores = 8;
  cpu.topology.logical_cores = 16;
  cpu.topology.smt_supported = 2;
  cpu.topology.smt_available = 2;
  cpu.cach.L1i = {32 * 1024, 8, true};
  cpu.cach.L1d = {32 * 1024, 8, true};
  cpu.cach.L2 = {512 * 1024, 8, true};
  cpu.cach.L3 = {16 * 1024 * 1024, 2, true};
  cpu.features.avx = cpu.features.avx2 = cpu.features.fma3 = true;
  cpu.peak_flops = 563200000000;
  return cpu;
}

// The options of a report with the full CPU name.
display_options options(art_style style, std::optional<color_scheme> colors) {
  display_options o;
  o.style = style;
  o.colors = colors;
  o.full_cpu_name = true;
  return o;
}

// The report as a run prints it: the surface, then the model, then the lines.
bool print_report(const machine_facts& facts, const display_options& display) {
  report_surface surface = open_report_surface(display);
  return print_report(std::move(surface), build_report_model(facts, display), display);
}

bool print_report(const cpu_record& cpu, const display_options& display) {
  return print_report(x86_facts_of(cpu), display);
}

struct report {
  std::vector<std::string> lines;
  std::string err;
};

// The report in the legacy style (no escapes) on a terminal of the given width,
// or of unknown size.
report print(const machine_facts& facts, std::optional<int32_t> columns,
             art_style style = STYLE_LEGACY) {
  fake_machine m;
  if (columns) m.options().terminal = terminal_size{*columns, 40};
  m.install();
  stream_capture cap;
  EXPECT_TRUE(print_report(facts, options(style, std::nullopt)));
  return {lines_of(cap.out()), cap.err()};
}

report print(const cpu_record& cpu, std::optional<int32_t> columns,
             art_style style = STYLE_LEGACY) {
  return print(x86_facts_of(cpu), columns, style);
}

// The labels, in order, of the lines that carry a field, after `art_width`
// columns of art.
std::vector<std::string> labels_of(const report& r, std::size_t art_width) {
  std::vector<std::string> labels;
  for (const std::string& line : r.lines) {
    if (line.size() <= art_width) continue;
    const std::string text = line.substr(art_width);
    labels.push_back(text.substr(0, text.find(':') + 1));
  }
  return labels;
}

constexpr std::size_t AMD_LONG = 62;
constexpr std::size_t AMD_SHORT = 39;

TEST(PrintReport, OneSocketFields) {
  const report r = print(amd_cpu(), std::nullopt);
  EXPECT_EQ(labels_of(r, AMD_LONG),
            (std::vector<std::string>{
                "Name:", "Microarchitecture:", "Technology:", "Max Frequency:", "Cores:", "AVX:",
                "FMA:", "L1i Size:", "L1d Size:", "L2 Size:", "L3 Size:", "Peak Performance:"}));
  // An empty line, then max(19, 12) lines, then an empty line.
  ASSERT_EQ(r.lines.size(), 21u);
  EXPECT_EQ(r.lines.front(), "");
  EXPECT_EQ(r.lines.back(), "");
  EXPECT_EQ(r.lines[4].substr(AMD_LONG), "Name:              AMD Test 8-Core Processor");
  EXPECT_EQ(r.lines[8].substr(AMD_LONG), "Cores:             8 cores (16 threads)");
}

TEST(PrintReport, TwoSocketsHypervisorAndNoL3) {
  cpu_record cpu = amd_cpu();
  cpu.topology.sockets = 2;
  cpu.hypervisor = {true, "KVM", 0};
  cpu.cach.L3 = {};
  const report r = print(cpu, std::nullopt);
  EXPECT_EQ(labels_of(r, AMD_LONG),
            (std::vector<std::string>{
                "Name:", "Hypervisor:", "Microarchitecture:", "Technology:", "Max Frequency:",
                "Sockets:", "Cores:", "Cores (Total):", "AVX:", "FMA:", "L1i Size:", "L1d Size:",
                "L2 Size:", "Peak Performance:"}));
  EXPECT_EQ(r.lines[4].substr(AMD_LONG), "Hypervisor:        KVM");
  EXPECT_EQ(r.lines[9].substr(AMD_LONG), "Cores:             8 cores (16 threads)");
  EXPECT_EQ(r.lines[10].substr(AMD_LONG), "Cores (Total):     16 cores (32 threads)");
}

TEST(PrintReport, ACacheRecordWithoutL2LeavesTheLineOut) {
  cpu_record cpu = amd_cpu();
  cpu.cach.L2 = {};
  const std::vector<std::string> labels = labels_of(print(cpu, std::nullopt), AMD_LONG);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "L2 Size:"), 0);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "L3 Size:"), 1);
}

std::size_t widest_text(const report& r, std::size_t art_width) {
  std::size_t widest = 0;
  for (const std::string& line : r.lines)
    if (line.size() > art_width) widest = std::max(widest, line.size() - art_width);
  return widest;
}

// The line of the report whose text from `column` on starts with `label`.
std::string line_with(const report& r, std::size_t column, const std::string& label) {
  for (const std::string& line : r.lines)
    if (line.size() > column && line.compare(column, label.size(), label) == 0) return line;
  return {};
}

// The text width is measured on the whole report; the logo, the labels and the
// place of the fields then follow it column by column.
TEST(PrintReport, LogoLabelsAndPlacementFollowTheWidth) {
  const std::size_t text = widest_text(print(amd_cpu(), std::nullopt), AMD_LONG);
  ASSERT_EQ(text, 18u + 1 + 25);            // "Microarchitecture:", a blank, the name
  constexpr std::size_t SHORT_VALUES = 12;  // "Technology:" and a blank
  constexpr std::size_t BESIDE_LONG = 19 + 2, BESIDE_SHORT = 15 + 2, BELOW = 15 + 12 + 2;
  struct width_case {
    std::size_t columns;
    std::size_t text_column;  // where the labels start: after the logo, or 0 under it
    const char* uarch_label;
    std::size_t lines;
  };
  const width_case cases[] = {
      {AMD_LONG + text, AMD_LONG, "Microarchitecture:", BESIDE_LONG},
      {AMD_LONG + text - 1, AMD_SHORT, "Microarchitecture:", BESIDE_SHORT},
      {AMD_SHORT + text, AMD_SHORT, "Microarchitecture:", BESIDE_SHORT},
      {AMD_SHORT + text - 1, AMD_SHORT, "uArch:", BESIDE_SHORT},
      // Sixteen columns for the values beside the short logo: six values take
      // one more line each, 18 field lines beside the logo's 15 rows.
      {AMD_SHORT + SHORT_VALUES + 16, AMD_SHORT, "uArch:", 18 + 2},
      // One fewer: the fields go under the logo, with the long labels while the
      // widest line fits the terminal with them.
      {AMD_SHORT + SHORT_VALUES + 15, 0, "Microarchitecture:", BELOW},
      {text, 0, "Microarchitecture:", BELOW},
      {text - 1, 0, "uArch:", BELOW},
  };
  for (const width_case& c : cases) {
    const report r = print(amd_cpu(), static_cast<int32_t>(c.columns));
    EXPECT_NE(line_with(r, c.text_column, c.uarch_label), "") << c.columns;
    EXPECT_NE(line_with(r, c.text_column, "Name:"), "") << c.columns;
    EXPECT_EQ(r.lines.size(), c.lines) << c.columns;
    for (const std::string& line : r.lines)
      EXPECT_LE(line.size(), c.columns) << line;
  }
  // Short labels: the values move left to the end of "Peak Perf.:" plus one.
  const report narrow = print(amd_cpu(), static_cast<int32_t>(AMD_SHORT + text - 1));
  EXPECT_EQ(line_with(narrow, AMD_SHORT, "uArch:").substr(AMD_SHORT), "uArch:      Zen 2");
  // Wrapped beside the logo: the rest of the name under its first character.
  const report wrapped = print(amd_cpu(), static_cast<int32_t>(AMD_SHORT + SHORT_VALUES + 16));
  const auto name = std::find_if(wrapped.lines.begin(), wrapped.lines.end(), [](const auto& l) {
    return l.size() > AMD_SHORT && l.compare(AMD_SHORT, 5, "Name:") == 0;
  });
  ASSERT_NE(name, wrapped.lines.end());
  ASSERT_NE(name + 1, wrapped.lines.end());
  EXPECT_EQ(name->substr(AMD_SHORT), "Name:       AMD Test 8-Core");
  EXPECT_EQ((name + 1)->substr(AMD_SHORT), "            Processor");
}

TEST(PrintReport, RocketLakeGetsTheNewerIntelLogo) {
  cpu_record cpu = amd_cpu();
  cpu.vendor = VENDOR_INTEL;
  cpu.name = "Intel Test";
  for (const auto& [code, width] :
       {std::pair{UA_ROCKET_LAKE, 57u}, std::pair{UA_COMET_LAKE, 62u}}) {
    cpu.uarch.code = code;
    const report r = print(cpu, std::nullopt);
    EXPECT_EQ(r.lines.size(), (width == 57u ? 14u : 19u) + 2) << width;
    EXPECT_EQ(labels_of(r, width).front(), "Name:") << width;
  }
}

// Every AArch64 processor: the arm lettering, long where it fits, in the arm
// scheme's colours unless --color names others.
TEST(PrintReport, ArmProcessorGetsTheArmLogoInItsColours) {
  cpu_record record = amd_cpu();
  record.name = "Arm Test";
  machine_facts cpu = x86_facts_of(record);
  cpu.logo = logo_family::arm;
  constexpr std::size_t ARM_LONG = 58, ARM_SHORT = 39;
  const report wide = print(cpu, std::nullopt);
  EXPECT_EQ(wide.lines.size(), 14u + 2);
  EXPECT_EQ(labels_of(wide, ARM_LONG).front(), "Name:");
  const std::size_t text = widest_text(wide, ARM_LONG);
  const report narrow = print(cpu, static_cast<int32_t>(ARM_LONG + text - 1));
  EXPECT_EQ(narrow.lines.size(), 12u + 2);  // the fields are taller than the short logo
  EXPECT_EQ(labels_of(narrow, ARM_SHORT).front(), "Name:");

  fake_machine m;
  m.options().escape_processing = true;
  m.install();
  stream_capture own;
  print_report(cpu, options(STYLE_FANCY, std::nullopt));
  EXPECT_NE(own.out().find("\x1b[48;2;000;145;189m \x1b[m"), std::string::npos);
  EXPECT_NE(own.out().find("\x1b[1m\x1b[38;2;240;240;240mName:\x1b[m"), std::string::npos);
  stream_capture given;
  print_report(cpu, options(STYLE_FANCY, color_scheme{{{5, 10, 200}}}));
  EXPECT_NE(given.out().find("\x1b[48;2;005;010;200m \x1b[m"), std::string::npos);
  EXPECT_EQ(given.out().find("145;189"), std::string::npos);
}

// The report as print_report draws it, with the logo of a maker's family in
// place of the vendor's.
report print_with_family(const cpu_record& cpu, logo_family family, int32_t columns,
                         art_style style) {
  fake_machine m;
  m.options().terminal = terminal_size{columns, 40};
  m.options().escape_processing = true;
  m.install();
  stream_capture cap;
  machine_facts facts = x86_facts_of(cpu);
  facts.logo = family;
  EXPECT_TRUE(print_report(facts, options(style, std::nullopt)));
  return {lines_of(cap.out()), cap.err()};
}

// A maker's logo takes the place of the vendor's like any other: at 80 columns
// the short one beside the fields, at 60 and 40 above
// them, its rows cut at the edge and the fields from column 0.
TEST(PrintReport, MakerLogoBesideTheFieldsAt80AndAboveThemAt60And40) {
  const cpu_record cpu = amd_cpu();
  const std::vector<std::string> rows = legacy_logo_rows(LOGO_RISCV_SHORT);
  const std::size_t width = rows.front().size();

  const report wide = print_with_family(cpu, logo_family::riscv, 80, STYLE_LEGACY);
  EXPECT_EQ(wide.err, "");
  ASSERT_EQ(wide.lines.size(), 12u + 2);  // twelve fields beside ten rows of art
  for (std::size_t r = 0; r < rows.size(); ++r)
    EXPECT_EQ(wide.lines[2 + r].substr(0, width), rows[r]) << r;
  EXPECT_EQ(labels_of(wide, width).front(), "Name:");
  // Its 36 columns and the 44 of the widest line fill the 80: the long labels.
  EXPECT_EQ(line_with(wide, width, "Microarchitecture:").substr(width), "Microarchitecture: Zen 2");
  for (const std::string& line : wide.lines)
    EXPECT_LE(line.size(), 80u) << line;

  for (const int32_t columns : {60, 40}) {
    SCOPED_TRACE(columns);
    const report narrow = print_with_family(cpu, logo_family::riscv, columns, STYLE_LEGACY);
    ASSERT_GT(narrow.lines.size(), rows.size() + 12);
    for (std::size_t r = 0; r < rows.size(); ++r)
      EXPECT_EQ(narrow.lines[1 + r], rows[r].substr(0, static_cast<std::size_t>(columns))) << r;
    EXPECT_EQ(narrow.lines[1 + rows.size()].rfind("Name:", 0), 0u);
    for (const std::string& line : narrow.lines)
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
  }
}

// In the fancy style the long RISC-V lettering paints blue cells and gold ones,
// the labels and values in the arm scheme's colours.
TEST(PrintReport, MakerLogoInItsOwnColoursInTheFancyStyle) {
  const cpu_record cpu = amd_cpu();
  const report fancy = print_with_family(cpu, logo_family::riscv, 200, STYLE_FANCY);
  std::string out;
  for (const std::string& line : fancy.lines)
    out += line + "\n";
  EXPECT_NE(out.find("\x1b[48;2;040;050;120m \x1b[m"), std::string::npos);
  EXPECT_NE(out.find("\x1b[48;2;253;181;021m \x1b[m"), std::string::npos);
  EXPECT_NE(out.find("\x1b[1m\x1b[38;2;240;240;240mName:\x1b[m"), std::string::npos);
  EXPECT_NE(out.find("\x1b[1m\x1b[38;2;000;145;189mZen 2\x1b[m"), std::string::npos);
}

TEST(PrintReport, UnknownTerminalSizeLaysOutFor1024ColumnsAfterAWarning) {
  const report quiet = print(amd_cpu(), std::nullopt);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.lines.size(), 21u);  // the long logo
  const report verbose = [] {
    const test::verbose_scope verbose_mode;
    return print(amd_cpu(), std::nullopt);
  }();
  EXPECT_EQ(verbose.err, "[WARNING]: get_terminal_size: ioctl TIOCGWINSZ failed\n");
}

TEST(PrintReport, LegacyHoldsNoEscapeAndFancyDoes) {
  fake_machine m;
  m.options().escape_processing = true;
  m.install();
  cpu_record cpu = amd_cpu();
  stream_capture legacy;
  print_report(cpu, options(STYLE_LEGACY, color_scheme{}));
  EXPECT_EQ(legacy.out().find('\x1b'), std::string::npos);
  for (char c : legacy.out())
    EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << int{c};
  stream_capture fancy;
  print_report(cpu, options(STYLE_FANCY, std::nullopt));
  EXPECT_NE(fancy.out().find("\x1b[42;1m \x1b[m"), std::string::npos);
  EXPECT_NE(fancy.out().find("\x1b[37;1mName:\x1b[m"), std::string::npos);
}

}  // namespace
}  // namespace wafertop
