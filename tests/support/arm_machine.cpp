/*
 * Builds the text of a made-up machine line by line and stores it in a temporary file that a
 * replayed program can open. The helpers append to the system lines or to one processor's block,
 * text() joins both under their headings, and dump_file owns the file. Blocks have to exist before
 * every_cpu_file() is called, because it loops over those present and creates none.
 */
#include "support/arm_machine.hpp"

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace wafertop::test {

std::string arm_machine::text() const {
  // The architecture named here is fixed, whatever the tests themselves are built for.
  std::string t =
      "wafertop v0.99 (Linux aarch64 build)\nMade-up machine\n\n"
      "  register or file                     value\n" +
      std::string(65, '-') + "\nsystem:\n";
  for (const std::string& line : system)
    t += line + "\n";
  for (std::size_t n = 0; n < cpus.size(); ++n) {
    t += "CPU " + std::to_string(n) + ":\n";
    for (const std::string& line : cpus[n])
      t += line + "\n";
  }
  return t;
}

void arm_machine::system_file(const std::string& path, const std::string& escaped) {
  system.push_back("  file " + path + ": " + escaped);
}

void arm_machine::cpu_file(std::size_t n, const std::string& relative, const std::string& escaped) {
  // Naming block 3 first also creates blocks 0 to 2, empty, and text() then prints their headings
  // too.
  if (cpus.size() <= n) cpus.resize(n + 1);
  cpus[n].push_back("  file /sys/devices/system/cpu/cpu" + std::to_string(n) + "/" + relative +
                    ": " + escaped);
}

void arm_machine::every_cpu_file(const std::string& relative, const std::string& escaped) {
  for (std::size_t n = 0; n < cpus.size(); ++n) {
    std::string content = escaped;
    // Each search starts again from the front; the loop ends because the digits put in never
    // contain "%K".
    for (std::size_t at; (at = content.find("%K")) != std::string::npos;)
      content.replace(at, 2, std::to_string(n));
    cpu_file(n, relative, content);
  }
}

void arm_machine::drop_lines(const std::string& text) {
  const auto drop = [&text](std::vector<std::string>& lines) {
    std::erase_if(lines,
                  [&text](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  drop(system);
  // A block that loses all its lines stays in the list, so later blocks keep their numbers.
  for (auto& block : cpus)
    drop(block);
}

std::string midr_file_text(uint64_t midr) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(midr));
  return text;
}

arm_machine uniform_arm_machine(std::size_t n, uint32_t midr, uint32_t max_khz) {
  arm_machine m;
  m.cpus.resize(n);
  const std::string all = n == 1 ? "0" : "0-" + std::to_string(n - 1);
  m.every_cpu_file("regs/identification/midr_el1", midr_file_text(midr));
  if (max_khz != 0) m.every_cpu_file("cpufreq/cpuinfo_max_freq", std::to_string(max_khz));
  m.every_cpu_file("topology/package_cpus_list", all);
  m.every_cpu_file("topology/thread_siblings_list", "%K");
  const struct {
    const char* level;
    const char* type;
    const char* size;
    bool shared;
  } caches[] = {{"1", "Data", "64K", false},
                {"1", "Instruction", "64K", false},
                {"2", "Unified", "1024K", false},
                {"3", "Unified", "32768K", true}};
  for (std::size_t j = 0; j < std::size(caches); ++j) {
    const std::string dir = "cache/index" + std::to_string(j) + "/";
    m.every_cpu_file(dir + "level", caches[j].level);
    m.every_cpu_file(dir + "type", caches[j].type);
    m.every_cpu_file(dir + "size", caches[j].size);
    // With n = 4, block 2 lists "2" for its L2 and "0-3" for the L3.
    m.every_cpu_file(dir + "shared_cpu_list", caches[j].shared ? all : "%K");
  }
  return m;
}

dump_file::dump_file(const std::string& text) {
  static std::atomic<unsigned> serial{0};
  // The process id keeps parallel test processes apart, the serial number several dumps within one
  // process.
  path_ = (std::filesystem::temp_directory_path() /
           ("wafertop-arm-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".dump"))
              .string();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // anyone asks for its path.
  std::ofstream(path_, std::ios::binary) << text;
}

dump_file::~dump_file() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove(path_, ec);
}

}  // namespace wafertop::test
