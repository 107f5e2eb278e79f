/*
 * Copies local pose values between live transforms and plain records, whose Fields lists give the
 * stored key for each value. Of captures a transform and ApplyTo writes all values back.
 */
#include "engine/res/StoredPose.h"

namespace engine {

void PlainPose::Fields(FieldVisitor& v) {
  v.Field("position", position);
  v.Field("rotation", rotation);
  v.Field("scale", scale);
}

// The braces fill members in declaration order, so this list must follow the struct.
PlainPose PlainPose::Of(const Transform& t) { return {t.localPosition(), t.localRotation(), t.localScale()}; }

void PlainPose::ApplyTo(Transform& t) const {
  t.SetLocalPosition(position);
  t.SetLocalRotation(rotation);
  t.SetLocalScale(scale);
}

void RectPose::Fields(FieldVisitor& v) {
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("pivot", pivot);
  v.Field("anchoredPosition", anchoredPosition);
  v.Field("sizeDelta", sizeDelta);
  v.Field("rotation", rotation);
  v.Field("scale", scale);
}

// Five Vector2 values stand in a row here; swapping two would still compile and silently mix them
// up.
RectPose RectPose::Of(const RectTransform& t) {
  return {t.anchorMin, t.anchorMax,       t.pivot,       t.anchoredPosition,
          t.sizeDelta, t.localRotation(), t.localScale()};
}

// Overwrites every value of t, including those still at the record's defaults.
void RectPose::ApplyTo(RectTransform& t) const {
  t.anchorMin = anchorMin;
  t.anchorMax = anchorMax;
  t.pivot = pivot;
  t.anchoredPosition = anchoredPosition;
  t.sizeDelta = sizeDelta;
  t.SetLocalRotation(rotation);
  t.SetLocalScale(scale);
}

}  // namespace engine
