#include "raster/Matrix3D.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

SPOINT3D Apply(const Matrix3D& m, SPOINT3D p) {
    SPOINT3D out;
    m.apply(&out, p);
    return out;
}

TEST(Matrix3DTest, AgreesWithThe2DMatrixItComesFrom) {
    MATRIX m{0x20000, 0x8000, -0x4000, 0x18000, 300, -40};
    const Matrix3D m3(m);
    for (SPOINT p : {SPOINT{0, 0}, SPOINT{100, 200}, SPOINT{-64, 32}}) {
        SPOINT expected;
        MatrixTransformPoint(&m, &p, &expected);
        const SPOINT3D got = Apply(m3, SPOINT3D{p.x, p.y, 0});
        EXPECT_NEAR(got.x, expected.x, 1);
        EXPECT_NEAR(got.y, expected.y, 1);
        EXPECT_EQ(got.z, 0);
    }
}

TEST(Matrix3DTest, MulLeftAppliesAfterAndMulRightBefore) {
    Matrix3D scale;
    scale.m[0][0] = 2;
    Matrix3D move;
    move.m[3][0] = 10;

    Matrix3D after = scale;
    after.mulLeft(move); // scale, then move
    EXPECT_EQ(Apply(after, SPOINT3D{5, 0, 0}).x, 20);

    Matrix3D before = scale;
    before.mulRight(move); // move, then scale
    EXPECT_EQ(Apply(before, SPOINT3D{5, 0, 0}).x, 30);
}

TEST(Matrix3DTest, InvertUndoesAndRefusesSingularMatrices) {
    Matrix3D m;
    InitialMatrix3D(&m, 100, -50, 25, 30, 45, 60, nullptr);
    Matrix3D inverse = m;
    ASSERT_TRUE(inverse.invert());
    const SPOINT3D p{1000, -2000, 300};
    const SPOINT3D back = Apply(inverse, Apply(m, p));
    EXPECT_NEAR(back.x, p.x, 2);
    EXPECT_NEAR(back.y, p.y, 2);
    EXPECT_NEAR(back.z, p.z, 2);

    Matrix3D singular;
    singular.m[1][1] = 0;
    const Matrix3D kept = singular;
    EXPECT_FALSE(singular.invert());
    EXPECT_EQ(std::memcmp(kept.m, singular.m, sizeof kept.m), 0);
}

TEST(Matrix3DTest, InitialMatrixRotatesAboutTheCentreThenMoves) {
    Matrix3D identity;
    identity.init(1);
    EXPECT_TRUE(identity.isIdentity());
    Matrix3D m;
    InitialMatrix3D(&m, 0, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(m.isIdentity());

    const SPOINT3D center{100, 100, 0};
    InitialMatrix3D(&m, 5, 0, 0, 0, 0, 90, &center);
    const SPOINT3D fixed = Apply(m, center);
    EXPECT_NEAR(fixed.x, 105, 1) << "the centre stays put before the move";
    EXPECT_NEAR(fixed.y, 100, 1);
    const SPOINT3D turned = Apply(m, SPOINT3D{200, 100, 0});
    EXPECT_NEAR(turned.x, 105, 1);
    EXPECT_NEAR(turned.y, 200, 1) << "a quarter turn about z";
}

} // namespace
