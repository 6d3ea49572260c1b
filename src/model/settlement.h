// Who pays whom: the payment that leaves HIS and HERS each holding their
// target share of the couple's net worth, and how each household stands
// month by month. Pure functions of a case whose totals are up to date (as
// every DATA screen and RETRIEVE leave them); nothing is kept in the case.
//
// Amounts are worked in whole cents, each figure rounded once, half away
// from zero, so that the figures of a column add up to the cent:
//   his_gets + hers_gets = common
//   his_after = his + his_gets - payment, hers_after = total - his_after
#ifndef HALVERO_MODEL_SETTLEMENT_H_
#define HALVERO_MODEL_SETTLEMENT_H_

#include <string>

#include "model/case_file.h"

namespace halvero {

// HIS's share of the net worth in percent when nobody says otherwise.
inline constexpr double kDefaultTargetShare = 50;

// A target share holds 0 to 100 percent with at most two decimals.
bool TargetShareAllowed(double percent);

// The target share typed so far, read as an amount is read; false when the
// text is no such share (a letter, a sign, a third decimal, above 100).
// Empty text is 0.
bool ParseTargetShare(const std::string& text, double* percent);

// One party's month, as the FINANCIALS screen holds it (income positive,
// expenses negative, alimony and child support negative for the payer).
struct MonthlyFigures {
  double income = 0;  // Salary & Other Income
  double alimony = 0;
  double child_support = 0;
  double taxes = 0;  // federal and state/local income taxes
  double fica = 0;
  double other_expenses = 0;  // every other expense row
  double balance = 0;         // Balance Remaining
};

enum class Payer { kNobody, kHis, kHers };

// Who pays whom, as every view of the settlement says it.
inline constexpr char kHisPaysHers[] = "HIS pays HERS";
inline constexpr char kHersPaysHis[] = "HERS pays HIS";
inline constexpr char kNoPayment[] = "no payment";

struct Settlement {
  double target = kDefaultTargetShare;  // HIS's share, percent
  // Net Worth of the ASSETS/DEBITS screen per column, and their sum.
  double common = 0, his = 0, hers = 0, total = 0;
  // The Common column divided at the target share.
  double his_gets = 0, hers_gets = 0;
  // What HIS pays HERS (negative: what HERS pays HIS) so that each holds
  // the target share of the total.
  double payment = 0;
  double his_after = 0, hers_after = 0;
  MonthlyFigures his_month, hers_month;
  double children = 0;  // the children's monthly expenses
  // The monthly alimony HIS pays (negative: HERS pays) that leaves both
  // Balance Remaining figures equal, every other amount, taxes included,
  // held as it is.
  double balancing_alimony = 0;

  Payer payer() const;
};

// `target` must be allowed (TargetShareAllowed).
Settlement Settle(const CaseFile& c, double target = kDefaultTargetShare);

// kHisPaysHers, kHersPaysHis or kNoPayment.
const char* PaymentDirection(const Settlement& s);

// "HIS pays HERS 33,747.50", "HERS pays HIS 120.00" or "no payment".
std::string PaymentSentence(const Settlement& s);

}  // namespace halvero

#endif  // HALVERO_MODEL_SETTLEMENT_H_
