#include <gtest/gtest.h>

#include "arch/x86/cpuid.hpp"
#include "probe/binding.hpp"
#include "support/fake_machine.hpp"

namespace wafertop {
namespace {

TEST(CpuidGateway, EachQueryExecutesOncePerBinding) {
  test::fake_machine m(2);
  m.on(0, 1, 0, {0x10, 0, 0, 0}).on(1, 1, 0, {0x11, 0, 0, 0});
  auto& p = m.install();
  EXPECT_EQ(cpuid_query(1, 0).eax, 0x10u);
  EXPECT_EQ(cpuid_query(1, 0).eax, 0x10u);
  EXPECT_EQ(cpuid_query(1, 1).eax, 0u);  // another subleaf is another question
  EXPECT_EQ(p.cpuid_count(), 2u);
  ASSERT_TRUE(bind_to_processor(1));
  EXPECT_EQ(cpuid_query(1, 0).eax, 0x11u);  // the new processor answers
  EXPECT_EQ(p.cpuid_count(), 3u);
  test::fake_machine().install();  // a new platform forgets the old answers
  EXPECT_EQ(cpuid_query(1, 0).eax, 0u);
}

}  // namespace
}  // namespace wafertop
