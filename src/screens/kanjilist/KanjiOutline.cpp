/*
 * Reads a kanji's outline text in nested steps: the text is cut into component blocks, a block
 * into contour lines, a line into point tokens. Parse goes over each line twice, once for its raw
 * points, which size the component's frame, and once through ParseContour, which turns runs of
 * four points into sampled Bézier curves and keeps the rest as corners. The pieces handed from
 * step to step are views into Parse's local copy of the text, so none may be kept in the result.
 */
#include "screens/kanjilist/KanjiOutline.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace kanjioutline {

namespace {

// The chunks are views into `text`, which must outlive them. The separator must not be empty, or
// `start` would stop advancing. "a,,b" gives "a" and "b", since empty chunks are dropped.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        const std::string_view chunk = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!chunk.empty())
            out.push_back(chunk);
        if (end == std::string_view::npos)
            break;
        start = end + separator.size();
    }
    return out;
}

std::string_view TrimBlank(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The whole text must be one number: "12" reads, "12x" does not. from_chars skips no leading
// blanks, hence the trim.
bool ReadNumber(std::string_view text, float& value) {
    text = TrimBlank(text);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

struct Point {
    engine::Vec3 at;
    bool curve = false;
};

// A point token, or nothing for a token that is not one.
bool ReadPoint(std::string_view token, Point& point) {
    // A leading comma is refused here because Split drops empty fields and would read ",5,6" as
    // the point 5,6.
    const std::size_t comma = token.find(',');
    if (comma == std::string_view::npos || comma == 0)
        return false;
    const auto fields = Split(token, ",");
    if (fields.size() < 2)
        return false;
    std::string x(fields[0]);
    std::erase(x, 'C');
    float px = 0, py = 0;
    if (!ReadNumber(x, px) || !ReadNumber(fields[1], py))
        return false;
    // For "C120,340" the marker is erased from x and the point becomes (12, 34) with `curve` set.
    point.at = {px * SCALE, py * SCALE, 0};
    point.curve = token.front() == 'C';
    return true;
}

std::vector<Point> Points(std::string_view line) {
    std::vector<Point> out;
    for (std::string_view token : Split(line, " ")) {
        Point p;
        if (ReadPoint(token, p))
            out.push_back(p);
    }
    return out;
}

}  // namespace

engine::Vec3 DeCasteljausAlgorithm(float t, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d) {
    const auto lerp = [t](engine::Vec3 p, engine::Vec3 q) {
        return engine::Vec3{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t};
    };
    const engine::Vec3 ab = lerp(a, b), bc = lerp(b, c), cd = lerp(c, d);
    const engine::Vec3 abc = lerp(ab, bc), bcd = lerp(bc, cd);
    return lerp(abc, bcd);
}

std::vector<engine::Vec3> GetCurvePoints(const std::array<engine::Vec3, 4>& points) {
    std::vector<engine::Vec3> out;
    out.reserve(CURVE_STEPS + 1);
    out.push_back(points[0]);
    for (int i = 1; i <= CURVE_STEPS; ++i) {
        const float t = static_cast<float>(i) * 0.02f;
        // The last step uses exactly 1, so the curve's end does not depend on how 50 × 0.02f
        // rounds.
        out.push_back(
            DeCasteljausAlgorithm(i == CURVE_STEPS ? 1.0f : t, points[0], points[1], points[2], points[3]));
    }
    return out;
}

Contour ParseContour(std::string_view line) {
    Contour contour;
    std::vector<engine::Vec3> buffer;
    const auto flush = [&] {
        const auto curve = GetCurvePoints({buffer[0], buffer[1], buffer[2], buffer[3]});
        contour.points.insert(contour.points.end(), curve.begin(), curve.end());
    };
    for (const Point& p : Points(line)) {
        if (p.curve) {
            buffer.push_back(p.at);
            if (buffer.size() == 4) {
                flush();
                // A marked end is also the next start, so it stays in the buffer and appears twice
                // in the points: two joined segments give 102 points.
                buffer = {p.at};
            }
        } else if (buffer.empty()) {
            contour.points.push_back(p.at);
        } else {
            buffer.push_back(p.at);
            if (buffer.size() == 4) {
                flush();
                buffer.clear();
            }
        }
    }
    auto& pts = contour.points;
    // The ends are compared exactly; the size check keeps a single point, which equals itself,
    // from being dropped.
    if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) {
        pts.pop_back();
        contour.closed = true;
    }
    return contour;
}

std::vector<ComponentOutline> Parse(std::string_view text, std::size_t componentCount) {
    std::string clean(text);
    std::erase(clean, '\r');
    const auto blocks = Split(clean, "\n\n");
    if (blocks.size() != componentCount)
        return {};
    std::vector<ComponentOutline> out;
    out.reserve(blocks.size());
    for (std::string_view block : blocks) {
        ComponentOutline component;
        // Points from (10, 20) to (110, 70) give a frame with its corner at (-20, -10), 160 wide
        // and 110 high.
        float minX = 9999, minY = 9999, maxX = 0, maxY = 0;
        bool any = false;
        for (std::string_view line : Split(block, "\n")) {
            for (const Point& p : Points(line)) {
                any = true;
                minX = std::min(minX, p.at.x);
                minY = std::min(minY, p.at.y);
                maxX = std::max(maxX, p.at.x);
                maxY = std::max(maxY, p.at.y);
            }
            component.contours.push_back(ParseContour(line));
        }
        // Without a point the minima would still be 9999 and the sizes negative.
        if (!any)
            minX = minY = maxX = maxY = 0;
        component.frame = {minX - FRAME_MARGIN, minY - FRAME_MARGIN, maxX - minX + 2 * FRAME_MARGIN,
                           maxY - minY + 2 * FRAME_MARGIN};
        out.push_back(std::move(component));
    }
    return out;
}

}  // namespace kanjioutline
