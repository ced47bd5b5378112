/*
 * Turns an elevation field into one flat byte string and back. Writing appends the header and then
 * the samples through Put; reading takes them back through Get at fixed offsets. The reader's
 * checks build on each other: the length covers the header before a number is read, and the sides
 * are bounded before they are multiplied into the expected length.
 */
#include "kit/elevation_file.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace kelvara::kit {

namespace {

constexpr std::string_view kMagic = "KVELV 1\n";
// 8 bytes of magic, 8 for the two sides and 48 for the map make 64, so a 2 by 3 field takes 64 +
// 24 = 88 bytes.
constexpr size_t kHeader = kMagic.size() + 2 * 4 + 6 * 8;

void Put(std::string &out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

uint64_t Get(std::string_view in, size_t at, int bytes)
{
    uint64_t v = 0;
    // Without the unsigned cast a byte such as 0xff could widen to a negative number and set all
    // the higher bits.
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

} // namespace

std::string ElevationFieldBytes(const ElevationField &field)
{
    std::string out(kMagic);
    Put(out, static_cast<uint32_t>(field.width), 4);
    Put(out, static_cast<uint32_t>(field.height), 4);
    const FieldToCard &t = field.toCard;
    for (const double c : {t.xu, t.xv, t.x0, t.yu, t.yv, t.y0}) Put(out, std::bit_cast<uint64_t>(c), 8);
    for (const float v : field.values) Put(out, std::bit_cast<uint32_t>(v), 4);
    return out;
}

std::optional<ElevationField> ReadElevationField(std::string_view bytes)
{
    if (bytes.size() < kHeader || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    const int32_t w = static_cast<int32_t>(Get(bytes, kMagic.size(), 4));
    const int32_t h = static_cast<int32_t>(Get(bytes, kMagic.size() + 4, 4));
    if (w < 1 || h < 1 || w > kLargestFieldSide || h > kLargestFieldSide) return std::nullopt;
    // An exact match keeps the sample reads below within bytes, and comes before the resize so
    // that a short input cannot cause a large allocation.
    if (bytes.size() != kHeader + size_t(w) * size_t(h) * 4) return std::nullopt;
    ElevationField field;
    field.width = w;
    field.height = h;
    double c[6];
    for (int i = 0; i < 6; ++i) {
        c[i] = std::bit_cast<double>(Get(bytes, kMagic.size() + 8 + 8 * size_t(i), 8));
        if (!std::isfinite(c[i])) return std::nullopt;
    }
    field.toCard = {c[0], c[1], c[2], c[3], c[4], c[5]};
    field.values.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < field.values.size(); ++i) {
        const float v = std::bit_cast<float>(static_cast<uint32_t>(Get(bytes, kHeader + 4 * i, 4)));
        // Only real elevations and "below every level" (NaN) are kept.
        field.values[i] = std::isfinite(v) ? v : NAN;
    }
    return field;
}

} // namespace kelvara::kit
