// The tax and state packs this source tree ships, read once for every test
// of a run that works figures out under today's law.
#ifndef HALVERO_MODEL_SHIPPED_PACKS_TEST_SUPPORT_H_
#define HALVERO_MODEL_SHIPPED_PACKS_TEST_SUPPORT_H_

#include <string>

#include "model/state_packs.h"
#include "model/tax_packs.h"

namespace halvero {

inline const TaxPacks& ShippedTaxPacks() {
  static const TaxPacks packs =
      LoadTaxPacks({std::string(HALVERO_SOURCE_DATA_DIR) + "/tax"});
  return packs;
}

inline const StatePacks& ShippedStatePacks() {
  static const StatePacks packs = LoadStatePacks(
      {std::string(HALVERO_SOURCE_DATA_DIR) + "/tax/" + kStatePackDir});
  return packs;
}

}  // namespace halvero

#endif  // HALVERO_MODEL_SHIPPED_PACKS_TEST_SUPPORT_H_
