// The unit tests' entry point: the floating-point unit is set as the
// program's entry point sets it, since exact results depend on it, and the
// settings are checked to be in force before any test runs.
#include <gtest/gtest.h>

#include "failure/floating_point_faults.h"
#include "platform/floating_point.h"

using namespace deviation_rank;

namespace {

class FloatingPointSettings : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(SetFloatingPointSettings());
    ASSERT_TRUE(platform::ExtendedPrecisionInForce());
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new FloatingPointSettings);
  return RUN_ALL_TESTS();
}
