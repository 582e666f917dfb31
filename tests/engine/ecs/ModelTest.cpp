// The framework against a plain model of its rules, over many seeded streams of operations
// (fuzz/EcsFuzz.cpp runs the same checker on streams the fuzzer finds).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ModelCheck.h"

TEST(Model, ManyStreamsOfOperationsKeepTheFrameworkInStepWithItsRules) {
    std::mt19937 random(20261224);
    for (int stream = 0; stream < 200; ++stream) {
        std::vector<uint8_t> bytes(1 + 3 * 250);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        try {
            EcsModel::Check(bytes.data(), bytes.size());
        } catch (const EcsModel::ModelMismatch& mismatch) {
            FAIL() << "stream " << stream << ", " << mismatch.what();
        }
    }
}
