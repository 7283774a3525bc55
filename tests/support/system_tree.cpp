/*
 * Builds a throwaway directory that stands in for "/" and answers a platform's file reads from it.
 * A test fills the tree through file() and cpu_file(), whose returned reference lets calls be
 * chained, then gives it to a tree_platform. The platform copies the root's path alone, so the
 * tree must outlive the reads.
 */
#include "support/system_tree.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/linux_system_file.hpp"

namespace wafertop::test {

namespace fs = std::filesystem;

// Must run inside a test, because current_test_info() is null elsewhere.
system_tree::system_tree()
    : root_(fs::temp_directory_path() /
            ("wafertop-tree-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
  fs::remove_all(root_);
  fs::create_directories(root_);
}

system_tree::~system_tree() {
  fs::remove_all(root_);
}

system_tree& system_tree::file(const std::string& path, const std::string& bytes) {
  // The leading '/' is dropped because joining an absolute path would replace root_ altogether.
  const fs::path at = root_ / path.substr(1);
  fs::create_directories(at.parent_path());
  std::ofstream(at, std::ios::binary) << bytes;
  return *this;
}

system_tree& system_tree::cpu_file(std::size_t cpu, const std::string& relative,
                                   const std::string& text) {
  return file("/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/" + relative, text + "\n");
}

tree_platform::tree_platform(const system_tree& tree, std::vector<std::size_t> cpus)
    : root_(tree.root()), cpus_(std::move(cpus)) {}

std::optional<std::string> tree_platform::read_system_file(std::string_view path) {
  files_read.emplace_back(path);
  return read_system_file_under(root_, path);
}

std::optional<std::size_t> tree_platform::system_cpu_id(int32_t i) {
  // With cpus_ {4, 6}, processor 1 is CPU 6 and processor 2 has none.
  if (i < 0 || static_cast<std::size_t>(i) >= cpus_.size()) return std::nullopt;
  return cpus_[static_cast<std::size_t>(i)];
}

}  // namespace wafertop::test
