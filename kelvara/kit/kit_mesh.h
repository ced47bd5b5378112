#pragma once
// The kit stacked as the glued model: card k's pieces, less their alignment holes, extruded from
// (k - 1) x thickness to k x thickness, as one closed triangle mesh in millimetres (x right, y up
// as the card is seen from above, z up). Faces between layers are the part of card k that card
// k + 1 leaves uncovered (facing up) and the part of card k + 1 over a hole of card k (facing
// down), so touching layers share their edges and the surface is closed.

#include "kit/cut_kit.h"

#include <string>
#include <vector>

namespace kelvara::kit {

struct Vertex3 {
    double x = 0, y = 0, z = 0;
};

// Anticlockwise seen from outside the solid.
struct Triangle {
    Vertex3 a, b, c;
};

// The mesh; error says what the polygon library could not do (the mesh is not to be used then).
std::vector<Triangle> StackMesh(const Kit &kit, double thicknessMm, std::string &error);

// Binary STL: an 80-byte header, the count, and each triangle with its normal.
std::string StlBinary(const std::vector<Triangle> &triangles, const std::string &header);

} // namespace kelvara::kit
