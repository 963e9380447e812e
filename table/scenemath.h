#pragma once
// A software matrix stack for the table scene. The scene decides every
// transform in plain arithmetic so the decisions can be checked without a
// GL context; the GL layer loads the finished matrices. Matrices are
// column-major like OpenGL's: m[12..14] is the translation.
#include <array>
#include <cstddef>
#include <cstdint>

struct TMat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static TMat4 identity() { return {}; }
  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

  // this := this * other, as glMultMatrix does.
  TMat4& mul(const TMat4& other);
  TMat4& translate(float x, float y, float z);
  // Degrees about the axis (x, y, z), as glRotatef.
  TMat4& rotate(float degrees, float x, float y, float z);
  TMat4& scale(float x, float y, float z);

  struct Vec3 {
    float x = 0, y = 0, z = 0;
  };
  Vec3 apply(float x, float y, float z) const;       // point
  Vec3 applyDir(float x, float y, float z) const;    // direction (no translation)
  Vec3 applyInverseRotation(float x, float y, float z) const;  // transpose of the 3x3 part
};

TMat4 perspective(float fovyDegrees, float aspect, float zNear, float zFar);
// Projects a point to window pixels (origin bottom left) of a width x height viewport.
bool projectToWindow(const TMat4& projection, const TMat4& modelview, float x, float y, float z, int width,
                     int height, float& wx, float& wy, float& depth);
