/*
 * Turns a dump file into the current platform; a dump that fails to parse records a test failure
 * and leaves an empty machine installed.
 */
#include "support/dump_platform.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/dump_reader.hpp"
#include "support/text.hpp"

namespace wafertop::test {

table_platform& install_dump(const std::string& path) {
  std::string error;
  std::optional<recorded_machine> dump = parse_dump(read_file(path), error);
  EXPECT_TRUE(dump) << error;
  auto platform = std::make_unique<table_platform>(std::move(dump).value_or(recorded_machine{}));
  // Taken before the move, which leaves the pointer null.
  table_platform& installed = *platform;
  install_platform(std::move(platform));
  return installed;
}

}  // namespace wafertop::test
