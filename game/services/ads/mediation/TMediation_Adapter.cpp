#include "game/services/ads/mediation/TMediation_Adapter.h"

#include "engine/core/Registry.h"

namespace TMediation {
namespace {
// Registered so adapters find the base's entry; it cannot be made itself.
const bool kRegistered = engine::RegisterComponent<TMediation_Adapter>("TMediation_Adapter");
}  // namespace
}  // namespace TMediation
