// The FEDERAL block of the tax tables in a year that has a year pack, as
// the tax-tables WORK screen shows it and the detailed report prints it:
// for each filing status the upper limits of tiers 1-6 and the standard
// deduction, and on the last row the rate of each tier (tier 7 taxes what
// lies above the sixth limit). Read-only: the pack is the law of the year.
//
//   column 20: tier 1 ... tier 6 (8 columns each), standard deduction (10)
//    1 Single            11,925  48,475 103,350 197,300 250,525 626,350
//    15,750.00 Rate(%) per
//    tier     10.00   12.00   22.00   24.00   32.00   35.00     37.00
#ifndef HALVERO_WORKSCREENS_PACK_BLOCK_H_
#define HALVERO_WORKSCREENS_PACK_BLOCK_H_

#include <span>
#include <string>
#include <string_view>

#include "model/pack_estimate.h"
#include "model/state_pack.h"
#include "model/tax_pack.h"

namespace halvero {

// Where the values start; everything before is the row's label.
constexpr int kPackBlockColumn = 20;
constexpr int kPackFieldWidth = 8;
// Field k (1-7) covers these columns: tiers 1-6, then the standard
// deduction (or, on the rate row, tier 7's rate).
constexpr int PackFieldFirstColumn(int k) {
  return kPackBlockColumn + kPackFieldWidth * (k - 1);
}
constexpr int kPackFields = 7;
constexpr int kPackLastColumn = 77;

// "FEDERAL 2025 law" (no blanks around it).
std::string PackHeadingName(const TaxPack& pack);
// "  Tier 1  Tier 2 ... Tier 6": the headings of fields 1-6, from
// kPackBlockColumn.
std::string PackTierHeadings();
// " Rate(%) per tier ", the rate row's label (as long as a status label).
extern const char kPackRateLabel[];

// From kPackBlockColumn to kPackLastColumn: the six limits and the
// standard deduction of `status` (1-4), or the seven rates (status 0).
std::string PackRowValues(const TaxPack& pack, int status);

// The text of field k (1-7) of that row, kPackFieldWidth long (the last
// one up to kPackLastColumn).
std::string PackField(const TaxPack& pack, int status, int k);

// The STATE block in a pack year when both parties' tax states have a pack
// (read-only, as the FEDERAL one): per filing status the lowest and highest
// rate of the state's brackets and its standard deduction, one state in
// each half of the row (kStateLawColumns), and what a dependant gives.
//
//    STATE NY 2025 law   NY  rates (%)   Standard
//    1 Single               4.00-10.90   8,000.00
//    Per dependant        exemption 1,000.00
inline constexpr int kStateLawColumns[2] = {20, 50};
// "STATE NY 2025 law", or "STATE NY+CA 2025" for two states.
std::string StateLawHeading(const StatePack& his, const StatePack& hers);
// "NY  rates (%)   Standard" (24 columns).
std::string StateLawTitles(const StatePack& p);
// "   4.00-10.90   8,000.00" (24 columns) for status 1-4.
std::string StateLawValues(const StatePack& p, int status);
// "exemption 1,000.00", "credit 75.00", both, or "nothing".
std::string StateLawDependant(const StatePack& p);

// The estimate as F7's box shows it and the detailed report prints it:
// the three taxes it carries, each label 30 columns.
inline constexpr std::string_view kEstimateFederalLabel =
    " Federal Income Taxes          ";
inline constexpr std::string_view kEstimateStateLocalLabel =
    " State/Loc Income Taxes      ";
inline constexpr std::string_view kEstimateFicaLabel =
    " Social Security-FICA          ";

// Under a year pack, the parts of those taxes that only some cases have,
// each on a line of its own when either party has it.
struct EstimatePart {
  std::string_view label;                 // 30 columns
  Cents (*annual)(const PartyEstimate&);  // 0 when the party has none
};
std::span<const EstimatePart> EstimateParts();

}  // namespace halvero

#endif  // HALVERO_WORKSCREENS_PACK_BLOCK_H_
