/*
 * Checks the JSON output, starting with the parser that later tests use to read it back. Those
 * tests take a hand-filled CPU record, turn it into facts and a report model, and render that. One
 * test compares the whole text, which fixes member order and spacing; others parse the result and
 * look at single members, so a parser that accepted bad input would weaken them.
 */
#include "report/json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arch/x86/cpu_record.hpp"
#include "arch/x86/x86_facts.hpp"
#include "support/json.hpp"

namespace wafertop {
namespace {

using test::json_value;
using test::parse_json;

// The parser the tests rely on takes what JSON allows and nothing else.
TEST(JsonParser, AcceptsJsonAndRejectsTheRest) {
  const std::optional<json_value> v = parse_json(
      " {\"a\": [1, -0.5e+3, true, false, null], \"b\": {\"c\": "
      "\"\\u00e9\\ud83d\\ude00\\\"\\\\\\/\\n\"}} ");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->member_names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ((*v)["a"].items.size(), 5u);
  EXPECT_EQ((*v)["a"].items[0].integer(), 1);
  // The number equals -500, yet integer() gives no value for it because it is written with a
  // fraction and an exponent.
  EXPECT_EQ((*v)["a"].items[1].integer(), std::nullopt);
  EXPECT_TRUE((*v)["a"].items[4].is_null());
  EXPECT_EQ((*v)["b"]["c"].text, "\xc3\xa9\xf0\x9f\x98\x80\"\\/\n");
  // Besides plain syntax errors, the list holds a repeated member name, a raw newline inside a
  // string, each half of a surrogate pair on its own, and a second value after the first.
  // Rejecting repeated names means that a renderer writing a member twice fails the tests that
  // parse its output.
  for (const char* bad : {"", "{", "{\"a\": 1,}", "[1,]", "{\"a\": 1, \"a\": 2}", "01", "1.", "-",
                          "1e", "\"a\nb\"", "\"\\x\"", "\"\\ud800\"", "\"\\udc00\"", "nul", "{} {}",
                          "[1 2]", "{\"a\" 1}", "'a'", "\"abc"}) {
    std::string error;
    EXPECT_FALSE(parse_json(bad, &error).has_value()) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// Every byte a text can hold comes back as itself (bytes above 0x7F as the
// code point of the same number), and the object stays printable ASCII.
TEST(JsonString, EveryByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b)
    all += static_cast<char>(b);
  const std::string quoted = json_string(all);
  // A raw byte above 0x7F fails whether char is signed or not: it is either negative, and so below
  // 0x20, or greater than 0x7E.
  for (const char c : quoted)
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << int{c};
  const std::optional<json_value> back = parse_json(quoted);
  ASSERT_TRUE(back.has_value());
  std::string want;
  for (int b = 1; b < 256; ++b) {
    if (b < 0x80) {
      want += static_cast<char>(b);
    } else {
      // Code points 0x80 to 0xFF take two bytes in UTF-8. For 0xE9, the top bits give 0xC0 | 3 =
      // 0xC3 and the low six give 0x80 | 0x29 = 0xA9.
      want += static_cast<char>(0xC0 | (b >> 6));
      want += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  EXPECT_EQ(back->text, want);
  EXPECT_EQ(json_string("a\"b\\c\x1b"), "\"a\\\"b\\\\c\\u001b\"");
}

// The baseline that the rendering tests share. It is returned by value, so a test can overwrite
// fields without affecting another. Core types stay empty here, which is why the rendered object
// has no "core_types" member.
cpu_record amd_cpu() {
  cpu_record cpu;
  cpu.vendor = VENDOR_AMD;
  cpu.name = "AMD Ryzen 9 7900X 12-Core Processor";
  cpu.signature = 0x00A60F12;
  cpu.uarch = {UA_ZEN3, "Zen 4", 5};
  // Only the maximum, 5600, and its source reach the JSON; the base of 4700 has no member there.
  cpu.frequency = {4700, 5600, FREQUENCY_CPUID, {}};
  cpu.topology.sockets = 1;
  cpu.topology.physical_cores = 12;
  cpu.topology.logical_cores = 24;
  cpu.topology.smt_supported = 2;
  cpu.topology.smt_available = 2;
  cpu.cach.L1i = {32 * 1024, 12, true};
  cpu.cach.L1d = {32 * 1024, 12, true};
  cpu.cach.L2 = {1024 * 1024, 12, true};
  cpu.cach.L3 = {32 * 1024 * 1024, 2, true};
  cpu.features = {true, true, true, true, true, false};
  cpu.peak_flops = 1228800000000;
  return cpu;
}

// Changes to the record must be made before this call, and changes to the facts on the model it
// returns.
report_model model_of(const cpu_record& cpu) {
  return build_report_model(x86_facts_of(cpu), display_options{});
}

// The object, member by member, in the documented order.
TEST(RenderJson, TheDocumentedObject) {
  // Any change to a member, its place, the spacing or the version string must be repeated here. A
  // missing hypervisor is written as null rather than left out.
  EXPECT_EQ(render_json(model_of(amd_cpu())),
            "{\"version\": \"0.99\", \"architecture\": \"x86_64\", \"vendor\": \"AMD\", "
            "\"name\": \"AMD Ryzen 9 7900X 12-Core Processor\", "
            "\"short_name\": \"AMD Ryzen 9 7900X 12-Core Processor\", "
            "\"signature\": {\"raw\": \"0x00A60F12\", \"family\": 25, \"model\": 97, "
            "\"stepping\": 2}, "
            "\"microarchitecture\": \"Zen 4\", \"process_nm\": 5, \"hypervisor\": null, "
            "\"max_frequency_mhz\": 5600, \"max_frequency_source\": \"cpuid\", \"sockets\": 1, "
            "\"cores\": 12, \"threads\": 24, "
            "\"cores_per_socket\": 12, \"threads_per_socket\": 24, "
            "\"smt\": {\"supported\": true, \"enabled\": true}, "
            "\"caches\": {\"l1i\": [{\"size_bytes\": 32768, \"count\": 12}], "
            "\"l1d\": [{\"size_bytes\": 32768, \"count\": 12}], "
            "\"l2\": [{\"size_bytes\": 1048576, \"count\": 12}], "
            "\"l3\": [{\"size_bytes\": 33554432, \"count\": 2}]}, "
            "\"avx\": [\"AVX\", \"AVX2\", \"AVX512\"], \"fma\": [\"FMA3\"], "
            "\"peak_flops\": 1228800000000}");
}

// Family and model as displayed: EF added for family 15 only, EM for 6 and 15.
TEST(RenderJson, SignatureFields) {
  struct signature_case {
    uint32_t eax;
    uint32_t family, model, stepping;
  };
  // The first row has family 6, so the extended model counts: 9 and 0xE give 0x9E = 158. In the
  // third, family 15 adds the extended family 0x0A to make 25, and the model is 0x61 = 97. The
  // widest extended family gives 15 + 255 = 270.
  const signature_case cases[] = {
      {0x000906EA, 6, 158, 10},  // i7-8700K
      {0x00040F33, 15, 67, 3},   // Athlon 64 X2
      {0x00A60F12, 25, 97, 2},   // Ryzen 9 7900X
      {0x00000543, 5, 4, 3},     // no extended fields for family 5
      {0x0FF50F00, 270, 80, 0},  // extended family at its widest
      {0x00000000, 0, 0, 0},
  };
  for (const signature_case& c : cases) {
    const signature_facts s = signature_facts_of(c.eax);
    EXPECT_EQ(s.raw, c.eax);
    EXPECT_EQ(s.family, c.family) << std::hex << c.eax;
    EXPECT_EQ(s.model, c.model) << std::hex << c.eax;
    EXPECT_EQ(s.stepping, c.stepping) << std::hex << c.eax;
  }
}

// Facts the record lacks are null, levels it lacks absent, and core types and
// several sizes per level appear once the facts hold them.
TEST(RenderJson, UnknownsAbsentLevelsCoreTypesAndSeveralSizes) {
  cpu_record cpu = amd_cpu();
  cpu.uarch = {};
  cpu.frequency = {};
  cpu.peak_flops = -1;
  // An empty level loses its member altogether, unlike the unknown scalars above, which stay in
  // the object as null.
  cpu.cach.L3 = {};
  cpu.hypervisor = {true, "KVM", 0};
  cpu.topology.core_types = {{CORE_PERFORMANCE, 8, 16},
                             {CORE_EFFICIENCY, 8, 8},
                             {CORE_LOW_POWER, 2, 2},
                             {CORE_UNKNOWN, 1, 1}};
  report_model model = model_of(cpu);
  // The record gives L2 a single size, so two sizes are put straight into the facts, after the
  // model is built and before it is rendered. Index 2 is the level written as "l2".
  model.facts.caches[2].entries = {{1310720, 8}, {2097152, 2}};
  const std::optional<json_value> v = parse_json(render_json(model));
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE((*v)["microarchitecture"].is_null());
  EXPECT_TRUE((*v)["process_nm"].is_null());
  EXPECT_TRUE((*v)["max_frequency_mhz"].is_null());
  EXPECT_TRUE((*v)["max_frequency_source"].is_null());
  EXPECT_TRUE((*v)["peak_flops"].is_null());
  EXPECT_EQ((*v)["hypervisor"].text, "KVM");
  EXPECT_EQ((*v)["caches"].member_names(), (std::vector<std::string>{"l1i", "l1d", "l2"}));
  ASSERT_EQ((*v)["caches"]["l2"].items.size(), 2u);
  EXPECT_EQ((*v)["caches"]["l2"].items[1]["size_bytes"].integer(), 2097152);
  EXPECT_EQ((*v)["caches"]["l2"].items[1]["count"].integer(), 2);
  const json_value& types = (*v)["core_types"];
  ASSERT_EQ(types.items.size(), 4u);
  EXPECT_EQ(types.items[0]["type"].text, "P");
  EXPECT_EQ(types.items[1]["type"].text, "E");
  EXPECT_EQ(types.items[1]["threads"].integer(), 8);
  EXPECT_EQ(types.items[2]["type"].text, "LP-E");
  EXPECT_EQ(types.items[3]["type"].text, "unknown");
  // One kind of core only: no member at all.
  EXPECT_EQ(parse_json(render_json(model_of(amd_cpu())))->find("core_types"), nullptr);
}

// The source follows the value it names, and a source without a value is null.
TEST(RenderJson, MaxFrequencySource) {
  // The last row keeps a source beside an unknown frequency of -1, and the source must still come
  // out as null.
  const struct {
    int32_t mhz;
    frequency_source source;
    const char* name;  // nullptr: null
  } cases[] = {
      {5600, FREQUENCY_CPUID, "cpuid"},
      {5100, FREQUENCY_OS, "os"},
      {3650, FREQUENCY_MEASURED, "measured"},
      {-1, FREQUENCY_MEASURED, nullptr},
  };
  for (const auto& c : cases) {
    cpu_record cpu = amd_cpu();
    cpu.frequency = {4700, c.mhz, c.source, {}};
    const std::optional<json_value> v = parse_json(render_json(model_of(cpu)));
    ASSERT_TRUE(v.has_value());
    // Counting from zero, "version" is 0 and "max_frequency_mhz" is 9, so a member added anywhere
    // before this one shifts the index.
    EXPECT_EQ(v->member_names()[10], "max_frequency_source");
    const json_value& source = (*v)["max_frequency_source"];
    if (c.name == nullptr) {
      EXPECT_TRUE(source.is_null());
    } else {
      EXPECT_EQ(source.text, c.name);
    }
  }
}

}  // namespace
}  // namespace wafertop
