#include "workscreens/pack_block.h"

#include "model/money.h"

namespace halvero {
namespace {

constexpr std::string_view kLimitFormat = "###,###";  // whole dollars
constexpr std::string_view kStandardFormat = "##,###.##";
constexpr std::string_view kRateFormat = "##.##";

std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

const char kPackRateLabel[] = " Rate(%) per tier ";

std::span<const EstimatePart> EstimateParts() {
  static constexpr EstimatePart kParts[] = {
      {"   incl. earned income credit ",
       [](const PartyEstimate& e) { return e.pack ? e.pack->eitc : 0; }},
      {"   incl. child care credit    ",
       [](const PartyEstimate& e) { return e.pack ? e.pack->care_credit : 0; }},
      {"   incl. self-employment tax  ",
       [](const PartyEstimate& e) { return e.pack ? e.pack->se.tax : 0; }},
      {"   QBI deduction (not a tax)  ",
       [](const PartyEstimate& e) {
         return e.pack ? e.pack->qbi_deduction : 0;
       }},
      {"   incl. state tax by its law ",
       [](const PartyEstimate& e) { return e.state ? e.state->tax : 0; }},
  };
  return kParts;
}

std::string PackHeadingName(const TaxPack& pack) {
  return "FEDERAL " + std::to_string(pack.year) + " law";
}

std::string PackTierHeadings() {
  std::string text;
  for (int k = 1; k < kPackFields; ++k) {
    text += RightAligned("Tier " + std::to_string(k), kPackFieldWidth);
  }
  return text;
}

std::string PackField(const TaxPack& pack, int status, int k) {
  const std::size_t width = k == kPackFields
                                ? kPackLastColumn - PackFieldFirstColumn(k) + 1
                                : kPackFieldWidth;
  if (status == 0) {
    const double percent = static_cast<double>(pack.rates[k - 1]) / 10000;
    return RightAligned(FormatUsing(kRateFormat, percent), width);
  }
  if (k == kPackFields) {
    return RightAligned(FormatUsing(kStandardFormat,
                                    DollarsOf(pack.standard_deduction(status))),
                        width);
  }
  return RightAligned(
      FormatUsing(kLimitFormat, DollarsOf(pack.limits[k - 1](status))), width);
}

std::string PackRowValues(const TaxPack& pack, int status) {
  std::string text;
  for (int k = 1; k <= kPackFields; ++k) text += PackField(pack, status, k);
  return text;
}

}  // namespace halvero
