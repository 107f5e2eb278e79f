#pragma once
// LineRenderer: a stroke through a list of points with round caps and
// joins, e.g. the pen's and the eraser's strokes. Points are world units
// (or local to the object when useWorldSpace is off); width is world units.
// Drawn into a target that keeps its pixels (the eraser's texture), a line
// that only grew since its last draw there adds just its new segments, so a
// long rub costs no more a frame than a short one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Graphics.h"

namespace engine {

class LineRenderer : public Drawable {
 public:
  float width = 0.2f;  // world units
  Color color = Color::Black();
  int sortingOrder = 0;
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with copies of the last point (or the origin), or drops from the end.
  void SetPositionCount(int count);
  // Out-of-range indices log an error and change nothing (GetPosition gives 0).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& positions) {
    positions_ = positions;
    ++revision_;
  }
  const std::vector<Vector3>& positions() const { return positions_; }
  void AddPoint(Vector3 position) { positions_.push_back(position); }
  void Clear() {
    positions_.clear();
    ++revision_;
  }

  void Draw(Graphics& g) override;
  int SortingOrder() const override { return sortingOrder; }
  void Fields(FieldVisitor& v) override;

 private:
  // What this line left in one kept target: the points drawn there and the
  // look they were drawn with.
  struct KeptDraw {
    uint64_t target = 0;
    uint64_t revision = 0;
    size_t drawn = 0;
    float width = 0;
    Color color;
  };
  // The first point not yet in the kept target (0: draw everything).
  size_t FirstNewPoint(uint64_t target) const;
  void RememberDraw(uint64_t target);

  std::vector<Vector3> positions_;
  uint64_t revision_ = 0;  // moves on with every change that is not an append
  std::vector<KeptDraw> kept_;
};

}  // namespace engine
