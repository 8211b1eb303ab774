// The fast road's table: 2^(j/32) / sqrt(2 pi) for j = 0 .. 31 as a pair of
// doubles, where sqrt(2 pi) is the extended square root of the extended 2 pi
// that the density divides by. Folding the division into the table leaves
// the lanes one product with the table where the extended road divides. The
// two parts are two arrays, so that a lane's index addresses each directly.
// Computed exactly by tools/gen_tables.py.
#pragma once

namespace deviation_rank {

namespace fast_road {

// clang-format off
// BEGIN GENERATED density_table (tools/gen_tables.py)
// The nearest doubles.
inline constexpr double kScaledExp2High[32] = {
    0x1.9884533d43651p-2,
    0x1.a17656095254ap-2,
    0x1.aa9a7de112a90p-2,
    0x1.b3f1e3dcc279bp-2,
    0x1.bd7da73c593e6p-2,
    0x1.c73eed8a08cccp-2,
    0x1.d136e2bd7fc06p-2,
    0x1.db66b95ff189fp-2,
    0x1.e5cfaab0e879ap-2,
    0x1.f072f6cbe6306p-2,
    0x1.fb51e4ced6fe0p-2,
    0x1.0336e180ae64cp-1,
    0x1.08e3f37e7b1e4p-1,
    0x1.0eb0d6eb03821p-1,
    0x1.149e3e22e30aep-1,
    0x1.1aacdf6a8b7fep-1,
    0x1.20dd750429b6dp-1,
    0x1.2730bd46050fep-1,
    0x1.2da77ab15c5c6p-1,
    0x1.34427409c2ef0p-1,
    0x1.3b02746d00a35p-1,
    0x1.41e84b6b77bbfp-1,
    0x1.48f4cd2113849p-1,
    0x1.5028d24ec2b73p-1,
    0x1.5785387480b39p-1,
    0x1.5f0ae1ebf0a9ap-1,
    0x1.66bab6038de94p-1,
    0x1.6e95a11a749b4p-1,
    0x1.769c94bcc6397p-1,
    0x1.7ed087c0ad302p-1,
    0x1.873276640323ep-1,
    0x1.8fc3626a9d6bfp-1,
};
// The rest, rounded to double.
inline constexpr double kScaledExp2Low[32] = {
    -0x1.cbeaa324a0859p-56,
    -0x1.c6b3f5c289641p-56,
    0x1.4e8f7f408bf16p-56,
    -0x1.2fbcf83a6cd47p-56,
    -0x1.a1a74250e4333p-59,
    -0x1.1f5dacad3be50p-61,
    -0x1.143894129b794p-57,
    0x1.7e73a1f650490p-58,
    -0x1.946f0174b9641p-56,
    -0x1.5945395b66fa5p-60,
    0x1.ec76ce1d6316bp-56,
    0x1.78a3aaa2519d3p-55,
    0x1.e667b55fdf1dep-58,
    0x1.1967e97195c73p-56,
    -0x1.fd4b8c8b49034p-57,
    0x1.99d001f7fcdf1p-55,
    0x1.1a6d655b39f41p-57,
    -0x1.d688ea6f3800cp-55,
    0x1.cd64a97e9b973p-57,
    -0x1.bdd1c8c32bbe7p-58,
    0x1.8df1de7f2b8b0p-57,
    0x1.0e5545c6ba94ep-61,
    0x1.0af4364c8a83fp-55,
    0x1.958dc93f92955p-55,
    -0x1.568e0133e3d14p-58,
    -0x1.34365ce2fed65p-55,
    0x1.3a5a0f202b975p-56,
    -0x1.d114bb5e61482p-55,
    -0x1.059f2c7b5c3dbp-56,
    0x1.5d2df24d82648p-55,
    0x1.e0912e08da473p-56,
    -0x1.3f28a09c9c31ep-56,
};
// END GENERATED density_table
// clang-format on

}  // namespace fast_road

}  // namespace deviation_rank
