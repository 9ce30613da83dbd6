#pragma once

#include "swf/records.h"

namespace standin {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Matrix&) const = default;

    void Apply(double x, double y, double& outX, double& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
    // this after inner: first inner, then this.
    Matrix Then(const Matrix& outer) const {
        Matrix m;
        m.a = outer.a * a + outer.c * b;
        m.b = outer.b * a + outer.d * b;
        m.c = outer.a * c + outer.c * d;
        m.d = outer.b * c + outer.d * d;
        m.tx = outer.a * tx + outer.c * ty + outer.tx;
        m.ty = outer.b * tx + outer.d * ty + outer.ty;
        return m;
    }
    // The matrix that undoes this one; the identity when this one has no inverse.
    Matrix Inverse() const {
        const double det = a * d - b * c;
        if (det == 0 || !(det == det)) return {};
        Matrix m;
        m.a = d / det;
        m.b = -b / det;
        m.c = -c / det;
        m.d = a / det;
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        return m;
    }
};

// The SWF MATRIX record; translation stays in twips. Leaves the reader byte aligned.
inline Matrix ReadAffine(vt::swf::BitReader& in) {
    const vt::swf::Matrix r = vt::swf::ReadMatrix(in);
    return {r.scaleX,
            r.rotateSkew0,
            r.rotateSkew1,
            r.scaleY,
            static_cast<double>(r.translateX),
            static_cast<double>(r.translateY)};
}

} // namespace standin
