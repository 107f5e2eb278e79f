#pragma once
// LineRenderer: a stroke through a list of points with round caps and
// joins, e.g. the pen's and the eraser's strokes. Points are world units
// (or local to the object when useWorldSpace is off); width is world units.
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
  void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
  const std::vector<Vector3>& positions() const { return positions_; }
  void AddPoint(Vector3 position) { positions_.push_back(position); }
  void Clear() { positions_.clear(); }

  void Draw(Graphics& g) override;
  int SortingOrder() const override { return sortingOrder; }
  void Fields(FieldVisitor& v) override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
