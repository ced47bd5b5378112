#pragma once
// The elevations a card's smooth outlines are traced from: one sample per pixel of the range, in
// metres, and where each sample stands on the card. A NaN sample is below every level and its
// boundary runs half-way to its neighbours, as the pixel edges do: no map there, sea or no data.

#include "kit/kit_geometry.h"

#include <cmath>
#include <vector>

namespace kelvara::kit {

// Field coordinates (u, v), sample (i, j) standing at (i + 0.5, j + 0.5), to card millimetres.
struct FieldToCard {
    double xu = 1, xv = 0, x0 = 0;
    double yu = 0, yv = 1, y0 = 0;
    Point apply(double u, double v) const { return {xu * u + xv * v + x0, yu * u + yv * v + y0}; }
};

struct ElevationField {
    int width = 0;
    int height = 0;
    std::vector<float> values; // row by row; NaN where no level reaches
    FieldToCard toCard;

    float at(int i, int j) const
    {
        if (i < 0 || j < 0 || i >= width || j >= height) return NAN;
        return values[static_cast<size_t>(j) * width + i];
    }
};

// The rings bounding the samples at or above level: marching squares with linear interpolation
// between sample centres. Beyond the field's edge each edge sample goes on, so the rings reach half
// a sample past the field's frame (FieldFrame), where the kit cuts them off straight. A saddle is joined when the mean of its four samples is at or above the
// level, so a higher level's region never reaches outside a lower one's. Outer rings come out
// clockwise on screen (TwiceSignedArea positive), lakes anticlockwise; no two rings touch.
std::vector<Ring> TraceLevel(const ElevationField &field, double level);

// The field's outer edge on the card, clockwise on screen.
Ring FieldFrame(const ElevationField &field);

// How many patches of samples without elevation the field holds away from its edge (no data
// inside the land, which every card shows as a lake), each patch counted once.
int InlandGaps(const ElevationField &field);

// Rings of several levels as pieces: each lake with the smallest outer ring around it.
Region PiecesOfRings(std::vector<Ring> rings);

} // namespace kelvara::kit
