// The settlement of one case or of several proposals side by side, as the
// printer receives it: the page printed from the SETTLEMENT screen and
// written by `halvero settle`. Three proposals to a page of 80 columns; a
// form feed ends each page. Every figure comes from model/settlement.
#ifndef HALVERO_REPORTS_SETTLEMENT_TEXT_H_
#define HALVERO_REPORTS_SETTLEMENT_TEXT_H_

#include <span>
#include <string>
#include <string_view>

#include "model/case_additions.h"
#include "model/settlement.h"
#include "model/support.h"
#include "reports/report_text.h"

namespace halvero {

inline constexpr char kSettlementTitle[] = "HALVERO Settlement - Who Pays Whom";

// Proposals to a page (and on the SETTLEMENT screen).
inline constexpr int kSettlementColumns = 3;

// Characters of a proposal's name over its column.
inline constexpr int kSettlementNameWidth = 13;

struct SettlementColumn {
  std::string name;  // over the column; cut to kSettlementNameWidth
  Settlement figures;
  // The parties' names from the case's details (UTF-8, "" none): the page
  // says who HIS and HERS are below the payments.
  ByParty<std::string> parties = {};
  // The guideline support of the case's state, when its details name one
  // with a pack: shown beside the alimony to balance.
  std::optional<SupportResult> guideline = std::nullopt;
};

// A name over a proposal's column, right-aligned in the money field's
// width and cut to it.
std::string SettlementNameField(std::string_view text);

// The printer bytes (CR LF line ends); nothing for no columns.
std::string SettlementReport(std::span<const SettlementColumn> columns);

}  // namespace halvero

#endif  // HALVERO_REPORTS_SETTLEMENT_TEXT_H_
