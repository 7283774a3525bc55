// The tree's dependencies point one way: no folder of src/ includes a folder
// that includes it back, and the report renders the machine's facts without
// including any architecture, probe or platform header but the seam's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace wafertop {
namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(WAFERTOP_TEST_DATA_DIR) / ".." / ".." / "src";

// The folder of a path under src/: "arch/x86" for arch/x86/uarch/x.hpp too,
// "report" for report/logos/x.hpp; "" for a file at the top.
std::string folder_of(const std::string& relative) {
  const std::size_t slash = relative.find('/');
  if (slash == std::string::npos) return "";
  const std::string first = relative.substr(0, slash);
  if (first != "arch") return first;
  const std::size_t second = relative.find('/', slash + 1);
  return second == std::string::npos ? first : relative.substr(0, second);
}

// Each folder's includes of the project's headers, by the header's path.
std::map<std::string, std::set<std::string>> includes_by_folder() {
  std::map<std::string, std::set<std::string>> includes;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(SOURCE_ROOT)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".hpp") continue;
    const std::string folder = folder_of(fs::relative(e.path(), SOURCE_ROOT).generic_string());
    std::ifstream in(e.path());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("#include \"", 0) != 0) continue;
      const std::size_t end = line.find('"', 10);
      if (end != std::string::npos) includes[folder].insert(line.substr(10, end - 10));
    }
  }
  return includes;
}

TEST(SourceLayout, NoFolderIncludesAFolderThatIncludesItBack) {
  if (!fs::is_directory(SOURCE_ROOT)) GTEST_SKIP() << "no source tree at " << SOURCE_ROOT;
  std::map<std::string, std::set<std::string>> uses;
  for (const auto& [folder, headers] : includes_by_folder())
    for (const std::string& header : headers)
      if (const std::string used = folder_of(header); !used.empty() && used != folder)
        uses[folder].insert(used);
  ASSERT_FALSE(uses.empty());
  for (const auto& [folder, used] : uses)
    for (const std::string& other : used)
      EXPECT_EQ(uses[other].count(folder), 0u)
          << folder << " and " << other << " include each other";
}

TEST(SourceLayout, TheReportIncludesNoArchitectureProbeOrPlatformButTheSeam) {
  if (!fs::is_directory(SOURCE_ROOT)) GTEST_SKIP() << "no source tree at " << SOURCE_ROOT;
  const std::set<std::string> allowed_folders = {"report", "machine", "cli"};
  const std::map<std::string, std::set<std::string>> includes = includes_by_folder();
  ASSERT_EQ(includes.count("report"), 1u);
  for (const std::string& header : includes.at("report")) {
    const std::string folder = folder_of(header);
    if (folder.empty() || allowed_folders.count(folder) != 0) continue;
    EXPECT_EQ(header, "platform/platform.hpp") << "the report includes " << header;
  }
}

}  // namespace
}  // namespace wafertop
