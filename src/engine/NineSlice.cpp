#include <algorithm>

#include "engine/Painter.h"

namespace engine {

std::vector<SlicePiece> NineSlice(Vec2 pictureSize, const Edges& border, const RectPx& dst, float scale) {
    std::vector<SlicePiece> out;
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || dst.w <= 0 || dst.h <= 0)
        return out;
    // Borders wider than the picture are cut to it, so a bad border never reads outside it.
    const auto clampPair = [](float a, float b, float total, float& outA, float& outB) {
        a = std::max(0.0f, a);
        b = std::max(0.0f, b);
        const float f = a + b > total ? total / (a + b) : 1.0f;
        outA = a * f;
        outB = b * f;
    };
    float sl, sr, st, sb;
    clampPair(border.left, border.right, pictureSize.x, sl, sr);
    clampPair(border.top, border.bottom, pictureSize.y, st, sb);
    float dl = sl * scale, dr = sr * scale, dt = st * scale, db = sb * scale;
    if (dl + dr > dst.w) {
        const float f = dst.w / (dl + dr);
        dl *= f;
        dr *= f;
    }
    if (dt + db > dst.h) {
        const float f = dst.h / (dt + db);
        dt *= f;
        db *= f;
    }
    // A border that takes the whole picture leaves no middle to stretch: the borders stretch to
    // meet instead of leaving a gap.
    if (sl + sr >= pictureSize.x && dl + dr > 0) {
        const float f = dst.w / (dl + dr);
        dl *= f;
        dr *= f;
    }
    if (st + sb >= pictureSize.y && dt + db > 0) {
        const float f = dst.h / (dt + db);
        dt *= f;
        db *= f;
    }
    const float srcX[4] = {0, sl, pictureSize.x - sr, pictureSize.x};
    const float srcY[4] = {0, st, pictureSize.y - sb, pictureSize.y};
    const float dstX[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
    const float dstY[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const RectPx src{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            const RectPx to{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            if (src.w > 0 && src.h > 0 && to.w > 0 && to.h > 0)
                out.push_back({src, to});
        }
    return out;
}

}  // namespace engine
