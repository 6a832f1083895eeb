// The measure of line art: a glyph drawn in thin strokes, whose outline
// doubles every stroke where a page outlines a glyph. A glyph is line art
// when its mean drawn width, the area it fills over half the length of its
// outline, is below kThinWidth: a stroke of width w and length l fills w*l
// and has an outline about 2l long.
#include "catalogue/line_art_measure.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Of the 24 units of the box: the solid marks fill 2.5 or more, the ones
// drawn with a pen about 1 to 1.5.
constexpr double kThinWidth = 1.6;

// The fill is measured on this many rows a unit, each row's covered length
// worked out exactly; curves and arcs are drawn as this many straight pieces.
constexpr int kRowsPerUnit = 16;
constexpr int kCurvePieces = 24;

constexpr double kPi = 3.14159265358979323846;

struct Point {
  double x, y;
};

// The straight edges of a path's fill (every subpath closed) and the length
// of its outline (a subpath closed only by a "z").
class Outline {
 public:
  void MoveTo(Point p) {
    Close(false);
    start_ = current_ = p;
  }
  void LineTo(Point p) {
    edges_.push_back({current_, p});
    length_ += std::hypot(p.x - current_.x, p.y - current_.y);
    current_ = p;
  }
  // A "z" draws its closing edge; the end of a subpath without one is
  // closed for the fill only.
  void Close(bool drawn) {
    if (drawn) {
      LineTo(start_);
    } else if (current_.x != start_.x || current_.y != start_.y) {
      edges_.push_back({current_, start_});
    }
    current_ = start_;
  }
  Point current() const { return current_; }
  double length() const { return length_; }

  // The area that the nonzero rule fills: on each row, the spans where the
  // edges crossing it wind a nonzero number of times.
  double Area() const {
    struct Crossing {
      long row;
      double x;
      int winding;
      bool operator<(const Crossing& o) const {
        return row != o.row ? row < o.row : x < o.x;
      }
    };
    std::vector<Crossing> crossings;
    for (const auto& [a, b] : edges_) {
      if (a.y == b.y) continue;
      const int winding = a.y < b.y ? 1 : -1;
      const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
      // The rows whose middle, (row + 0.5) / kRowsPerUnit, is in [low, high).
      for (long row = std::lround(std::ceil(low * kRowsPerUnit - 0.5));
           (row + 0.5) / kRowsPerUnit < high; ++row) {
        const double y = (row + 0.5) / kRowsPerUnit;
        crossings.push_back({row, a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), winding});
      }
    }
    std::sort(crossings.begin(), crossings.end());
    double covered = 0;
    int winding = 0;
    for (std::size_t i = 0; i < crossings.size(); ++i) {
      if (i > 0 && crossings[i].row != crossings[i - 1].row) winding = 0;
      if (winding != 0) covered += crossings[i].x - crossings[i - 1].x;
      winding += crossings[i].winding;
    }
    return covered / kRowsPerUnit;
  }

 private:
  std::vector<std::pair<Point, Point>> edges_;
  Point start_{0, 0}, current_{0, 0};
  double length_ = 0;
};

// The endpoint arc of SVG's path data from the current point to `to`, drawn
// as straight pieces (the centre worked out as SVG's implementation notes
// say).
void ArcTo(Outline& out, double rx, double ry, double degrees, bool large, bool sweep,
           Point to) {
  const Point from = out.current();
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx == 0 || ry == 0 || (from.x == to.x && from.y == to.y)) {
    out.LineTo(to);
    return;
  }
  const double phi = degrees * kPi / 180, c = std::cos(phi), s = std::sin(phi);
  const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
  const double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
  const double grow = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (grow > 1) {
    rx *= std::sqrt(grow);
    ry *= std::sqrt(grow);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double k = std::sqrt(std::max(0.0, num / den));
  if (large == sweep) k = -k;
  const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
  const double cx = c * cx1 - s * cy1 + (from.x + to.x) / 2;
  const double cy = s * cx1 + c * cy1 + (from.y + to.y) / 2;
  const double start = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
  double span = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx) - start;
  if (sweep && span < 0) span += 2 * kPi;
  if (!sweep && span > 0) span -= 2 * kPi;
  for (int i = 1; i <= kCurvePieces; ++i) {
    const double t = start + span * i / kCurvePieces;
    const double ex = rx * std::cos(t), ey = ry * std::sin(t);
    out.LineTo(i == kCurvePieces ? to
                                 : Point{c * ex - s * ey + cx, s * ex + c * ey + cy});
  }
}

// A cubic curve from the current point, and a quadratic one as the cubic it is.
void CurveTo(Outline& out, Point c1, Point c2, Point to) {
  const Point p0 = out.current();
  for (int i = 1; i <= kCurvePieces; ++i) {
    const double t = static_cast<double>(i) / kCurvePieces, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    out.LineTo({a * p0.x + b * c1.x + d * c2.x + e * to.x,
                a * p0.y + b * c1.y + d * c2.y + e * to.y});
  }
}

void QuadTo(Outline& out, Point c, Point to) {
  const Point p0 = out.current();
  CurveTo(out, {p0.x + 2 * (c.x - p0.x) / 3, p0.y + 2 * (c.y - p0.y) / 3},
          {to.x + 2 * (c.x - to.x) / 3, to.y + 2 * (c.y - to.y) / 3}, to);
}

// Path data read into an Outline; false on data that is not path data.
bool Trace(std::string_view d, Outline& out) {
  std::size_t i = 0;
  auto skip = [&] {
    while (i < d.size() && (d[i] == ' ' || d[i] == ',' || d[i] == '\t' || d[i] == '\n'))
      ++i;
  };
  auto number = [&](double& value) {
    skip();
    if (i < d.size() && d[i] == '+') ++i;
    auto [end, error] = std::from_chars(d.data() + i, d.data() + d.size(), value);
    if (error != std::errc()) return false;
    i = static_cast<std::size_t>(end - d.data());
    return true;
  };
  auto flag = [&](bool& value) {
    skip();
    if (i >= d.size() || (d[i] != '0' && d[i] != '1')) return false;
    value = d[i++] == '1';
    return true;
  };
  char command = 0;
  Point control{0, 0};  // the last curve's second control point, for S and T
  char previous = 0;
  for (skip(); i < d.size(); skip()) {
    if (std::isalpha(static_cast<unsigned char>(d[i]))) {
      command = d[i++];
    } else if (command == 0 || command == 'z' || command == 'Z') {
      return false;
    }
    const char upper =
        static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    const bool relative = command != upper;
    const Point at = out.current();
    auto point = [&](Point& p) {
      if (!number(p.x) || !number(p.y)) return false;
      if (relative) p = {p.x + at.x, p.y + at.y};
      return true;
    };
    auto reflected = [&](char a, char b) {
      return previous == a || previous == b
                 ? Point{2 * at.x - control.x, 2 * at.y - control.y}
                 : at;
    };
    Point p1, p2, p3;
    double v, rx, ry, angle;
    bool large, sweep;
    switch (upper) {
      case 'Z':
        out.Close(true);
        break;
      case 'M':
        if (!point(p1)) return false;
        out.MoveTo(p1);
        command = relative ? 'l' : 'L';  // further pairs draw lines
        break;
      case 'L':
        if (!point(p1)) return false;
        out.LineTo(p1);
        break;
      case 'H':
        if (!number(v)) return false;
        out.LineTo({relative ? at.x + v : v, at.y});
        break;
      case 'V':
        if (!number(v)) return false;
        out.LineTo({at.x, relative ? at.y + v : v});
        break;
      case 'C':
        if (!point(p1) || !point(p2) || !point(p3)) return false;
        CurveTo(out, p1, p2, p3);
        control = p2;
        break;
      case 'S':
        if (!point(p2) || !point(p3)) return false;
        CurveTo(out, reflected('C', 'S'), p2, p3);
        control = p2;
        break;
      case 'Q':
        if (!point(p1) || !point(p3)) return false;
        QuadTo(out, p1, p3);
        control = p1;
        break;
      case 'T':
        p1 = reflected('Q', 'T');
        if (!point(p3)) return false;
        QuadTo(out, p1, p3);
        control = p1;
        break;
      case 'A':
        if (!number(rx) || !number(ry) || !number(angle) || !flag(large) ||
            !flag(sweep) || !point(p1))
          return false;
        ArcTo(out, rx, ry, angle, large, sweep, p1);
        break;
      default:
        return false;
    }
    previous = upper;
  }
  out.Close(false);
  return true;
}

}  // namespace

bool MeasureLineArt(std::string_view path, bool* line_art) {
  Outline outline;
  if (!Trace(path, outline)) return false;
  *line_art = outline.Area() < kThinWidth * outline.length() / 2;
  return true;
}
