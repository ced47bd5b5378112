#pragma once
// A hand-made cone whose cards are known circles: it falls 1 m per millimetre from 100 m at
// kConeCentre on a 200 x 200 mm field, so the card of level L is the circle of radius 100 - L.

#include "kit/cut_kit.h"
#include "kit/elevation_field.h"

#include <cmath>
#include <vector>

namespace kelvara::test {

inline const kit::Point kConeCentre{100, 100};

inline kit::Kit ConeKit(const std::vector<double> &levels, const kit::KitOptions &options)
{
    kit::ElevationField f;
    f.width = f.height = 200;
    f.toCard = {1, 0, 0, 0, 1, 0};
    for (int j = 0; j < f.height; ++j)
        for (int i = 0; i < f.width; ++i)
            f.values.push_back(static_cast<float>(100 - std::hypot(i + 0.5 - kConeCentre.x, j + 0.5 - kConeCentre.y)));
    std::vector<std::vector<kit::Ring>> rings;
    for (const double level : levels) rings.push_back(kit::TraceLevel(f, level));
    return kit::BuildKit(rings, options, kit::FieldFrame(f));
}

} // namespace kelvara::test
